#include "ui/controls/menu_placement.h"

#include <shellapi.h>

#include <algorithm>
#include <utility>

namespace tovik {
namespace {

constexpr int kTaskbarGap = 5;

ScreenAreas SystemAreas(POINT point) {
  ScreenAreas areas;
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) {
    areas.monitor = info.rcMonitor;
    areas.work = info.rcWork;
  } else {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &areas.work, 0);
    areas.monitor = areas.work;
  }
  return areas;
}

ScreenAreaQuery& CurrentQuery() {
  static ScreenAreaQuery query = nullptr;
  return query;
}

// One axis: opens after the point when it fits, else before it; then kept within [low, high]
// less the taskbar gaps at either end; a menu longer than the room starts at `low`.
int PlaceOnAxis(int point, int length, int low, int high, int gapLow, int gapHigh) {
  int start = high - point - length >= 0 ? point : point - length;
  const int first = low + gapLow;
  const int last = high - gapHigh - length;
  if (last < first) return length > high - low ? low : std::clamp(start, low, high - length);
  return std::clamp(start, first, last);
}

}  // namespace

ScreenAreas ScreenAreasAt(POINT point) {
  const ScreenAreaQuery query = CurrentQuery();
  return query ? query(point) : SystemAreas(point);
}

ScreenAreaQuery SetScreenAreaQuery(ScreenAreaQuery query) {
  return std::exchange(CurrentQuery(), query);
}

POINT PlaceMenu(POINT point, SIZE size, const ScreenAreas& areas) {
  const RECT& w = areas.work;
  const RECT& m = areas.monitor;
  // The taskbar is on the edges where the work area stops short of the monitor.
  const int gapLeft = w.left > m.left ? kTaskbarGap : 0;
  const int gapRight = w.right < m.right ? kTaskbarGap : 0;
  const int gapTop = w.top > m.top ? kTaskbarGap : 0;
  const int gapBottom = w.bottom < m.bottom ? kTaskbarGap : 0;
  return {PlaceOnAxis(point.x, size.cx, w.left, w.right, gapLeft, gapRight),
          PlaceOnAxis(point.y, size.cy, w.top, w.bottom, gapTop, gapBottom)};
}

POINT PlaceSubmenu(const SubmenuPlacement& p) {
  const int b = p.border;
  POINT at;
  if (p.size.cx - (p.work.right - p.parent.right) > 0) {
    at.x = p.parent.left + p.row.left - p.size.cx + b - 2;
  } else {
    at.x = p.parent.left + p.row.right - b + 2;
  }
  at.y = p.parent.top + p.row.top - b;
  if (p.size.cy - (p.work.bottom - at.y) > 0) at.y = p.parent.top + p.row.bottom - p.size.cy + b;
  at.x = std::max(at.x, p.work.left);
  at.y = std::max(at.y, p.work.top);
  return at;
}

int ScreenEdgeInfo() {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  APPBARDATA bar = {};
  bar.cbSize = sizeof bar;
  SHAppBarMessage(ABM_GETTASKBARPOS, &bar);
  return static_cast<int>(mode.dmPelsHeight) - bar.rc.top;
}

}  // namespace tovik
