// The built-in pictures as GDI+ reads them: sizes, strip layouts and the pixels that other code
// depends on (cut columns, shadow bands, the light bar's rows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "services/resource_bytes.h"
#include "tests/assets/decoded_image.h"

namespace tovik {
namespace {

using test::DecodedImage;

// Shares one test::GdiplusSession across the whole suite: it is created before the first test and
// deleted after the last. SetUp then fails every test while the session reports it has not
// started.
class Images : public testing::Test {
 protected:
  static void SetUpTestSuite() { session_ = new test::GdiplusSession(); }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  // An ASSERT in SetUp stops the test body from running, so no image is decoded without a started
  // session.
  void SetUp() override { ASSERT_TRUE(session_->started()); }

 private:
  static test::GdiplusSession* session_;
};
test::GdiplusSession* Images::session_ = nullptr;

struct ImageSize {
  const char* name;
  UINT width;
  UINT height;
};

// The expected pixel size of each picture by resource name. Each entry is also checked for 32bpp
// ARGB and for at least one pixel that is not fully transparent.
constexpr ImageSize kImages[] = {
    {"DROP_ARROW", 7, 5},           {"CHECK_GLYPH", 13, 12},
    {"POINTER_ARROW", 10, 10},      {"RADIO_MARK", 14, 14},
    {"CHECK_MARK", 14, 14},         {"SCROLL_ARROW", 14, 14},
    {"PROGRESS_GLOW_SMALL", 90, 24}, {"PROGRESS_GLOW_WIDE", 161, 28},
    {"PROGRESS_GLOW_CYAN", 126, 23}, {"CAPTION_STRIP_STYLE0", 925, 20},
    {"CAPTION_STRIP_STYLE1", 554, 20}, {"TV_LIGHT_BAR", 481, 7},
    {"SHADOW5", 100, 100},          {"SHADOW10", 100, 100},
    {"CHECK_MARK_STRIP", 131, 20},  {"CAPTION_PANEL", 185, 52},
    {"CAPTION_BUTTON_STRIP", 320, 25}, {"DIGIT_BOX", 150, 120},
    {"SETTINGS_CHECK_MARK_STRIP", 131, 25}, {"CLOSE_ICON", 13, 13},
    {"CLOSE_ICON_HOT", 13, 13},     {"LOGO", 100, 100},
    {"PAUSE_ICON", 66, 66},         {"PLAY_ICON", 66, 66},
    {"NOTICE_BACKGROUND", 320, 120}, {"WARNING_ICON", 25, 25},
    {"SERVICE_BADGE", 83, 27},      {"SERVICE_BADGE_HOT", 83, 27},
    {"UPDATER_BACKGROUND", 392, 274},
};

// Scans row by row and stops at the first pixel with nonzero alpha. An image with no width or
// height gives false.
bool HasVisiblePixel(const DecodedImage& image) {
  for (UINT y = 0; y < image.height(); ++y) {
    for (UINT x = 0; x < image.width(); ++x) {
      if (image.alpha(x, y) != 0) return true;
    }
  }
  return false;
}

TEST_F(Images, EachDecodesToItsSizeAs32BitArgbAndShowsSomething) {
  for (const ImageSize& expected : kImages) {
    SCOPED_TRACE(expected.name);
    // The ASSERT below ends the whole test at the first picture that fails to decode, so later
    // entries go unchecked.
    DecodedImage image(ResourceBytes(expected.name));
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.width(), expected.width);
    EXPECT_EQ(image.height(), expected.height);
    EXPECT_EQ(image.format(), PixelFormat32bppARGB);
    EXPECT_TRUE(HasVisiblePixel(image));
  }
}

// Strips are cut where row 2 holds an opaque pixel of the key colour.
struct StripLayout {
  const char* name;
  // Holds only the colour. The test ORs in 0xFF000000, so a key-coloured pixel counts as a cut
  // only when fully opaque.
  std::uint32_t key;  // 0xRRGGBB
  std::vector<int> cuts;
  std::vector<int> frameWidths;
};

// Gives first, first+step, and so on, up to and including last when it is reached. For example,
// Every(39, 40, 319) gives 39, 79 … 319, which is 8 values. It is empty when first > last.
std::vector<int> Every(int first, int step, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; v += step) values.push_back(v);
  return values;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Worked example for CAPTION_STRIP_STYLE0. Every(28, 29, 753) gives 26 cuts, followed by 796, 839
// and 882. The first frame is 28 wide and each later one is 29-1=28, making 26 frames of 28. The
// next three are 42 each, and the tail is 925-883=42.
std::vector<StripLayout> StripLayouts() {
  return {
      {"CAPTION_STRIP_STYLE0", 0x7F007F, Join(Every(28, 29, 753), {796, 839, 882}),
       Join(std::vector<int>(26, 28), std::vector<int>(4, 42))},
      {"CAPTION_STRIP_STYLE1", 0xFF00FF, Join({39, 79}, Every(119, 29, 525)),
       Join(std::vector<int>(3, 39), std::vector<int>(15, 28))},
      {"CAPTION_BUTTON_STRIP", 0xFF00FF, Every(39, 40, 319), std::vector<int>(8, 39)},
      {"CHECK_MARK_STRIP", 0xFF00FF, {21, 43, 65, 87, 109}, std::vector<int>(6, 21)},
      {"SETTINGS_CHECK_MARK_STRIP", 0xFF00FF, {21, 43, 65, 87, 109}, std::vector<int>(6, 21)},
  };
}

// Collects the key columns on row 2. A frame's width is the gap from just after the previous cut
// to the next cut, and the key column itself belongs to no frame.
TEST_F(Images, StripKeyColumnsAreExactlyWhereFramesEnd) {
  for (const StripLayout& layout : StripLayouts()) {
    SCOPED_TRACE(layout.name);
    DecodedImage strip(ResourceBytes(layout.name));
    ASSERT_TRUE(strip.ok());
    const int width = static_cast<int>(strip.width());
    std::vector<int> cuts;
    for (int x = 0; x < width; ++x) {
      if (strip.pixel(x, 2) == (0xFF000000u | layout.key)) cuts.push_back(x);
    }
    EXPECT_EQ(cuts, layout.cuts);

    std::vector<int> frameWidths;
    int start = 0;
    for (int cut : cuts) {
      frameWidths.push_back(cut - start);
      start = cut + 1;
    }
    // CAPTION_BUTTON_STRIP puts its last cut in its last column (319 of 320). Then start equals
    // width, so no empty trailing frame is added.
    if (start < width) frameWidths.push_back(width - start);
    EXPECT_EQ(frameWidths, layout.frameWidths);
  }
}

TEST_F(Images, ShadowBandsHaveTheirAlphaStepsAndAnEmptyCentre) {
  struct Shadow {
    const char* name;
    std::vector<int> band;  // alpha from the outer edge inward
  };
  const Shadow shadows[] = {
      {"SHADOW5", {15, 31, 53, 79, 111}},
      {"SHADOW10", {11, 19, 28, 40, 53, 68, 85, 105, 122, 137}},
  };
  for (const Shadow& shadow : shadows) {
    SCOPED_TRACE(shadow.name);
    DecodedImage image(ResourceBytes(shadow.name));
    ASSERT_TRUE(image.ok());
    // The band lists n alphas, and every depth from n up to 49 must be 0, which leaves the centre
    // of the 100×100 picture transparent.
    const int n = static_cast<int>(shadow.band.size());
    for (int depth = 0; depth < 50; ++depth) {
      const int expected = depth < n ? shadow.band[depth] : 0;
      // The middle of each of the four edges, walking inward.
      EXPECT_EQ(image.alpha(depth, 50), expected) << "left, depth " << depth;
      EXPECT_EQ(image.alpha(99 - depth, 50), expected) << "right, depth " << depth;
      EXPECT_EQ(image.alpha(50, depth), expected) << "top, depth " << depth;
      EXPECT_EQ(image.alpha(50, 99 - depth), expected) << "bottom, depth " << depth;
      // Only the left edge is checked for black colour, and only where the alpha is nonzero.
      if (expected != 0) {
        EXPECT_EQ(image.pixel(depth, 50) & 0xFFFFFF, 0u) << "not black";
      }
    }
    // Pixel (0,0) must be fainter than the outermost band step on the edges.
    EXPECT_LT(image.alpha(0, 0), shadow.band[0]) << "corner not rounded";
  }
}

// Column 240 is the middle of the 481-wide bar. Row 2 is its core, rows 0 and 6 are empty, and
// rows 1, 3, 4 and 5 are checked within a tolerance. Columns 0, 479 and 480 are transparent on
// every row.
TEST_F(Images, LightBarRowsAndFadingEnds) {
  DecodedImage bar(ResourceBytes("TV_LIGHT_BAR"));
  ASSERT_TRUE(bar.ok());
  EXPECT_EQ(bar.pixel(240, 2), 0xFFFFFFFFu) << "the core line is opaque white";
  EXPECT_EQ(bar.alpha(240, 0), 0);
  EXPECT_EQ(bar.alpha(240, 6), 0);
  EXPECT_NEAR(bar.alpha(240, 1), 133, 10);
  EXPECT_NEAR(bar.alpha(240, 3), 159, 10);
  EXPECT_NEAR(bar.alpha(240, 4), 41, 6);
  EXPECT_NEAR(bar.alpha(240, 5), 10, 4);
  EXPECT_EQ(bar.pixel(240, 4) & 0xFFFFFF, 0u) << "the shadow rows are black";
  for (int y = 0; y < 7; ++y) {
    EXPECT_EQ(bar.alpha(0, y), 0) << y;
    EXPECT_EQ(bar.alpha(479, y), 0) << y;
    EXPECT_EQ(bar.alpha(480, y), 0) << y;
  }
  // The core row must be weaker near each end (x=30, x=450) than further in (x=150, x=330).
  EXPECT_LT(bar.alpha(30, 2), bar.alpha(150, 2)) << "no fade at the left end";
  EXPECT_LT(bar.alpha(450, 2), bar.alpha(330, 2)) << "no fade at the right end";
}

TEST_F(Images, CheckGlyphIsOpaqueGreenOnTransparentWhite) {
  // The tint that uses this image derives alpha from the colour and skips pure white, so the
  // paper must be white even where it is transparent.
  DecodedImage glyph(ResourceBytes("CHECK_GLYPH"));
  ASSERT_TRUE(glyph.ok());
  int opaque = 0;
  // The bounds 12 and 13 repeat the CHECK_GLYPH size from kImages.
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 13; ++x) {
      const std::uint32_t argb = glyph.pixel(x, y);
      const int a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
      // Outside the square from 3 to 9 on both axes, every pixel must be exactly 0x00FFFFFF.
      // Inside it, alpha must be 0 or 255 and the colour of a transparent pixel is left unchecked.
      const bool inMarkArea = x >= 3 && x <= 9 && y >= 3 && y <= 9;
      if (!inMarkArea) {
        EXPECT_EQ(argb, 0x00FFFFFFu) << x << "," << y;
        continue;
      }
      EXPECT_TRUE(a == 0 || a == 255) << x << "," << y;
      if (a == 255) {
        ++opaque;
        EXPECT_GT(g, r) << x << "," << y;
        EXPECT_GT(g, b) << x << "," << y;
      }
    }
  }
  // At least 8 opaque green pixels, so a blank mark area fails.
  EXPECT_GE(opaque, 8);
}

TEST_F(Images, TintedPicturesAreBlackSoOnlyTheirAlphaCounts) {
  for (const char* name : {"LOGO", "PAUSE_ICON", "PLAY_ICON"}) {
    SCOPED_TRACE(name);
    DecodedImage image(ResourceBytes(name));
    ASSERT_TRUE(image.ok());
    for (UINT y = 0; y < image.height(); ++y) {
      for (UINT x = 0; x < image.width(); ++x) {
        if (image.alpha(x, y) != 0) {
          // ASSERT returns from the test, so the first coloured visible pixel ends the checks for
          // all three pictures.
          ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(Images, SmallProgressGlowRisesFromRowSevenToTheRowsAboveTheEmptyBottom) {
  DecodedImage glow(ResourceBytes("PROGRESS_GLOW_SMALL"));
  ASSERT_TRUE(glow.ok());
  // The highest alpha on row y over all 90 columns.
  auto rowMax = [&](int y) {
    int most = 0;
    for (int x = 0; x < 90; ++x) most = std::max<int>(most, glow.alpha(x, y));
    return most;
  };
  // Rows 0, 3, 6 and the bottom row 23 are empty. Rows 21 and 22 are near 235, and row 10 must be
  // weaker than row 16.
  for (int y : {0, 3, 6, 23}) EXPECT_EQ(rowMax(y), 0) << y;
  EXPECT_NEAR(rowMax(21), 235, 5);
  EXPECT_NEAR(rowMax(22), 235, 5);
  EXPECT_LT(rowMax(10), rowMax(16));
  EXPECT_EQ(glow.pixel(45, 22) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace tovik
