// The caption bar's two built-in strips, cut the way the bar cuts them: every frame with its
// width, its place in the frame order and its ground, and no key column left inside a frame.
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/gdiplus_api.h"
#include "graphics/image_list.h"
#include "graphics/memory_image.h"
#include "ui/core/library_startup.h"

namespace tovik {
namespace {

class CaptionStripsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitUiLibrary(), 0); }
};

// Frame `index` of the list, decoded; ARGB of (x, y), 0 when it cannot be read.
class Frame {
 public:
  Frame(const ImageList& list, int index) { image_.LoadBytes(list.ImageBytes(index)); }
  std::uint32_t At(int x, int y) {
    ARGB argb = 0;
    auto* bitmap = reinterpret_cast<GpBitmap*>(image_.Image());
    if (!bitmap || gdip::GdipBitmapGetPixel(bitmap, x, y, &argb) != Gdiplus::Ok) return 0;
    return argb;
  }
  int Width() { return static_cast<int>(image_.Width()); }
  int Height() { return static_cast<int>(image_.Height()); }
  // Opaque pixels of the glyph area: what tells one button's picture from another's.
  std::set<std::pair<int, int>> Glyph() {
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) {
        if ((At(x, y) >> 24) >= 128) pixels.insert({x, y});
      }
    }
    return pixels;
  }

 private:
  MemoryImage image_;
};

struct StripCase {
  const char* name;
  const Bytes* strip;
  COLORREF key;
  std::vector<int> widths;
  // 1-based frames whose whole face sits on an opaque ground of this colour (0xRRGGBB).
  std::vector<std::pair<int, std::uint32_t>> grounds;
  std::vector<int> bareFrames;  // frames whose corner is see-through
  std::vector<std::vector<int>> distinctGlyphs;  // normal frames of different buttons
};

std::vector<int> Widths(int n1, int w1, int n2, int w2) {
  std::vector<int> widths(static_cast<size_t>(n1), w1);
  widths.insert(widths.end(), static_cast<size_t>(n2), w2);
  return widths;
}

TEST_F(CaptionStripsTest, EachStripCutsIntoItsFramesInOrder) {
  const BuiltInImages& images = LibraryGlobals().images;
  const StripCase cases[] = {
      {"style 0", &images.captionStripStyle0, 0x7F007F, Widths(26, 28, 4, 42),
       {{28, 0xE81123}, {29, 0x960C18}},
       {6, 11, 15, 19, 23, 27, 30},
       {{6, 11, 15, 19, 23, 27}}},
      {"style 1", &images.captionStripStyle1, 0xFF00FF, Widths(3, 39, 15, 28),
       {{2, 0xF05A2D}, {3, 0xC83C19}, {5, 0x3C96EB}, {6, 0x1E69BE}, {17, 0x3C96EB}},
       {1, 4, 7, 10, 13, 16},
       {{1, 4, 7, 10, 13, 16}}},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImageList list;
    list.LoadStrip(*c.strip, c.key);
    ASSERT_EQ(list.Count(), static_cast<int>(c.widths.size()));
    EXPECT_EQ(list.Height(), 20);
    const std::uint32_t key = 0xFF000000u | (GetRValue(c.key) << 16) | (GetGValue(c.key) << 8) |
                              GetBValue(c.key);
    for (int i = 1; i <= list.Count(); ++i) {
      Frame frame(list, i);
      EXPECT_EQ(frame.Width(), c.widths[static_cast<size_t>(i - 1)]) << "frame " << i;
      EXPECT_EQ(frame.Height(), 20) << "frame " << i;
      for (int x : {0, frame.Width() - 1}) {
        EXPECT_NE(frame.At(x, 2), key) << "key column inside frame " << i;
      }
    }
    for (const auto& [index, rgb] : c.grounds) {
      Frame frame(list, index);
      EXPECT_EQ(frame.At(2, 10), 0xFF000000u | rgb) << "ground of frame " << index;
    }
    for (int index : c.bareFrames) {
      EXPECT_EQ(Frame(list, index).At(0, 0) >> 24, 0u) << "corner of frame " << index;
    }
    for (const std::vector<int>& group : c.distinctGlyphs) {
      for (size_t a = 0; a < group.size(); ++a) {
        const auto glyph = Frame(list, group[a]).Glyph();
        EXPECT_FALSE(glyph.empty()) << "frame " << group[a];
        for (size_t b = a + 1; b < group.size(); ++b) {
          EXPECT_NE(glyph, Frame(list, group[b]).Glyph())
              << "frames " << group[a] << " and " << group[b];
        }
      }
    }
  }
}

}  // namespace
}  // namespace tovik
