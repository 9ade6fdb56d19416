/*
 * Tests encoding a GDI+ image to bytes in a chosen format, listing the system encoders, and
 * converting between GUID bytes and text. Saved images are checked by their well-known file
 * signatures, and in one case decoded again with MemoryImage so a pixel can be compared. Failures
 * show up as empty byte vectors, with the GDI+ status kept in lastGdiplusStatus.
 */
#include <gtest/gtest.h>

#include "graphics/image_encoding.h"
#include "graphics/memory_image.h"
#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

// The fixture makes sure GDI+ is started once for the suite.
class ImageBytesTest : public GraphicsTest {};

// Sixteen bytes that GuidToText must turn into the text of kPngFormat, and that TextToGuid must
// give back.
const Bytes kPngGuidBytes = {0xAF, 0x3C, 0x6B, 0xB9, 0x28, 0x07, 0xD3, 0x11,
                             0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E};

TEST_F(ImageBytesTest, DefaultFormatIsPngAndRoundTrips) {
  ArgbBitmap source(7, 5);
  source.SetPixel(3, 2, 0x80FF0000);
  const Bytes png = SaveImageToBytes(source.image());
  ASSERT_GT(png.size(), 8u);
  // The first eight bytes must be the standard PNG file signature.
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8),
            (Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
  EXPECT_EQ(lastGdiplusStatus, Gdiplus::Ok);

  MemoryImage image;
  ASSERT_TRUE(image.LoadBytes(png));
  EXPECT_EQ(image.Width(), 7u);
  EXPECT_EQ(image.Height(), 5u);
  ARGB pixel = 0;
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(image.Image()), 3, 2, &pixel);
  // The half-transparent red pixel must come back unchanged, so alpha survives the encode and the
  // decode.
  EXPECT_EQ(pixel, 0x80FF0000u);
}

TEST_F(ImageBytesTest, FormatIsMatchedExactly) {
  ArgbBitmap source(4, 4);
  // BMP files start with the letters B and M.
  const Bytes bmp = SaveImageToBytes(source.image(), kBmpFormat);
  ASSERT_GT(bmp.size(), 2u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // A format text that does not match an encoder exactly gives empty bytes.
  EXPECT_TRUE(SaveImageToBytes(source.image(), "{b96b3caf-0728-11d3-9d7b-0000f81ef32e}").empty());
  EXPECT_TRUE(SaveImageToBytes(nullptr).empty());
  // A null image also yields nothing, and the failure status is left in lastGdiplusStatus.
  EXPECT_NE(lastGdiplusStatus, Gdiplus::Ok);
}

// Wine's encoders ignore parameters, so this shows only that a packed list is accepted.
TEST_F(ImageBytesTest, EncoderParametersAreAccepted) {
  ArgbBitmap source(16, 16);
  source.Fill(0xFF336699);
  ULONG quality = 50;
  EncoderParameterList list;
  EncoderParameterItem item;
  item.guid = "{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}";  // quality
  item.numberOfValues = 1;
  item.valueType = Gdiplus::EncoderParameterValueTypeLong;
  // The value is the raw host-order bytes of the 4-byte ULONG.
  item.value = Bytes(reinterpret_cast<const std::uint8_t*>(&quality),
                     reinterpret_cast<const std::uint8_t*>(&quality) + sizeof quality);
  list.items.push_back(item);
  const Bytes jpeg = SaveImageToBytes(source.image(), "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}", &list);
  ASSERT_GT(jpeg.size(), 2u);
  // FF D8 is the JPEG start-of-image marker.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
}

TEST_F(ImageBytesTest, EncoderListDescribesPng) {
  std::vector<ImageEncoderInfo> encoders;
  const int count = ListImageEncoders(encoders);
  ASSERT_GT(count, 0);
  // The returned count must equal the number of entries appended.
  ASSERT_EQ(encoders.size(), static_cast<std::size_t>(count));
  const ImageEncoderInfo* png = nullptr;
  for (const ImageEncoderInfo& e : encoders)
    if (e.formatId == kPngFormat) png = &e;
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->mimeType, "image/png");
  EXPECT_EQ(png->clsid, FindEncoderClsid(kPngFormat));
  // The signature pattern holds sigCount signatures of sigSize bytes each, packed back to back.
  EXPECT_EQ(png->sigPattern.size(), static_cast<std::size_t>(png->sigCount * png->sigSize));
  EXPECT_EQ(FindEncoderClsid("{00000000-0000-0000-0000-000000000000}"), "");
}

TEST(GuidText, RoundTripAndRejects) {
  EXPECT_EQ(GuidToText(kPngGuidBytes), kPngFormat);
  EXPECT_EQ(TextToGuid(kPngFormat), kPngGuidBytes);
  // Empty or malformed text yields sixteen zero bytes, and a byte vector of the wrong length
  // yields empty text.
  EXPECT_EQ(TextToGuid(""), Bytes(16, 0));
  EXPECT_EQ(TextToGuid("not a guid"), Bytes(16, 0));
  EXPECT_EQ(GuidToText(Bytes(15, 1)), "");
  // The UTF-16 output is little-endian and ends in a two-byte terminator, so "A" gives 41 00
  // followed by 00 00.
  EXPECT_EQ(AnsiToUtf16Bytes(""), (Bytes{0, 0}));
  EXPECT_EQ(AnsiToUtf16Bytes("A"), (Bytes{0x41, 0, 0, 0}));
  EXPECT_EQ(WideToOemText(L"abc"), "abc");
  EXPECT_EQ(WideToOemText(nullptr), "");
}

}  // namespace
}  // namespace tovik::test
