// Where popup menus and their sub-menus open on screen.
//
// A menu opens with its top-left corner at the point when it fits, else to the left of or above
// the point, and is then kept inside the work area of the monitor that holds the point,
// whichever edge the taskbar is on. Along the taskbar's edge it keeps 5 pixels clear of the
// taskbar. A menu wider or taller than the area starts at the area's left or top edge.
#pragma once

#include <windows.h>

namespace tovik {

struct ScreenAreas {
  RECT monitor{};
  RECT work{};  // the monitor less the taskbar
};
using ScreenAreaQuery = ScreenAreas (*)(POINT point);

// The monitor and work area that hold the point (the nearest monitor when none does).
ScreenAreas ScreenAreasAt(POINT point);
// Replaces the query ScreenAreasAt answers with (tests); nullptr restores the system's.
// Returns the previous one.
ScreenAreaQuery SetScreenAreaQuery(ScreenAreaQuery query);

// Top-left corner of a menu of `size` opened at `point`.
POINT PlaceMenu(POINT point, SIZE size, const ScreenAreas& areas);

struct SubmenuPlacement {
  RECT parent{};     // the parent menu's screen rectangle
  RECT row{};        // the row in the parent's client coordinates
  int border = 1;    // the parent's border width
  SIZE size{};       // the sub-menu's size
  RECT work{};
};
// Top-left corner of a sub-menu: beside the row on the right, else on the left; its top at the
// row's top less the border, else its bottom at the row's bottom plus the border.
POINT PlaceSubmenu(const SubmenuPlacement& p);

// The display height less the taskbar's top edge: the taskbar's height when it lies along the
// bottom.
int ScreenEdgeInfo();

}  // namespace tovik
