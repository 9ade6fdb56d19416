/*
 * Tests the shadow window that CreateShadowWindow attaches to an owner window. The suite registers
 * the shadow's window class once, and each test places a 300 by 200 owner at (100,100). The tests
 * then drive CreateShadowWindow, SyncShadowWindow and ComposeShadowImage and check the shadow's
 * class, styles, placement, visibility, composed alpha and GDI object count. The painter must be
 * given an image skin first, or no shadow is made. The shadow handle is read back through a
 * property on the owner.
 */
#include "tests/support/leak_cycles.h"
#include "ui/core/host_shadow_window.h"

#include <gtest/gtest.h>

#include "graphics/gdiplus_session.h"
#include "graphics/image_encoding.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/gui.h"
#include "tests/support/ui/dib_pixels.h"

namespace tovik {
namespace {

using test::TestWindow;

// Reads the shadow handle stored as a property on the owner; a null result means no shadow is
// attached.
HWND ShadowOf(HWND owner) { return static_cast<HWND>(GetPropA(owner, "Yyck_yyWxck")); }

std::uint32_t AlphaAt(const MemoryDc& dc, int x, int y) {
  // Reads one pixel's alpha from the memory DC's DIB, so tests can tell covered shadow pixels from
  // cut-out ones.
  return test::DibView(dc.Dib()).Alpha(x, y);
}

// Builds a 40 by 40 opaque mid-grey ARGB bitmap pixel by pixel and encodes it, giving SetImageMode
// a skin whose every pixel has full alpha.
Bytes GreyPng() {
  GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(40, 40, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  // GdiplusPtr takes the bitmap so it is released when the function returns.
  GdiplusPtr<GpImage> image(bitmap);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) gdip::GdipBitmapSetPixel(bitmap, x, y, 0xFF808080);
  return SaveImageToBytes(image.get());
}

class HostShadow : public ::testing::Test {
 protected:
  // Runs once for the suite. GDI+ must be up before images are encoded, and the class is
  // registered only when missing, because registering an existing class fails.
  static void SetUpTestSuite() {
    ASSERT_TRUE(EnsureGdiplus());
    WNDCLASSEXA info = {};
    info.cbSize = sizeof info;
    if (!GetClassInfoExA(GetModuleHandleA(nullptr), "FCckyy", &info)) {
      info.lpfnWndProc = &ShadowWindowProc;
      info.hInstance = GetModuleHandleA(nullptr);
      info.lpszClassName = "FCckyy";
      ASSERT_TRUE(RegisterClassExA(&info));
    }
  }
  void SetUp() override {
    // Every test starts from the same owner rectangle, which the placement and pixel arithmetic
    // below depends on; SW_SHOWNOACTIVATE shows it without taking focus.
    MoveWindow(owner.handle(), 100, 100, 300, 200, FALSE);
    ShowWindow(owner.handle(), SW_SHOWNOACTIVATE);
  }
  // Sets an image skin with a 10 pixel border, the given corner radius and 5 pixel margins;
  // SetImageMode returns 1 on success.
  void SetSkin(int radius) {
    ASSERT_EQ(skin.SetImageMode(GreyPng(), {.borderWidth = 10, .radius = static_cast<REAL>(radius),
                                            .margins = {5, 5, 5, 5}}),
              1);
  }
  TestWindow owner{DefWindowProcA, WS_POPUP, 300, 200};
  SkinPainter skin;
};

TEST_F(HostShadow, NothingForAPainterThatIsNotSet) {
  // No image has been set on the painter, so creation returns null and leaves no property on the
  // owner.
  EXPECT_EQ(CreateShadowWindow(owner.handle(), &skin, 1), nullptr);
  EXPECT_EQ(ShadowOf(owner.handle()), nullptr);
}

TEST_F(HostShadow, FollowsItsOwnerGrownByTheBorderWidth) {
  SetSkin(0);
  HWND shadow = CreateShadowWindow(owner.handle(), &skin, 0);
  ASSERT_TRUE(IsWindow(shadow));
  EXPECT_EQ(CreateShadowWindow(owner.handle(), &skin, 0), shadow);  // refreshed, not remade
  char name[16] = {};
  GetClassNameA(shadow, name, sizeof name);
  EXPECT_STREQ(name, "FCckyy");
  EXPECT_EQ(GetWindow(shadow, GW_OWNER), owner.handle());
  // The value is used as a mask: every one of its bits must be set in the shadow's extended style.
  EXPECT_EQ(GetWindowLongPtrA(shadow, GWL_EXSTYLE) & 0x000800A0, 0x000800A0);
  EXPECT_FALSE(IsWindowVisible(shadow));

  SyncShadowWindow(owner.handle());
  RECT r = {};
  GetWindowRect(shadow, &r);
  // The shadow is the owner grown by the 10 pixel border on each side: 100 - 10 = 90 for left and
  // top, 300 + 2*10 = 320 wide, 200 + 2*10 = 220 high.
  EXPECT_EQ(r.left, 90);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.right - r.left, 320);
  EXPECT_EQ(r.bottom - r.top, 220);
  // The resize set the painter's normal target to the owner's size.
  const RectF target = skin.StateTarget(0);
  EXPECT_EQ(target.Width, 300);
  EXPECT_EQ(target.Height, 200);

  // With the owner visible, this sync shows the shadow; once the owner is hidden, the same call
  // hides it again.
  SyncShadowWindow(owner.handle(), 0);
  EXPECT_TRUE(IsWindowVisible(shadow));
  ShowWindow(owner.handle(), SW_HIDE);
  SyncShadowWindow(owner.handle(), 0);
  EXPECT_FALSE(IsWindowVisible(shadow));
}

TEST_F(HostShadow, ImageCutsOutTheOwnersClientArea) {
  for (int radius : {0, 12}) {
    SetSkin(radius);
    HWND shadow = CreateShadowWindow(owner.handle(), &skin, 1);
    SyncShadowWindow(owner.handle());
    const MemoryDc image = ComposeShadowImage(shadow);
    ASSERT_TRUE(image) << radius;
    // Coordinates are in the shadow's own space, where the owner spans 10 to 310 across and 10 to
    // 210 down. x 3 and 8 lie in the border, and y 214 lies below the owner's bottom edge at 210.
    EXPECT_GT(AlphaAt(image, 3, 110), 200u) << radius;   // the margin around the window
    EXPECT_GT(AlphaAt(image, 8, 110), 200u) << radius;
    EXPECT_GT(AlphaAt(image, 160, 214), 200u) << radius;
    EXPECT_EQ(AlphaAt(image, 11, 110), 0u) << radius;     // inside the owner's client area
    EXPECT_EQ(AlphaAt(image, 160, 110), 0u) << radius;
    EXPECT_EQ(AlphaAt(image, 300, 200), 0u) << radius;
    // The cut-out's corner is square at radius 0 and rounded at 12.
    if (radius == 0) {
      // (10,10) is the owner's top-left corner pixel: a square cut-out clears it, while a 12 pixel
      // rounded corner leaves it covered.
      EXPECT_EQ(AlphaAt(image, 10, 10), 0u);
    } else {
      EXPECT_GT(AlphaAt(image, 10, 10), 200u);
    }
  }
}

TEST_F(HostShadow, GdiObjectsStayFlatOverResizeShowAndHideCycles) {
  SetSkin(6);
  CreateShadowWindow(owner.handle(), &skin, 1);
  SyncShadowWindow(owner.handle());
  // The baseline is taken after one create and sync, so objects those allocate are not counted as
  // growth.
  const unsigned baseline = test::GdiObjectsInUse();
  for (int i = 0; i < test::kLeakCycles; ++i) {
    // Position and size change every cycle, so each sync has to rebuild the shadow at a new size.
    MoveWindow(owner.handle(), 50 + i % 7, 60, 200 + i % 13, 150 + i % 5, FALSE);
    SyncShadowWindow(owner.handle());
    ShowWindow(owner.handle(), SW_HIDE);
    SyncShadowWindow(owner.handle(), 0);
    ShowWindow(owner.handle(), SW_SHOWNOACTIVATE);
    SyncShadowWindow(owner.handle(), 1);
  }
  // Any object that one of the cycles leaves behind would push the count above the baseline.
  EXPECT_LE(test::GdiObjectsInUse(), baseline);
}

}  // namespace
}  // namespace tovik
