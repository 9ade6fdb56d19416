/*
 * Tests MemoryStream, which wraps an IStream such as one from CreateStreamOnHGlobal, and the two
 * byte-buffer image loaders, MemoryImage and ImageHolder. The stream tests cover growth on write,
 * zero padding, reading back only the stream's length, and taking over a stream's reference. The
 * image tests cover rejecting bad bytes, replacing a held image, repeated disposal, and moving an
 * image out of its loader.
 */
#include <gtest/gtest.h>

#include "graphics/image_holder.h"
#include "graphics/memory_image.h"
#include "graphics/memory_stream.h"
#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

// Only the image tests need GDI+ started; the MemoryStream tests use plain TEST.
class MemoryImageTest : public GraphicsTest {};

TEST(MemoryStream, EmptyStreamGrowsAsItIsWritten) {
  MemoryStream stream;
  // Creating from no bytes still gives a stream, which stays empty until it is written.
  IStream* s = stream.CreateFromBytes({});
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(stream.ToBytes().empty());
  const char data[] = "hello";
  ULONG written = 0;
  ASSERT_EQ(s->Write(data, 5, &written), S_OK);
  // After 5 bytes are written, the stream holds exactly "hello" with no terminator.
  EXPECT_EQ(stream.ToBytes(), ToBytes("hello"));
}

TEST(MemoryStream, LargerSizeLeavesAZeroTail) {
  MemoryStream stream;
  // A size of 6 over 3 bytes pads the remaining 3 bytes with zeros.
  ASSERT_NE(stream.CreateFromBytes({1, 2, 3}, 6), nullptr);
  EXPECT_EQ(stream.MemorySize(), 6u);
  EXPECT_EQ(stream.ToBytes(), (Bytes{1, 2, 3, 0, 0, 0}));
  // A second creation replaces the first.
  stream.CreateFromBytes({9});
  EXPECT_EQ(stream.ToBytes(), Bytes{9});
}

TEST(MemoryStream, ToBytesCopiesTheStreamsLengthNotTheBlocks) {
  // A stream over a block of 64 bytes whose content is cut to 10.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
  IStream* raw = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &raw), S_OK);
  MemoryStream stream;
  ASSERT_TRUE(stream.AttachStream(raw));
  ULARGE_INTEGER size;
  size.QuadPart = 10;
  // ToBytes must report 10, the stream's size, not the 64 bytes of the block.
  ASSERT_EQ(raw->SetSize(size), S_OK);
  EXPECT_EQ(stream.ToBytes().size(), 10u);
}

TEST(MemoryStream, AttachTakesOverTheReferenceAndReleaseFreesTheBlock) {
  IStream* raw = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, &raw), S_OK);
  raw->AddRef();  // our own reference, to watch the count
  MemoryStream stream;
  ASSERT_TRUE(stream.AttachStream(raw));
  EXPECT_NE(stream.MemoryHandle(), nullptr);
  // Release(true) drops the stream and frees its memory handle, so both accessors then return
  // null.
  stream.Release(true);
  EXPECT_EQ(stream.MemoryHandle(), nullptr);
  EXPECT_EQ(stream.Stream(), nullptr);
  EXPECT_EQ(raw->Release(), 0u);  // the attached reference was released, not a second one
}

TEST_F(MemoryImageTest, LoadsAndMeasuresOnFirstUse) {
  MemoryImage image;
  // Four arbitrary bytes and plain text must both fail to decode.
  EXPECT_FALSE(image.LoadBytes({1, 2, 3, 4}));
  EXPECT_FALSE(image.LoadBytes(ToBytes("not an image at all")));
  ASSERT_TRUE(image.LoadBytes(SolidPng(12, 7, 0xFF000000)));
  std::uint32_t width = 0, height = 0;
  // Width and height come out of a single measurement call.
  image.MeasureSize(&width, &height);
  EXPECT_EQ(width, 12u);
  EXPECT_EQ(height, 7u);
  // Free resets both the image and the width it reports.
  image.Free();
  EXPECT_EQ(image.Image(), nullptr);
  EXPECT_EQ(image.Width(), 0u);
}

TEST_F(MemoryImageTest, HolderLoadsDisposesAndReloads) {
  ImageHolder holder;
  EXPECT_NE(holder.LoadBytes(ToBytes("garbage bytes")), Gdiplus::Ok);
  EXPECT_EQ(holder.Image(), nullptr);
  ASSERT_EQ(holder.LoadBytes(SolidPng(3, 2, 0xFF00FF00)), Gdiplus::Ok);
  EXPECT_EQ(lastGdiplusStatus, Gdiplus::Ok);
  UINT width = 0;
  gdip::GdipGetImageWidth(holder.Image(), &width);
  EXPECT_EQ(width, 3u);
  // Loading again over a held image replaces it.
  ASSERT_EQ(holder.LoadBytes(SolidPng(5, 2, 0xFF00FF00)), Gdiplus::Ok);
  gdip::GdipGetImageWidth(holder.Image(), &width);
  EXPECT_EQ(width, 5u);
  holder.Dispose();
  // A second Dispose on an already empty holder must do nothing further.
  holder.Dispose();
  EXPECT_EQ(holder.Image(), nullptr);
}

TEST_F(MemoryImageTest, ImagesOutliveTheirLoaderWhenMoved) {
  ImageHolder moved;
  {
    ImageHolder original;
    ASSERT_EQ(original.LoadBytes(SolidPng(4, 4, 0xFF0000FF)), Gdiplus::Ok);
    // Move assignment hands over the image, so destroying the original at the closing brace must
    // not release it.
    moved = std::move(original);
  }
  ARGB pixel = 0;
  // Reading a pixel after the scope has ended shows the image is still alive.
  ASSERT_EQ(gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(moved.Image()), 1, 1, &pixel), Gdiplus::Ok);
  EXPECT_EQ(pixel, 0xFF0000FFu);
}

}  // namespace
}  // namespace tovik::test
