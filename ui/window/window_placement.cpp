/*
 * Computes a top-left point for a window of a given size on a work area, and reads the current
 * work area to pass in.
 */
#include "ui/window/window_placement.h"

namespace tovik {

POINT PlaceOnWorkArea(const RECT& area, int width, int height) {
  const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  // When too wide, the right edge sits on area.right: an area of 0 to 800 and width 1000 give x of
  // -200.
  const int x = width <= areaWidth ? area.left + (areaWidth - width) / 2 : area.right - width;
  const int y = height <= areaHeight ? area.top + (areaHeight - height) / 2 : area.top;
  return {x, y};
}

RECT CurrentWorkArea() {
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace tovik
