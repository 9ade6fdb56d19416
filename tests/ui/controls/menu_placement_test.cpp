/*
 * Table tests for PlaceMenu and PlaceSubmenu, which take the click point or parent row, the menu
 * size and the screen areas, and answer the menu's top-left corner. The main table fixes the
 * monitor at 1024 x 768 and moves the work area to each side, as a taskbar would. Other tests
 * cover a second monitor, replacing and restoring the screen-area query, and submenus placed
 * beside a row.
 */
#include "ui/controls/menu_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace tovik::test {
namespace {

constexpr RECT kMonitor = {0, 0, 1024, 768};

struct PlaceCase {
  const char* name;
  RECT work;
  POINT point;
  SIZE size;
  POINT expected;
};

class MenuPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(MenuPlacement, KeepsTheMenuInsideTheWorkArea) {
  const PlaceCase& c = GetParam();
  const POINT at = PlaceMenu(c.point, c.size, {.monitor = kMonitor, .work = c.work});
  EXPECT_EQ(at.x, c.expected.x);
  EXPECT_EQ(at.y, c.expected.y);
}

// Each work area leaves a 40 or 60 pixel strip of the 1024 x 768 monitor on one side.
constexpr RECT kBottomBar = {0, 0, 1024, 728};
constexpr RECT kTopBar = {0, 40, 1024, 768};
constexpr RECT kLeftBar = {60, 0, 1024, 768};
constexpr RECT kRightBar = {0, 0, 964, 768};
constexpr SIZE kMenu = {180, 100};

// Worked from the rows: a menu that would pass the right or bottom edge opens left of or above the
// point, so 1000 − 180 = 820. Next to a taskbar edge it also keeps 5 pixels clear, so 727 − 100 =
// 627 becomes 728 − 105 = 623, and 10 beside a top bar becomes 40 + 5 = 45. A menu larger than the
// area starts at the work edge itself, with no gap.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuPlacement,
    ::testing::Values(
        // Taskbar along the bottom.
        PlaceCase{"roomEverywhere", kBottomBar, {100, 100}, kMenu, {100, 100}},
        PlaceCase{"topLeftCorner", kBottomBar, {0, 0}, kMenu, {0, 0}},
        PlaceCase{"nearRightOpensLeft", kBottomBar, {1000, 100}, kMenu, {820, 100}},
        PlaceCase{"nearBottomOpensAbove", kBottomBar, {100, 700}, kMenu, {100, 600}},
        PlaceCase{"bottomRightCorner", kBottomBar, {1023, 727}, kMenu, {843, 623}},
        PlaceCase{"exactFitAtRight", kBottomBar, {844, 100}, kMenu, {844, 100}},
        PlaceCase{"overBottomTaskbar", kBottomBar, {100, 750}, kMenu, {100, 623}},
        PlaceCase{"touchingBottomTaskbar", kBottomBar, {100, 628}, kMenu, {100, 623}},
        // Taskbar along the top.
        PlaceCase{"overTopTaskbar", kTopBar, {100, 10}, kMenu, {100, 45}},
        PlaceCase{"topBarTopLeftCorner", kTopBar, {0, 40}, kMenu, {0, 45}},
        PlaceCase{"topBarNearBottom", kTopBar, {100, 760}, kMenu, {100, 660}},
        PlaceCase{"topBarBottomRight", kTopBar, {1023, 767}, kMenu, {843, 667}},
        // Taskbar along the left.
        PlaceCase{"overLeftTaskbar", kLeftBar, {10, 100}, kMenu, {65, 100}},
        PlaceCase{"leftBarNearRight", kLeftBar, {1000, 700}, kMenu, {820, 600}},
        PlaceCase{"leftBarTopLeft", kLeftBar, {60, 0}, kMenu, {65, 0}},
        // Taskbar along the right.
        PlaceCase{"overRightTaskbar", kRightBar, {1000, 100}, kMenu, {779, 100}},
        PlaceCase{"rightBarNearItsEdge", kRightBar, {950, 100}, kMenu, {770, 100}},
        PlaceCase{"rightBarBottomRight", kRightBar, {963, 767}, kMenu, {779, 667}},
        // Menus larger than the area start at its top or left edge.
        PlaceCase{"tallerThanArea", kBottomBar, {100, 300}, {180, 900}, {100, 0}},
        PlaceCase{"widerThanArea", kBottomBar, {500, 100}, {1100, 100}, {0, 100}},
        PlaceCase{"tallerWithTopBar", kTopBar, {100, 300}, {180, 900}, {100, 40}},
        PlaceCase{"widerWithLeftBar", kLeftBar, {500, 100}, {1100, 100}, {60, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// Work area 1024..2048 by 0..728: 2040 + 180 passes 2048, so x = 1860, and 720 + 100 passes 728,
// so y = 620, which is still inside 728 − 105.
TEST(MenuPlacementMonitor, SecondMonitorUsesItsOwnArea) {
  const ScreenAreas right = {.monitor = {1024, 0, 2048, 768}, .work = {1024, 0, 2048, 728}};
  const POINT at = PlaceMenu({2040, 720}, kMenu, right);
  EXPECT_EQ(at.x, 1860);
  EXPECT_EQ(at.y, 620);
  const POINT left = PlaceMenu({1030, 10}, kMenu, right);
  EXPECT_EQ(left.x, 1030);
  EXPECT_EQ(left.y, 10);
}

ScreenAreas FixedAreas(POINT) { return {.monitor = {5, 6, 7, 8}, .work = {1, 2, 3, 4}}; }

TEST(MenuPlacementMonitor, QueryCanBeReplacedAndRestored) {
  // SetScreenAreaQuery answers the query it replaced, so the test can put it back.
  const ScreenAreaQuery previous = SetScreenAreaQuery(&FixedAreas);
  EXPECT_EQ(ScreenAreasAt({0, 0}).work.right, 3);
  SetScreenAreaQuery(previous);
  // With the real query restored, the point (10, 10) on the primary monitor gets the same work
  // area that SystemParametersInfoA reports.
  const ScreenAreas system = ScreenAreasAt({10, 10});
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(system.work.right, work.right);
  EXPECT_EQ(system.work.bottom, work.bottom);
}

struct SubCase {
  const char* name;
  RECT parent;
  RECT row;
  int border;
  POINT expected;
};

class SubmenuPlacement : public ::testing::TestWithParam<SubCase> {};

TEST_P(SubmenuPlacement, BesideTheRow) {
  const SubCase& c = GetParam();
  const POINT at = PlaceSubmenu(
      {.parent = c.parent, .row = c.row, .border = c.border, .size = {150, 80},
       .work = kBottomBar});
  EXPECT_EQ(at.x, c.expected.x);
  EXPECT_EQ(at.y, c.expected.y);
}

// Worked: the right row gives x = 280 − 2 − 1 = 277 and y = 100 + 30 − 1 = 129. For the left row,
// the right edge is 900 + 1 = 901, so x = 901 − 150 = 751. Above, the bottom is 650 + 58 + 1 =
// 709, so y = 709 − 80 = 629.
INSTANTIATE_TEST_SUITE_P(
    Table, SubmenuPlacement,
    ::testing::Values(
        // Room at the right: x = parent right - 2b - 1, top = row top - b.
        SubCase{"right", {100, 100, 280, 200}, {2, 30, 176, 58}, 1, {277, 129}},
        SubCase{"rightBorder3", {100, 100, 280, 200}, {4, 30, 174, 58}, 3, {273, 127}},
        // No room: the right edge at parent left + 2b - 1.
        SubCase{"left", {900, 100, 1080, 200}, {2, 30, 176, 58}, 1, {751, 129}},
        // No room below: the bottom at the row's bottom + b.
        SubCase{"above", {100, 650, 280, 728}, {2, 30, 176, 58}, 1, {277, 629}},
        SubCase{"leftAndAbove", {900, 650, 1080, 728}, {2, 30, 176, 58}, 1, {751, 629}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovik::test
