#include "ui/window/window_placement.h"

#include <gtest/gtest.h>

#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

TEST(WindowPlacementTest, CentredWhenItFitsElseTheTopRightCornerStaysOnTheWorkArea) {
  const struct {
    const char* name;
    RECT area;
    int width, height;
    POINT expected;
  } cases[] = {
      {"fits", {0, 0, 1280, 800}, 900, 600, {190, 100}},
      {"fits, odd difference truncated", {0, 0, 1280, 800}, 901, 601, {189, 99}},
      {"exactly as wide", {0, 0, 900, 600}, 900, 600, {0, 0}},
      {"work area beside a taskbar on the left", {60, 0, 1340, 800}, 900, 600, {250, 100}},
      {"800 x 600 screen", {0, 0, 800, 600}, 900, 600, {-100, 0}},
      {"800 x 560 work area below a taskbar", {0, 40, 800, 600}, 900, 600, {-100, 40}},
      {"narrow, work area not at 0", {100, 0, 900, 600}, 900, 400, {0, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const POINT at = PlaceOnWorkArea(c.area, c.width, c.height);
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
    // The top-right corner, where the caption buttons are, is on the work area.
    EXPECT_LE(at.x + c.width, c.area.right);
    EXPECT_GT(at.x + c.width, c.area.left);
    EXPECT_GE(at.y, c.area.top);
  }
}

// A host window wider than the screen, created without a position: its right edge is the work
// area's, not half of the overhang beyond each side.
TEST(WindowPlacementTest, AHostWindowWiderThanTheWorkAreaIsCreatedWithItsRightEdgeOnIt) {
  WindowRegistry::Instance().Clear();
  InitUiLibrary();
  const RECT area = CurrentWorkArea();
  const int width = area.right - area.left + 120;
  HostWindow wide;
  const HWND window = wide.Create({.width = width, .height = 200, .layered = 0});
  ASSERT_NE(window, nullptr);
  RECT rect = {};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right, area.right);
  EXPECT_EQ(rect.left, area.right - width);
  EXPECT_EQ(rect.top, area.top + (area.bottom - area.top - 200) / 2);
  DestroyWindow(window);
  WindowRegistry::Instance().Clear();
}

}  // namespace
}  // namespace tovik
