/*
 * Checks MemoryDcImage, which decodes a picture from bytes, a file or a caller's GDI+ image into a
 * memory DC whose pixels the tests read back through DibView. Pictures are built in memory as PNGs
 * of a solid colour or of red and blue halves, so after rotation a pixel's place tells which half
 * it came from. The tests cover size and premultiplied alpha, rotation about the centre inside the
 * original rectangle, failure paths that must leave the object empty, copy and move ownership of
 * the DC, and a repeated cycle that must give back every GDI object and heap block.
 */
#include "ui/controls/memory_dc_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "tests/graphics/graphics_test_support.h"
#include "tests/ui/controls/leak_measure.h"
#include "tests/support/ui/dib_pixels.h"

namespace tovik::test {
namespace {

constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;

// PNG bytes of a picture whose pixels the function gives.
Bytes PatternPng(int width, int height, const std::function<ARGB(int, int)>& pixel) {
  // Sets every pixel through the callback before encoding, so the PNG holds exactly the pattern
  // given.
  ArgbBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, pixel(x, y));
  return bitmap.Png();
}

// Red left half, blue right half.
Bytes HalvesPng(int width, int height) {
  // For width 20, columns 0 to 9 are red and columns 10 to 19 are blue.
  return PatternPng(width, height, [width](int x, int) { return x < width / 2 ? kRed : kBlue; });
}

std::uint32_t PixelOf(const MemoryDcImage& image, int x, int y) {
  return DibView(image.Dc()).At(x, y);
}

class MemoryDcImageTest : public GraphicsTest {};

TEST_F(MemoryDcImageTest, LoadsAPictureAtItsSizeWithItsAlpha) {
  MemoryDcImage image;
  const Bytes half = SolidPng(12, 7, 0x80FF0000);  // red at alpha 128
  ASSERT_EQ(image.LoadImage(half), 1);
  EXPECT_EQ(image.Width(), 12);
  EXPECT_EQ(image.Height(), 7);
  ASSERT_NE(image.Dc(), nullptr);
  const DibView view(image.Dc());
  EXPECT_EQ(view.width, 12);
  EXPECT_EQ(view.height, 7);
  const std::uint32_t pixel = PixelOf(image, 6, 3);
  // Alpha 0x80 stays 128 within 2. Red 255 premultiplied by 128/255 also comes to about 128, and
  // green and blue, the low 16 bits, stay 0.
  EXPECT_NEAR(static_cast<int>(pixel >> 24), 0x80, 2);
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0x80, 2);  // premultiplied red
  EXPECT_EQ(pixel & 0xFFFF, 0u);
}

TEST_F(MemoryDcImageTest, RotatesAboutTheCentreAndKeepsItsSize) {
  struct Case {
    const char* name;
    float angle;
    std::uint32_t left, right;  // pixels well inside the left and right halves
  } const cases[] = {
      {"none", 0.0f, 0xFFFF0000, 0xFF0000FF},
      {"belowTolerance", 1e-8f, 0xFFFF0000, 0xFF0000FF},
      {"halfTurn", 180.0f, 0xFF0000FF, 0xFFFF0000},
  };
  // Pixels at x 4 and x 15 of row 5 lie well inside each half of the 20 x 10 picture. An angle of
  // 1e-8 draws as unrotated, and a half turn swaps the halves.
  for (const Case& c : cases) {
    MemoryDcImage image;
    ASSERT_EQ(image.LoadImage(HalvesPng(20, 10), c.angle), 1) << c.name;
    EXPECT_EQ(image.Width(), 20) << c.name;
    EXPECT_EQ(image.Height(), 10) << c.name;
    EXPECT_EQ(PixelOf(image, 4, 5), c.left) << c.name;
    EXPECT_EQ(PixelOf(image, 15, 5), c.right) << c.name;
  }
}

TEST_F(MemoryDcImageTest, AQuarterTurnCutsCornersAndLeavesUncoveredAreasClear) {
  MemoryDcImage image;
  // 30 x 10 turned by 90 degrees in its own 30 x 10 rectangle: a 10 x 30 bar through the middle.
  ASSERT_EQ(image.LoadImage(SolidPng(30, 10, kRed), 90.0f), 1);
  // Turned about its centre (15, 5), the bar covers only columns 10 to 19, so columns 2 and 27
  // have alpha 0 while the size stays 30 x 10.
  EXPECT_EQ(image.Width(), 30);
  EXPECT_EQ(image.Height(), 10);
  EXPECT_EQ(PixelOf(image, 15, 5), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(image, 2, 5) >> 24, 0u);
  EXPECT_EQ(PixelOf(image, 27, 5) >> 24, 0u);
}

TEST_F(MemoryDcImageTest, LoadRotatedDrawsTheCallersImageAndLeavesItAlive) {
  ArgbBitmap bitmap(8, 8);
  bitmap.Fill(kBlue);
  MemoryDcImage image;
  ASSERT_EQ(image.LoadRotated(bitmap.image(), 0.0f), 1);
  EXPECT_EQ(PixelOf(image, 3, 3), 0xFF0000FFu);
  UINT width = 0;
  // The caller's bitmap still answers GDI+ queries after LoadRotated, so the image neither takes
  // nor frees it.
  EXPECT_EQ(gdip::GdipGetImageWidth(bitmap.image(), &width), Gdiplus::Ok);
  EXPECT_EQ(width, 8u);
}

TEST_F(MemoryDcImageTest, LoadsFromAFile) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const Text path = Text(folder) + "tovik_memory_dc_image.png";
  const Bytes png = HalvesPng(16, 4);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  MemoryDcImage image;
  EXPECT_EQ(image.LoadImageFile(path), 1);
  // The file is deleted before the pixels are read, because the DC already holds the decoded
  // picture.
  DeleteFileA(path.c_str());
  EXPECT_EQ(image.Width(), 16);
  EXPECT_EQ(PixelOf(image, 12, 2), 0xFF0000FFu);
}

TEST_F(MemoryDcImageTest, EveryFailureAnswersZeroAndLeavesTheObjectEmpty) {
  const std::function<std::int32_t(MemoryDcImage&)> failures[] = {
      [](MemoryDcImage& i) { return i.LoadImage({}); },
      [](MemoryDcImage& i) { return i.LoadImage({'n', 'o', 't', ' ', 'a', 'n', 'y'}); },
      [](MemoryDcImage& i) { return i.LoadImageFile("Z:\\no\\such\\folder\\picture.png"); },
      [](MemoryDcImage& i) { return i.LoadRotated(nullptr, 30.0f); },
      [](MemoryDcImage& i) {
        ArgbBitmap nothing(0, 0);  // no bitmap at all: GDI+ makes none of size 0
        return i.LoadRotated(nothing.image(), 0.0f);
      },
  };
  int n = 0;
  for (const auto& fail : failures) {
    MemoryDcImage image;
    // Loading a good picture first makes each case also show that a failed load frees what was
    // there before.
    ASSERT_EQ(image.LoadImage(SolidPng(5, 5, kRed)), 1);
    EXPECT_EQ(fail(image), 0) << "case " << n;
    EXPECT_EQ(image.Dc(), nullptr) << "case " << n;
    EXPECT_EQ(image.Width(), 0) << "case " << n;
    EXPECT_EQ(image.Height(), 0) << "case " << n;
    // Free answers 0 because nothing is left to delete.
    EXPECT_EQ(image.Free(), 0) << "case " << n;
    ++n;
  }
}

TEST_F(MemoryDcImageTest, CopiesOwnTheirPixelsAndFreeAnswersWhetherItDeleted) {
  MemoryDcImage original;
  ASSERT_EQ(original.LoadImage(HalvesPng(10, 2)), 1);
  MemoryDcImage copy(original);
  ASSERT_NE(copy.Dc(), nullptr);
  EXPECT_NE(copy.Dc(), original.Dc());
  EXPECT_EQ(copy.Width(), 10);
  // Free answers 1 when it deleted a DC and 0 on the second call. The copy's pixels survive
  // because it has its own DC.
  EXPECT_EQ(original.Free(), 1);
  EXPECT_EQ(original.Free(), 0);
  EXPECT_EQ(PixelOf(copy, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(copy, 8, 1), 0xFF0000FFu);
  MemoryDcImage moved(std::move(copy));
  // A move leaves the source with no DC.
  EXPECT_EQ(copy.Dc(), nullptr);
  EXPECT_EQ(moved.Width(), 10);
}

TEST_F(MemoryDcImageTest, CyclesLeaveNoGdiObjectsOrHeapBlocks) {
  const Bytes picture = HalvesPng(24, 24);
  const Bytes junk = {'x', 'y', 'z'};
  // One cycle goes through a rotated load, a reload into the same object, copy construction, a
  // failed load, copy assignment from the emptied object, and another reload.
  auto cycle = [&] {
    MemoryDcImage image;
    image.LoadImage(picture, 30.0f);
    image.LoadImage(picture);  // a second load into the same object
    MemoryDcImage copy(image);
    image.LoadImage(junk);     // a failed load after a good one
    copy = image;
    copy.LoadImage(picture);
  };
  const ProcessHoldings after = ExpectCyclesGiveEverythingBack(cycle);

  // Not blind: an image kept alive shows in both counts.
  auto* kept = new MemoryDcImage;
  kept->LoadImage(picture);
  const ProcessHoldings meanwhile = MeasureHoldings();
  EXPECT_GT(meanwhile.gdiObjects, after.gdiObjects);
  EXPECT_GT(meanwhile.heapBlocks, after.heapBlocks);
  delete kept;
}

}  // namespace
}  // namespace tovik::test
