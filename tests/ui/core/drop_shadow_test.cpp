/*
 * Tests the drop shadow: a separate owned window that SetDropShadow creates and keeps in a window
 * property. A subclass keeps the shadow in step with the owner's moves, sizes and visibility, and
 * PaintDropShadow renders its alpha rings into a premultiplied bitmap. The fixture starts GDI+
 * once and shows a 300 x 200 window at (100, 100), so expected rectangles follow from the shadow
 * size. Other tests cover subclass removal order, the shared DropShadowSettings, GDI object counts
 * over cycles and nine-slice image stretching.
 */
#include "tests/support/leak_cycles.h"
#include "ui/core/drop_shadow.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "graphics/gdi_helpers.h"
#include "graphics/gdiplus_session.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/gui.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/core/common_controls.h"

namespace tovik {
namespace {

using test::TestWindow;

// The property holds the shadow window's handle as its HANDLE value.
HWND ShadowOf(HWND window) { return static_cast<HWND>(GetPropA(window, "Morwa.WndShadow")); }

// The premultiplied pixel (0xAARRGGBB) at (x, y) of a memory DC's bottom-up DIB.
std::uint32_t PixelAt(const MemoryDc& dc, int x, int y) {
  return test::DibView(dc.Dib()).At(x, y);
}

// The shadow of `window` painted into a fresh image of w x h.
MemoryDc Painted(HWND window, int w, int h) {
  // The image is as large as the whole shadow: the window grown by size on each side.
  MemoryDc image = CreateMemoryDc(RECT{0, 0, w, h});
  PaintDropShadow(ShadowOf(window), image.Get(), w, h);
  return image;
}

class DropShadow : public ::testing::Test {
 protected:
  // Every test in the suite paints through GDI+, so it must be running before the first SetUp.
  static void SetUpTestSuite() { ASSERT_TRUE(EnsureGdiplus()); }
  void SetUp() override {
    SetWindowPos(window.handle(), nullptr, 100, 100, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window.handle(), SW_SHOWNOACTIVATE);
  }
  TestWindow window{DefWindowProcA};
};

struct RingCase {
  COLORREF colour;
  int size;
  int maxAlpha;
  std::vector<std::uint32_t> alphas;  // outermost first
};

TEST_F(DropShadow, RingsRiseInAlphaTowardTheWindow) {
  const RingCase cases[] = {
      {0x606060, 5, 50, {10, 20, 30, 40, 50}},
      {0x606060, 6, 20, {3, 6, 9, 12, 15, 18}},
      {0x000000, 6, 60, {10, 20, 30, 40, 50, 60}},  // colour 0 with size 6: black rings
  };
  for (const RingCase& c : cases) {
    ASSERT_EQ(SetDropShadow(window.handle(),
                            {.color = c.colour, .size = c.size, .maxAlpha = c.maxAlpha}),
              1);
    // For size 5 the image is 310 x 210, and ring i is sampled at the middle of each of the four
    // edges.
    const int w = 300 + 2 * c.size, h = 200 + 2 * c.size;
    const MemoryDc image = Painted(window.handle(), w, h);
    for (int i = 0; i < c.size; ++i) {
      SCOPED_TRACE(testing::Message() << "size " << c.size << " ring " << i + 1);
      for (const POINT& at : {POINT{i, h / 2}, POINT{w - 1 - i, h / 2}, POINT{w / 2, i},
                              POINT{w / 2, h - 1 - i}}) {
        const std::uint32_t pixel = PixelAt(image, at.x, at.y);
        EXPECT_NEAR(static_cast<int>(pixel >> 24), static_cast<int>(c.alphas[i]), 1);
        // The blue channel is premultiplied: 0x60 (96) at alpha 10 gives 96 * 10 / 255 = 3.
        const int expected = static_cast<int>((c.colour & 0xFF) * c.alphas[i] / 255);
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), expected, 1);
      }
    }
    // The window's own area is left transparent.
    EXPECT_EQ(PixelAt(image, c.size, h / 2), 0u);
    EXPECT_EQ(PixelAt(image, w / 2, h / 2), 0u);
  }
}

TEST_F(DropShadow, BuiltInImagesForSizesFiveAndTenWithoutColour) {
  const std::pair<int, std::vector<int>> cases[] = {
      {5, {15, 31, 53, 79, 111}},
      {10, {11, 19, 28, 40, 53, 68, 85, 105, 122, 137}},
  };
  for (const auto& [size, band] : cases) {
    // The maximum alpha plays no part for the images.
    ASSERT_EQ(SetDropShadow(window.handle(), {.size = size, .maxAlpha = 255}), 1);
    const int w = 300 + 2 * size, h = 200 + 2 * size;
    const MemoryDc image = Painted(window.handle(), w, h);
    for (int i = 0; i < size; ++i) {
      EXPECT_NEAR(static_cast<int>(PixelAt(image, i, h / 2) >> 24), band[i], 2)
          << size << " " << i;
      EXPECT_NEAR(static_cast<int>(PixelAt(image, w / 2, h - 1 - i) >> 24), band[i], 2)
          << size << " " << i;
    }
    EXPECT_EQ(PixelAt(image, w / 2, h / 2) >> 24, 0u);
  }
}

TEST_F(DropShadow, ShadowWindowIsTheWindowGrownBySize) {
  ASSERT_EQ(SetDropShadow(window.handle(), {.color = 0x606060, .size = 5}), 1);
  HWND shadow = ShadowOf(window.handle());
  ASSERT_TRUE(IsWindow(shadow));
  char name[32] = {};
  GetClassNameA(shadow, name, sizeof name);
  EXPECT_STREQ(name, "Morwa.Shadow");
  EXPECT_EQ(GetWindow(shadow, GW_OWNER), window.handle());
  EXPECT_EQ(GetWindowLongPtrA(shadow, GWL_EXSTYLE) & 0x08080020, 0x08080020);
  RECT r = {};
  GetWindowRect(shadow, &r);
  // 100 - 5 = 95, and the width is 300 + 2 * 5 = 310.
  EXPECT_EQ(r.left, 95);
  EXPECT_EQ(r.top, 95);
  EXPECT_EQ(r.right - r.left, 310);
  EXPECT_EQ(r.bottom - r.top, 210);

  // It follows moves and sizes through the subclass.
  MoveWindow(window.handle(), 40, 50, 200, 100, FALSE);
  GetWindowRect(shadow, &r);
  EXPECT_EQ(r.left, 35);
  EXPECT_EQ(r.top, 45);
  EXPECT_EQ(r.right - r.left, 210);
  EXPECT_EQ(r.bottom - r.top, 110);
}

TEST_F(DropShadow, HiddenWhileTheWindowIsHiddenOrMaximised) {
  ASSERT_EQ(SetDropShadow(window.handle(), {.color = 0x606060, .size = 5}), 1);
  HWND shadow = ShadowOf(window.handle());
  EXPECT_TRUE(IsWindowVisible(shadow));
  ShowWindow(window.handle(), SW_HIDE);
  // The shadow follows hide and show, and is also hidden while the owner is maximised.
  EXPECT_FALSE(IsWindowVisible(shadow));
  ShowWindow(window.handle(), SW_SHOWNOACTIVATE);
  EXPECT_TRUE(IsWindowVisible(shadow));
  ShowWindow(window.handle(), SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(window.handle()));
  EXPECT_FALSE(IsWindowVisible(shadow));
  ShowWindow(window.handle(), SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(shadow));
  RECT owner = {}, r = {};
  GetWindowRect(window.handle(), &owner);
  GetWindowRect(shadow, &r);
  // After the restore the shadow again wraps the owner by 5 on each side.
  EXPECT_EQ(r.left, owner.left - 5);
  EXPECT_EQ(r.right, owner.right + 5);
}

TEST_F(DropShadow, OneSubclassAndRemovalRestoresTheFirstProcedure) {
  const LONG_PTR original = GetWindowLongPtrA(window.handle(), GWLP_WNDPROC);
  // Size 0 removes the shadow, and answers 0 when no shadow was there.
  EXPECT_EQ(SetDropShadow(window.handle(), {.size = 0}), 0);  // nothing to remove
  EXPECT_EQ(GetWindowLongPtrA(window.handle(), GWLP_WNDPROC), original);

  ASSERT_EQ(SetDropShadow(window.handle(), {.color = 0x101010, .size = 4}), 1);
  HWND shadow = ShadowOf(window.handle());
  // A second call reuses the same shadow window and only updates the size property, to 7.
  ASSERT_EQ(SetDropShadow(window.handle(), {.color = 0x202020, .size = 7}), 1);
  EXPECT_EQ(ShadowOf(window.handle()), shadow);  // reused
  EXPECT_EQ(GetPropA(shadow, "Morwa.WndShadow.Size"), reinterpret_cast<HANDLE>(7));
  EXPECT_NE(GetWindowLongPtrA(window.handle(), GWLP_WNDPROC), original);  // subclassed once

  // Removal destroys the shadow window, puts back the original procedure and clears both
  // properties.
  EXPECT_EQ(SetDropShadow(window.handle(), {.size = 0}), 0);
  EXPECT_FALSE(IsWindow(shadow));
  EXPECT_EQ(GetWindowLongPtrA(window.handle(), GWLP_WNDPROC), original);
  EXPECT_EQ(GetPropA(window.handle(), "Morwa.WndShadow"), nullptr);
  EXPECT_EQ(GetPropA(window.handle(), "Morwa.WndShadow.Proc"), nullptr);
}

int g_laterMessages = 0;
// Counts every message it sees and passes it on through the common-controls subclass chain.
LRESULT CALLBACK LaterSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR, DWORD_PTR) {
  ++g_laterMessages;
  return comctl::DefSubclassProc(window, message, wParam, lParam);
}

// Subclasses that follow the same protocol come and go in any order.
TEST_F(DropShadow, RemovalKeepsASubclassInstalledAfterIt) {
  ASSERT_EQ(SetDropShadow(window.handle(), {.color = 0x101010, .size = 4}), 1);
  g_laterMessages = 0;
  ASSERT_TRUE(comctl::SetWindowSubclass(window.handle(), &LaterSubclass, 1, 0));
  // The shadow's subclass sits below LaterSubclass, and removing it must leave LaterSubclass in
  // place.
  EXPECT_EQ(SetDropShadow(window.handle(), {.size = 0}), 0);
  const int before = g_laterMessages;
  SendMessageA(window.handle(), WM_NULL, 0, 0);
  EXPECT_EQ(g_laterMessages, before + 1);
  // Moving the window after removal must not bring the shadow property back.
  SetWindowPos(window.handle(), nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(GetPropA(window.handle(), "Morwa.WndShadow"), nullptr);
  EXPECT_TRUE(comctl::RemoveWindowSubclass(window.handle(), &LaterSubclass, 1));
}

TEST_F(DropShadow, InvalidWindowStillSetsTheSharedValues) {
  DropShadowSettings() = {};
  // The null window is refused, yet maxAlpha and cornerRadius are stored in the shared settings.
  EXPECT_EQ(SetDropShadow(nullptr, {.maxAlpha = 33, .cornerRadius = 9}), 0);
  EXPECT_EQ(DropShadowSettings().maxAlpha, 33);
  EXPECT_EQ(DropShadowSettings().cornerRadius, 9);
  // Default options put back maxAlpha 100 and cornerRadius 4.
  SetDropShadow(nullptr);
  EXPECT_EQ(DropShadowSettings().maxAlpha, 100);
  EXPECT_EQ(DropShadowSettings().cornerRadius, 4);
}

TEST_F(DropShadow, GdiObjectsStayFlatOverResizeShowAndHideCycles) {
  ASSERT_EQ(SetDropShadow(window.handle(), {.color = 0x404040, .size = 8}), 1);
  ASSERT_EQ(SetDropShadow(window.handle(), {.size = 10}), 1);
  const auto cycle = [&](int i) {
    MoveWindow(window.handle(), 50 + i % 7, 60, 200 + i % 13, 150 + i % 5, FALSE);
    ShowWindow(window.handle(), SW_HIDE);
    ShowWindow(window.handle(), SW_SHOWNOACTIVATE);
  };
  // The first cycle is left out of the baseline; later cycles must not raise the count of GDI
  // objects in use.
  cycle(0);  // the first may set up what the process keeps
  const unsigned baseline = test::GdiObjectsInUse();
  for (int i = 1; i <= test::kLeakCycles; ++i) cycle(i);
  EXPECT_LE(test::GdiObjectsInUse(), baseline);
}

TEST(NineSlice, CornersKeepTheirSizeAndEdgesStretch) {
  ASSERT_TRUE(EnsureGdiplus());
  // A 100 x 100 source: one colour per slice of a 20-pixel border.
  auto sliceColour = [](int column, int row) -> ARGB { return 0xFF000000u | (column * 0x50) << 16 | (row * 0x50) << 8; };
  auto sliceOf = [](int v, int size) { return v < 20 ? 0 : v < size - 20 ? 1 : 2; };
  GpBitmap* source = nullptr;
  gdip::GdipCreateBitmapFromScan0(100, 100, 0, PixelFormat32bppARGB, nullptr, &source);
  GdiplusPtr<GpImage> sourceImage(source);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      gdip::GdipBitmapSetPixel(source, x, y, sliceColour(sliceOf(x, 100), sliceOf(y, 100)));
  GpBitmap* target = nullptr;
  gdip::GdipCreateBitmapFromScan0(300, 200, 0, PixelFormat32bppARGB, nullptr, &target);
  GdiplusPtr<GpImage> targetImage(target);
  {
    GdiplusPtr<GpGraphics> g;
    gdip::GdipGetImageGraphicsContext(target, g.Receive());
    gdip::GdipSetInterpolationMode(g.get(), Gdiplus::InterpolationModeNearestNeighbor);
    // Nearest-neighbour sampling with a half-pixel offset keeps slice edges sharp, so boundary
    // pixels compare exactly.
    gdip::GdipSetPixelOffsetMode(g.get(), Gdiplus::PixelOffsetModeHalf);
    DrawNineSliceImage(g.get(), source, 0, 0, 300, 200);
  }
  // Samples sit on both sides of each boundary. With a 20-pixel border, the far corners of the 300
  // x 200 target start at 280 and 180, and sliceOf(150, 300) falls in the stretched middle.
  for (int y : {0, 10, 19, 20, 100, 179, 180, 199}) {
    for (int x : {0, 19, 20, 150, 279, 280, 299}) {
      ARGB pixel = 0;
      gdip::GdipBitmapGetPixel(target, x, y, &pixel);
      EXPECT_EQ(pixel, sliceColour(sliceOf(x, 300), sliceOf(y, 200))) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tovik
