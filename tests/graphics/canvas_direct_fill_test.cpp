/*
 * Checks Canvas::FillRectOnClearSurface, which writes a solid rectangle straight into the pixels
 * of a DC's DIB. Each case fills one surface the ordinary GDI+ way through FillPath, fills a twin
 * surface through the direct fill, and then compares every 32-bit word of the two. The second test
 * sets up conditions the direct write cannot match: a fractional edge, a non-solid brush,
 * smoothing, a transform, a clip, a page scale and an image target. It expects a refusal that
 * leaves the surface all zero. Each canvas is begun, used and ended before its words are read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/gdi_helpers.h"
#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

class CanvasDirectFillTest : public GraphicsTest {};

// Every 32-bit word of the DIB in the DC, in memory order (the two surfaces compared are of
// one orientation).
std::vector<std::uint32_t> Words(HDC dc) {
  // Flushes GDI's batched calls so any pending drawing has reached the bits before they are
  // copied.
  GdiFlush();
  DIBSECTION section = {};
  // Reads the DIBSECTION of the bitmap selected into the DC, whose bmBits points at its pixels.
  // The copy takes width times height 32-bit words, so it spans the whole image only for a 32-bit
  // DIB.
  GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof section, &section);
  const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  return std::vector<std::uint32_t>(bits, bits + section.dsBm.bmWidth * section.dsBm.bmHeight);
}

// Wraps a new GDI+ solid brush in an owning holder. The cast adapts the holder's brush slot to the
// solid-fill out parameter the API expects.
GdiplusPtr<GpBrush> Solid(ARGB colour) {
  GdiplusPtr<GpBrush> brush;
  gdip::GdipCreateSolidFill(colour, reinterpret_cast<GpSolidFill**>(brush.Receive()));
  return brush;
}

// The same pixels as GDI+ filling the rectangle as a path on a cleared surface, on top-down
// and bottom-up DIBs, for colours across the alpha range and rectangles inside, on and over
// the edges.
TEST_F(CanvasDirectFillTest, WritesWhatAPathFillOverNothingLeaves) {
  // The alpha bytes run from fully transparent (0x00) through 0x01, the pair 0x7F and 0x80, and
  // 0xFE, up to opaque 0xFF, so rounding in the blend is exercised on both sides of half.
  const ARGB colours[] = {0xC85384F5, 0xFF5384F5, 0x01FFFFFF, 0x7F808080, 0x80FF0000,
                          0xFE123456, 0x00FFFFFF, 0x40FEFCFB};
  // On the 40 x 30 surface these are: one pixel short of the size, exactly the size, a small
  // interior box, one hanging off the top-left, one running past the bottom-right, and one of zero
  // width.
  const RectF rects[] = {{0, 0, 39, 29}, {0, 0, 40, 30}, {3, 2, 10, 7},
                         {-5, -4, 20, 12}, {30, 20, 50, 50}, {4, 4, 0, 5}};
  // The true branch uses a DibSurface and the false branch a memory DC. Both surfaces are built
  // fresh for every case.
  for (const bool topDown : {true, false}) {
    for (ARGB colour : colours) {
      for (const RectF& rect : rects) {
        SCOPED_TRACE(testing::Message() << (topDown ? "top-down " : "bottom-up ") << std::hex
                                        << colour << std::dec << " at " << rect.X << ","
                                        << rect.Y << " " << rect.Width << "x" << rect.Height);
        // Returns a getter rather than an HDC, so that the shared_ptr captured in the lambda keeps
        // the surface alive as long as the std::function is held.
        const auto surface = [&]() -> std::function<HDC()> {
          if (topDown) {
            auto dib = std::make_shared<DibSurface>(40, 30);
            return [dib] { return dib->dc(); };
          }
          auto dc = std::make_shared<MemoryDc>(CreateMemoryDc(RECT{0, 0, 40, 30}));
          return [dc] { return dc->Get(); };
        };
        // Two independent surfaces of the same kind, so the only difference between them is how
        // the rectangle was filled.
        const std::function<HDC()> expected = surface(), actual = surface();
        GdiplusPtr<GpBrush> brush = Solid(colour);
        {
          Canvas canvas;
          ASSERT_TRUE(canvas.BeginOnDc(expected(), {}));
          GdiplusPtr<GpPath> path;
          gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
          gdip::GdipAddPathRectangle(path.get(), rect.X, rect.Y, rect.Width, rect.Height);
          // The reference result is an ordinary GDI+ path fill on the still-clear surface.
          canvas.FillPath(brush.get(), path.get());
          canvas.EndDrawing();
        }
        {
          Canvas canvas;
          ASSERT_TRUE(canvas.BeginOnDc(actual(), {}));
          // The direct write must accept every case here, including the zero-width rectangle and
          // the ones that run off an edge.
          ASSERT_TRUE(canvas.FillRectOnClearSurface(brush.get(), rect));
          canvas.EndDrawing();
        }
        // Whole surfaces are compared, so a stray write outside the rectangle or a mistake in
        // clipping at the edges fails the test, as well as a wrong pixel inside.
        EXPECT_EQ(Words(actual()), Words(expected()));
      }
    }
  }
}

// Where the result is not plain, nothing is written and the caller draws it with GDI+.
TEST_F(CanvasDirectFillTest, RefusesWhatItCannotWriteExactly) {
  GdiplusPtr<GpBrush> solid = Solid(0xC85384F5);
  GdiplusPtr<GpBrush> gradient;
  const PointF from(0, 0), to(10, 0);
  gdip::GdipCreateLineBrush(&from, &to, 0xFF000000, 0xFFFFFFFF, Gdiplus::WrapModeTile,
                            reinterpret_cast<Gdiplus::GpLineGradient**>(gradient.Receive()));
  const RectF whole(0, 0, 20, 10);
  // Each case pairs a graphics setup, run after BeginOnDc, with a brush and a rectangle; the
  // combination should make the direct fill decline.
  const struct {
    const char* name;
    std::function<void(GpGraphics*)> prepare;
    GpBrush* brush;
    RectF rect;
  } cases[] = {
      {"half-pixel edge", [](GpGraphics*) {}, solid.get(), RectF(0.5f, 0, 10, 5)},
      {"gradient brush", [](GpGraphics*) {}, gradient.get(), whole},
      {"smoothing",
       [](GpGraphics* g) { gdip::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias); },
       solid.get(), whole},
      {"high quality",
       [](GpGraphics* g) { gdip::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeHighQuality); },
       solid.get(), whole},
      {"transform",
       [](GpGraphics* g) { gdip::GdipTranslateWorldTransform(g, 1, 0, Gdiplus::MatrixOrderAppend); },
       solid.get(), whole},
      {"clip",
       [](GpGraphics* g) { gdip::GdipSetClipRectI(g, 0, 0, 5, 5, Gdiplus::CombineModeReplace); },
       solid.get(), whole},
      {"page scale", [](GpGraphics* g) { gdip::GdipSetPageScale(g, 2); }, solid.get(), whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DibSurface surface(20, 10);
    Canvas canvas;
    ASSERT_TRUE(canvas.BeginOnDc(surface.dc(), {}));
    // Changes the canvas's GDI+ state before the attempt. The cases with an empty lambda rely on
    // the brush or the rectangle alone.
    c.prepare(canvas.Graphics());
    EXPECT_FALSE(canvas.FillRectOnClearSurface(c.brush, c.rect));
    canvas.EndDrawing();
    const std::vector<std::uint32_t> words = Words(surface.dc());
    // A refusal must write nothing, so every word of the 20 x 10 DIB is still zero.
    EXPECT_EQ(std::count(words.begin(), words.end(), 0u), static_cast<long>(words.size()));
  }
  // Not a DIB: a canvas on a bitmap image.
  ArgbBitmap image(20, 10);
  Canvas onImage;
  ASSERT_TRUE(onImage.BeginOnImage(image.image()));
  // An image-backed canvas has no DIB to write into, so even a plain solid rectangle is declined.
  EXPECT_FALSE(onImage.FillRectOnClearSurface(solid.get(), whole));
  onImage.EndDrawing();
}

}  // namespace
}  // namespace tovik::test
