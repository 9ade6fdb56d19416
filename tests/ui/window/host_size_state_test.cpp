// Maximise, minimise and restore: the library's flags beside the window manager's state, the
// border a layered skinned window wears while maximised, and the size limits.
#include <gtest/gtest.h>

#include "tests/ui/window/compose_fixture.h"
#include "ui/core/window_property.h"

namespace tovik {
namespace {

class HostSizeStateTest : public test::ComposeFixture {
 protected:
  static SkinPainter FrameSkin(int borderWidth) {
    SkinPainter skin;
    skin.SetColorMode(0xFF336699, {.borderWidth = borderWidth, .radius = 4});
    return skin;
  }
  HostWindow& SkinnedHost(int layered, int outlined, int singleOutline) {
    return MakeHost(
        {.left = 20,
         .top = 20,
         .width = 240,
         .height = 160,
         .visible = 1,
         .look = {.outlined = outlined, .singleOutline = singleOutline, .skin = FrameSkin(7)},
         .layered = layered,
         .showCaption = 0,
         .style = WS_POPUP});
  }
};

TEST_F(HostSizeStateTest, LayeredSkinnedWindowWearsTheMaximisedBorderUntilRestored) {
  struct Case {
    const char* name;
    int layered, outlined, singleOutline;
    int maximisedWidth, maximisedProperty;  // -1: the normal values stay
  };
  const Case cases[] = {
      {"three-line outline", 1, 1, 0, 3, 3},
      {"single outline", 1, 1, 1, 2, 2},
      {"no outline", 1, 0, 0, 0, 0},
      {"plain window keeps its border", 0, 1, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostWindow& host = SkinnedHost(c.layered, c.outlined, c.singleOutline);
    const HWND window = host.State().binding.hwnd;
    const std::int32_t normalWidth = host.State().frame.borderWidth;
    const INT_PTR normalProperty = Property(window, "CK_bkdkd");
    if (c.layered && c.outlined && !c.singleOutline) {
      // A layered window's border lies inside its skin's; the outline takes one more pixel.
      ASSERT_EQ(normalWidth, 6);
      ASSERT_EQ(normalProperty, 5);
    }

    host.Maximize();
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_EQ(host.IsMaximized(), 1);
    EXPECT_EQ(host.State().frame.borderWidth,
              c.maximisedWidth < 0 ? normalWidth : c.maximisedWidth);
    EXPECT_EQ(Property(window, "CK_bkdkd"),
              c.maximisedProperty < 0 ? normalProperty : c.maximisedProperty);

    // A second Maximize keeps the normal values for the restore.
    host.Maximize();
    if (c.maximisedWidth >= 0) {
      EXPECT_EQ(host.State().frame.savedBorderWidth, normalWidth);
      EXPECT_EQ(host.State().frame.savedBorderProperty, normalProperty);
    }
    host.Restore();
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_EQ(host.IsMaximized(), 0);
    EXPECT_EQ(host.State().frame.borderWidth, normalWidth);
    EXPECT_EQ(Property(window, "CK_bkdkd"), normalProperty);
  }
}

TEST_F(HostSizeStateTest, RestoreWithoutMaximiseEndsWithTheNormalBorder) {
  HostWindow& host = SkinnedHost(1, 1, 0);
  const HWND window = host.State().binding.hwnd;
  host.Restore();
  EXPECT_EQ(host.State().frame.borderWidth, 6);
  EXPECT_EQ(Property(window, "CK_bkdkd"), 5);
  // Maximised by the system (taskbar, system menu): the library swapped no border either.
  SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(host.IsMaximized(), 1);
  host.Restore();
  EXPECT_FALSE(IsZoomed(window));
  EXPECT_EQ(host.State().frame.borderWidth, 6);
  EXPECT_EQ(Property(window, "CK_bkdkd"), 5);
}

TEST_F(HostSizeStateTest, MinimisedFromMaximisedComesBackMaximised) {
  HostWindow& host = MakeHost({.left = 20, .top = 20, .width = 240, .height = 160,
                               .layered = 0, .showCaption = 0, .style = WS_POPUP});
  const HWND window = host.State().binding.hwnd;
  host.Maximize();
  host.Minimize();
  EXPECT_TRUE(IsIconic(window));
  EXPECT_EQ(host.IsMinimized(), 1);
  EXPECT_EQ(host.IsMaximized(), 0);
  // Opened again from the taskbar: the system's own restore command.
  SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsZoomed(window));
  EXPECT_EQ(host.IsMaximized(), 1);
  EXPECT_EQ(host.IsMinimized(), 0);

  // Restore on a minimised window clears both flags.
  host.Minimize();
  host.Restore();
  EXPECT_EQ(host.IsMaximized(), 0);
  EXPECT_EQ(host.IsMinimized(), 0);
}

TEST_F(HostSizeStateTest, SizeLimitsSwitchOnAndTakeTheWorkAreaForMissingMaxima) {
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  HostWindow& host = MakeHost(Plain(240, 160, 0));
  const HWND window = host.State().binding.hwnd;
  HostSizeState& size = host.State().size;
  size.minHeight = 44;
  host.SetSizeLimits({.minWidth = 180});
  EXPECT_EQ(size.sizeLimitsOn, 1);
  EXPECT_EQ(size.minWidth, 180);
  EXPECT_EQ(size.minHeight, 44);  // not given: kept
  EXPECT_EQ(size.maxWidth, area.right - area.left);
  EXPECT_EQ(size.maxHeight, area.bottom - area.top);

  MINMAXINFO info = {};
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 180);
  EXPECT_EQ(info.ptMaxTrackSize.y, area.bottom - area.top);

  host.SetSizeLimits({.maxWidth = 500, .maxHeight = 400, .on = 0});
  EXPECT_EQ(size.sizeLimitsOn, 0);
  EXPECT_EQ(size.maxWidth, 500);
  MINMAXINFO untouched = {};
  untouched.ptMinTrackSize = {1, 2};
  info = untouched;
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 1);  // switched off: the system's defaults stay
}

}  // namespace
}  // namespace tovik
