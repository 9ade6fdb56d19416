/*
 * Checks that CreateCursorFromBytes builds a cursor only from a well-formed cursor file. The test
 * starts from a valid file with hot spot (3, 5) and changes one header field at a time through the
 * with helper, or cuts the file short. Each broken copy must give null, while extra directory
 * entries and trailing bytes are ignored and the hot spot still reads back.
 */
#include "ui/core/cursor_bytes.h"

#include <windows.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "tests/support/ui/cursor_file.h"

namespace tovik {
namespace {

using test::HotSpotOf;
using test::MakeCursorFile;
using test::PutLittleEndian;

TEST(CursorBytes, OnlyAWellFormedCursorFileIsAccepted) {
  const Bytes valid = MakeCursorFile(3, 5);
  const size_t length = valid.size();
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Copies the valid file and writes value little-endian over size bytes at offset at, so each
  // case breaks exactly one field.
  auto with = [&valid](size_t at, std::uint32_t value, int size) {
    Bytes bytes = valid;
    PutLittleEndian(bytes, at, value, size);
    return bytes;
  };
  Bytes truncatedImage = valid;
  truncatedImage.resize(length - 40);
  // Length - 21 is one byte more than the largest size the reader accepts, length - 22. The
  // truncated copy keeps a consistent header but lacks the image's last 40 bytes.
  const Case refused[] = {
      {"22 bytes", Bytes(valid.begin(), valid.begin() + 22)},
      {"an icon file", MakeCursorFile(3, 5, 1)},
      {"no images", with(4, 0, 2)},
      {"reserved word set", with(0, 1, 2)},
      {"offset past the end", with(18, static_cast<std::uint32_t>(length) + 1, 4)},
      {"size above length - 22", with(14, static_cast<std::uint32_t>(length) - 21, 4)},
      {"image runs past the end", truncatedImage},
  };
  for (const Case& c : refused) EXPECT_EQ(CreateCursorFromBytes(c.bytes), nullptr) << c.what;

  // Extra entries and bytes after the image are ignored.
  Bytes extended = with(4, 2, 2);
  // Claims two images and pads 64 bytes after the image; the first entry alone must still give the
  // cursor.
  extended.resize(length + 64, 0xCC);
  for (const Bytes& accepted : {valid, extended}) {
    HCURSOR cursor = CreateCursorFromBytes(accepted);
    ASSERT_NE(cursor, nullptr);
    const POINT hot = HotSpotOf(cursor);
    EXPECT_EQ(hot.x, 3);
    EXPECT_EQ(hot.y, 5);
    // Each accepted cursor is destroyed so the loop leaves no handle behind.
    DestroyCursor(cursor);
  }
}

}  // namespace
}  // namespace tovik
