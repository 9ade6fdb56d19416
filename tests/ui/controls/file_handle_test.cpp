/*
 * Drives a FileHandle opened on memory through appends, offset reads, inserts, deletes, a whole
 * write and a clear, then shows that a copied handle works on the same bytes and outlives the
 * original's Close. Offsets are counted from zero, and counts that run past the end are cut short.
 */
#include "ui/controls/file_handle.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

Bytes B(const char* text) { return ToBytes(text); }

TEST(FileHandle, JoinsAndEditsBytes) {
  FileHandle file;
  OpenMemoryFile(file);
  EXPECT_EQ(file.Length(), 0);
  EXPECT_TRUE(file.Append(B("abc")));
  EXPECT_TRUE(file.Append(B("\r\ndef")));
  EXPECT_EQ(file.Read(), B("abc\r\ndef"));
  // Read(offset, count) starts at a zero-based offset: offset 2 of "abc\r\ndef" is 'c', so three
  // bytes give "c\r\n".
  EXPECT_EQ(file.Read(2, 3), B("c\r\n"));
  EXPECT_EQ(file.Read(6, 99), B("ef"));   // fewer at the end
  EXPECT_EQ(file.Read(0, 2), B("ab"));
  // Given an offset without a count, Read returns nothing at all, not the rest of the file.
  EXPECT_EQ(file.Read(3), B(""));         // an offset alone reads nothing
  EXPECT_TRUE(file.Insert(1, B("XY")));
  // After the insert the bytes are "aXYbc\r\ndef", so deleting one byte at offset 0 removes the
  // 'a'.
  EXPECT_TRUE(file.Delete(0, 1));
  EXPECT_EQ(file.Read(), B("XYbc\r\ndef"));
  // The insert lands at the end, giving "XYbc\r\ndef!" (10 bytes); Delete(8, 99) then removes "f!"
  // from offset 8 onward.
  EXPECT_TRUE(file.Insert(99, B("!")));   // clamped to the end
  EXPECT_TRUE(file.Delete(8, 99));
  EXPECT_EQ(file.Read(), B("XYbc\r\nde"));
  // Write replaces the whole content rather than adding to it.
  EXPECT_TRUE(file.Write(B("new")));
  EXPECT_EQ(file.Read(), B("new"));
  file.Clear();
  EXPECT_EQ(file.Length(), 0);
}

TEST(FileHandle, CopiesNameTheSameFileAndCloseReleasesIt) {
  FileHandle file;
  EXPECT_FALSE(file.Append(B("x")));  // not open
  OpenMemoryFile(file);
  // The copy works on the same file, so bytes appended through it are read back through the
  // original.
  FileHandle copy = file;
  copy.Append(B("shared"));
  EXPECT_EQ(file.Read(), B("shared"));
  // Closing one handle leaves it empty and closed while the copy still reads the shared bytes.
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Length(), 0);
  EXPECT_EQ(copy.Read(), B("shared"));
}

}  // namespace
}  // namespace tovik
