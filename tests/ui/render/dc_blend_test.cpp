/*
 * Checks the DC blending helpers on 32-bit DIB memory DCs, reading and writing pixels through
 * DibView. It covers per-pixel blending of premultiplied pixels, blending with one constant alpha,
 * and stretching to the destination rectangle. It also covers creating DIB DCs empty or from
 * encoded image bytes, copying a DC into a bitmap with or without giving up the source, and the
 * count of GDI objects after repeated use. GDI+ is started once for the suite, since OpaquePng and
 * image decoding use it.
 */
#include "ui/render/dc_blend.h"

#include <gtest/gtest.h>

#include "graphics/gdiplus_session.h"
#include "graphics/image_encoding.h"
#include "graphics/gdiplus_holders.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/ui/dib_pixels.h"

namespace tovik {
namespace {

using test::DibView;

// Encodes a bitmap filled with one opaque colour; GdiplusPtr frees the bitmap after
// SaveImageToBytes has read it.
Bytes OpaquePng(int width, int height) {
  GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  GdiplusPtr<GpImage> image(bitmap);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) gdip::GdipBitmapSetPixel(bitmap, x, y, 0xFF336699);
  return SaveImageToBytes(image.get());
}

class DcBlend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(EnsureGdiplus()); }
};

TEST_F(DcBlend, PerPixelBlendKeepsTransparentAndReplacesOpaque) {
  MemoryDc destination = CreateDibDc(4, 1);
  MemoryDc source = CreateDibDc(4, 1);
  DibView to(destination.Get()), from(source.Get());
  to.Fill(0xFF102030);
  from.At(0, 0) = 0x00000000;  // transparent
  from.At(1, 0) = 0xFFA0B0C0;  // opaque
  from.At(2, 0) = 0x80400000;  // half: premultiplied red 0x40
  from.At(3, 0) = 0x00000000;
  ASSERT_TRUE(BlendDcPerPixel(destination.Get(), {0, 0, 4, 1}, source.Get(), {0, 0, 4, 1}));
  EXPECT_EQ(to.At(0, 0), 0xFF102030u);
  EXPECT_EQ(to.At(1, 0), 0xFFA0B0C0u);
  const std::uint32_t half = to.At(2, 0);
  // With source alpha 0x80, the destination red 0x10 is scaled by (255 - 128) / 255 and added to
  // the source's 0x40, giving 0x40 + 2032 / 255 = 0x47; green is 4064 / 255 = 15. One unit of
  // slack allows for rounding.
  EXPECT_NEAR(static_cast<int>(half >> 16 & 0xFF), 0x40 + 0x10 * 127 / 255, 1);
  EXPECT_NEAR(static_cast<int>(half >> 8 & 0xFF), 0x20 * 127 / 255, 1);
}

TEST_F(DcBlend, PerPixelAlphaScalesTheSource) {
  MemoryDc destination = CreateDibDc(1, 1);
  MemoryDc source = CreateDibDc(1, 1);
  DibView(source.Get()).At(0, 0) = 0xFFFFFFFF;
  // A constant alpha of 64 over opaque white on a zero destination gives alpha and blue near 64.
  ASSERT_TRUE(BlendDcPerPixel(destination.Get(), {0, 0, 1, 1}, source.Get(), {0, 0, 1, 1}, 64));
  const std::uint32_t pixel = DibView(destination.Get()).At(0, 0);
  EXPECT_NEAR(static_cast<int>(pixel >> 24), 64, 1);
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 64, 1);
}

TEST_F(DcBlend, ConstantBlendIgnoresSourceAlpha) {
  // The source alpha bytes differ, and a per-pixel blend would leave the first pixel alone.
  for (std::uint32_t white : {0x00FFFFFFu, 0xFFFFFFFFu, 0x10FFFFFFu}) {
    MemoryDc destination = CreateDibDc(1, 1);
    MemoryDc source = CreateDibDc(1, 1);
    DibView(destination.Get()).Fill(0xFF000000);
    DibView(source.Get()).At(0, 0) = white;
    ASSERT_TRUE(
        BlendDcConstant(destination.Get(), {0, 0, 1, 1}, source.Get(), {0, 0, 1, 1}, 128));
    const std::uint32_t pixel = DibView(destination.Get()).At(0, 0);
    // Each colour channel lands near 128 whatever the alpha byte, which shows this blend ignores
    // source alpha.
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), 128, 1);
  }
}

TEST_F(DcBlend, BlendStretchesToTheDestinationSize) {
  MemoryDc destination = CreateDibDc(8, 8);
  MemoryDc source = CreateDibDc(2, 2);
  DibView(source.Get()).Fill(0xFF00FF00);
  // The rectangle reads as x, y, width, height: the 2x2 source covers pixels 2 to 5 and leaves 1
  // and 6 untouched.
  ASSERT_TRUE(BlendDcPerPixel(destination.Get(), {2, 2, 4, 4}, source.Get(), {0, 0, 2, 2}));
  DibView to(destination.Get());
  EXPECT_EQ(to.At(2, 2), 0xFF00FF00u);
  EXPECT_EQ(to.At(5, 5), 0xFF00FF00u);
  EXPECT_EQ(to.At(1, 1), 0u);
  EXPECT_EQ(to.At(6, 6), 0u);
}

TEST_F(DcBlend, DibDcWithoutBytesIsTransparentAtTheGivenSize) {
  MemoryDc dc = CreateDibDc(30, 20);
  DibView view(dc.Get());
  ASSERT_NE(view.bits, nullptr);
  // Without image bytes, the DIB has the requested size and every pixel is 0, fully transparent.
  EXPECT_EQ(view.width, 30);
  EXPECT_EQ(view.height, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(view.At(x, y), 0u);
}

TEST_F(DcBlend, DibDcFromBytesTakesTheImageSize) {
  MemoryDc dc = CreateDibDc(300, 200, OpaquePng(16, 16));
  BITMAP info = {};
  ASSERT_EQ(GetObjectA(GetCurrentObject(dc.Get(), OBJ_BITMAP), sizeof info, &info),
            static_cast<int>(sizeof info));
  // The image's 16x16 size wins over the requested 300x200, and GetPixel reads the opaque colour
  // back as RGB.
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmHeight, 16);
  COLORREF colour = GetPixel(dc.Get(), 15, 15);
  EXPECT_EQ(colour, RGB(0x33, 0x66, 0x99));
}

TEST_F(DcBlend, DibDcFromBytesThatDoNotDecodeHasNoPicture) {
  MemoryDc dc = CreateDibDc(10, 10, Bytes{1, 2, 3, 4, 5, 6});
  // Bytes that don't decode leave the DC without a DIB rather than failing.
  EXPECT_EQ(dc.Dib(), nullptr);
}

TEST_F(DcBlend, CopyKeepsOrDeletesTheSourceAsAsked) {
  const unsigned baseline = test::GdiObjectsInUse();
  {
    MemoryDc source = CreateDibDc(5, 5);
    DibView(source.Get()).Fill(0xFF112233);
    // Given a plain DC, CopyDcToBitmap leaves the source intact. Given a MemoryDc rvalue, it
    // consumes the holder and deletes the source DIB. The scope ends every holder before the GDI
    // count is compared.
    BitmapHandle kept = CopyDcToBitmap(source.Get(), 5, 5);
    ASSERT_TRUE(kept);
    EXPECT_EQ(DibView(kept.get()).At(4, 4), 0xFF112233u);
    EXPECT_TRUE(source);
    EXPECT_EQ(DibView(source.Get()).At(0, 0), 0xFF112233u);

    const HBITMAP sourceDib = source.Dib();
    BitmapHandle copied = CopyDcToBitmap(std::move(source), 5, 5);
    ASSERT_TRUE(copied);
    EXPECT_EQ(DibView(copied.get()).At(2, 3), 0xFF112233u);
    EXPECT_FALSE(source);
    EXPECT_EQ(GetObjectType(sourceDib), 0u);  // the source went with its bitmap
  }
  EXPECT_LE(test::GdiObjectsInUse(), baseline);
}

TEST_F(DcBlend, RepeatedImagesLeaveNoGdiObjects) {
  const Bytes png = OpaquePng(16, 16);
  // One decode before the baseline keeps codec loading out of the count; 200 rounds of create,
  // blend and copy must not raise it.
  CreateDibDc(1, 1, png);  // first decode may load codecs
  const unsigned baseline = test::GdiObjectsInUse();
  for (int i = 0; i < 200; ++i) {
    MemoryDc plain = CreateDibDc(40, 30);
    // Size 0, 0 is passed because decoded bytes set their own size, 16x16 here.
    MemoryDc decoded = CreateDibDc(0, 0, png);
    ASSERT_TRUE(BlendDcPerPixel(plain.Get(), {0, 0, 16, 16}, decoded.Get(), {0, 0, 16, 16}));
    BitmapHandle copy = CopyDcToBitmap(std::move(decoded), 16, 16);
    ASSERT_TRUE(copy);
  }
  EXPECT_LE(test::GdiObjectsInUse(), baseline);
}

}  // namespace
}  // namespace tovik
