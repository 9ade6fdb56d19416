/*
 * Round-trips raw bytes through WriteFileBytes, ReadFileBytes and IsExistingFile on real files
 * inside a ScratchFolder, which each test creates for itself. The cases cover binary content, a
 * rewrite over longer content, empty files, paths that name no file, a file another handle holds
 * without sharing, and a file too large to read. In every failing case the read is expected to
 * leave its output vector empty, not stale.
 */
#include "services/file_bytes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "services/closing_handle.h"
#include "tests/support/files.h"

namespace tovik {
namespace {

using test::ScratchFolder;

TEST(FileBytes, WhatIsWrittenReadsBackAndARewriteTruncates) {
  ScratchFolder folder;
  const Text path = folder.path() + "\xCE\xC4\xBC\xFE.bin";  // a GBK name
  // NUL, CR, LF, 0x1A and a high byte are content that text-mode I/O would translate or stop at,
  // so an exact read-back shows the bytes are handled as binary.
  const Bytes first = {0x00, 0xFF, 0x0D, 0x0A, 0x1A, 0x00, 0x80};
  ASSERT_TRUE(WriteFileBytes(path, first));
  Bytes read;
  ASSERT_TRUE(ReadFileBytes(path, read));
  EXPECT_EQ(read, first);
  EXPECT_TRUE(IsExistingFile(path));

  // Seven bytes are followed by two. Reading back exactly two shows that the second write
  // truncated the file instead of overwriting only its start.
  ASSERT_TRUE(WriteFileBytes(path, {0x41, 0x42}));
  ASSERT_TRUE(ReadFileBytes(path, read));
  EXPECT_EQ(read, (Bytes{0x41, 0x42}));
}

TEST(FileBytes, NoBytesMakeAnEmptyFileThatReadsAsEmpty) {
  ScratchFolder folder;
  const Text path = folder.path() + "empty.txt";
  test::WriteWholeFile(path, Text("old content"));
  // An empty write over existing content must still leave a file, now of length zero.
  ASSERT_TRUE(WriteFileBytes(path, {}));
  EXPECT_TRUE(IsExistingFile(path));
  // The vector is prefilled so the check below proves the read replaced its contents instead of
  // appending to them.
  Bytes read = {1, 2, 3};
  EXPECT_TRUE(ReadFileBytes(path, read));
  EXPECT_TRUE(read.empty());
}

TEST(FileBytes, PathsThatAreNoFileFailEveryCall) {
  ScratchFolder folder;
  const struct {
    const char* what;
    Text path;
  } cases[] = {
      {"missing file", folder.path() + "missing.bin"},
      {"folder", folder.path()},
      {"folder without its backslash", folder.path().substr(0, folder.path().size() - 1)},
      {"file in a missing folder", folder.path() + "no-such-folder\\file.bin"},
  };
  for (const auto& c : cases) {
    // Prefilled for the same reason: a failed read must clear the output, not leave the old bytes
    // behind.
    Bytes read = {1, 2, 3};
    EXPECT_FALSE(ReadFileBytes(c.path, read)) << c.what;
    EXPECT_TRUE(read.empty()) << c.what;
    EXPECT_FALSE(IsExistingFile(c.path)) << c.what;
  }
  // Writing creates the missing file, but neither a folder nor a missing folder.
  EXPECT_FALSE(WriteFileBytes(cases[1].path, {1}));
  // The folder named without its trailing backslash is still the folder, and it must not be
  // replaced by a file.
  EXPECT_FALSE(WriteFileBytes(cases[2].path, {1}));
  EXPECT_FALSE(WriteFileBytes(cases[3].path, {1}));
  // The failed write into a missing folder created no folder along the way.
  EXPECT_FALSE(test::PathExists(folder.path() + "no-such-folder"));
  EXPECT_TRUE(test::IsDirectory(cases[1].path));
}

TEST(FileBytes, AFileOpenedWithoutSharingCanBeNeitherReadNorWritten) {
  ScratchFolder folder;
  const Text path = folder.path() + "held.bin";
  ASSERT_TRUE(WriteFileBytes(path, {7, 8, 9}));
  {
    // Share mode 0 denies every other open of the file while this handle lives, so both calls
    // below fail when they try to open it.
    const KernelObject held(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    Bytes read;
    EXPECT_FALSE(ReadFileBytes(path, read));
    EXPECT_FALSE(WriteFileBytes(path, {1}));
  }
  // Once the block ends the file opens again, and the failed write inside the block left the three
  // bytes unchanged.
  Bytes read;
  ASSERT_TRUE(ReadFileBytes(path, read));
  EXPECT_EQ(read, (Bytes{7, 8, 9}));
}

TEST(FileBytes, AFileOfTwoGigabytesIsRefused) {
  ScratchFolder folder;
  const Text path = folder.path() + "large.bin";
  {
    // Sparse on the test machine's disk: the size costs no space.
    const KernelObject file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        0, nullptr));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    LARGE_INTEGER size = {};
    // 0x7FFFFFFF is 2,147,483,647 bytes, one byte under 2 GiB, and a file of that size is already
    // refused.
    size.QuadPart = 0x7FFFFFFF;
    ASSERT_TRUE(SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file.get()));
  }
  Bytes read = {1};
  // The refusal also clears the prefilled vector, while the file itself stays in place.
  EXPECT_FALSE(ReadFileBytes(path, read));
  EXPECT_TRUE(read.empty());
  EXPECT_TRUE(IsExistingFile(path));
}

}  // namespace
}  // namespace tovik
