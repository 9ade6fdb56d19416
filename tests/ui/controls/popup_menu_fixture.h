// A popup menu test: the library started, menus placed in a work area far off the screen (no
// real pointer ever reaches them, so only the messages a test sends move them) and never made
// the foreground window.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gui.h"
#include "ui/controls/menu_placement.h"
#include "ui/controls/popup_menu.h"
#include "ui/core/control_message.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"

namespace tovik::test {

// A 1280 x 1024 monitor at (20000, 20000) with a 40-pixel taskbar along its bottom.
inline ScreenAreas FarAreas(POINT) {
  return {.monitor = {20000, 20000, 21280, 21024}, .work = {20000, 20000, 21280, 20984}};
}

// Clicks and closes the handlers below saw.
struct MenuCall {
  HWND menu;
  INT_PTR index;
};
inline std::vector<MenuCall>& MenuClicks() {
  static std::vector<MenuCall> calls;
  return calls;
}
inline void CALLBACK RecordClick(HWND menu, INT_PTR index) {
  MenuClicks().push_back({menu, index});
}

class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
    previousQuery_ = SetScreenAreaQuery(&FarAreas);
    LibraryGlobals().popupMenuOpen = 0;
    MenuClicks().clear();
  }
  void TearDown() override {
    SetScreenAreaQuery(previousQuery_);
    WindowRegistry::Instance().Clear();
  }

  static void Open(PopupMenu& menu, int x = 20100, int y = 20100) {
    menu.PopupAt({.x = x, .y = y, .closeOnLeave = 0, .activate = false});
  }
  static LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(window, message, wParam, lParam);
  }
  // The middle of a row, as a mouse message's lParam.
  static LPARAM RowPoint(const PopupMenu& menu, int index, int x = 100) {
    const RECT r = menu.ItemRect(index);
    return MAKELPARAM(x, (r.top + r.bottom) / 2);
  }
  static void Hover(PopupMenu& menu, int index) {
    // The real pointer is elsewhere: tracking it would post an immediate leave.
    menu.hoverReceived = 1;
    Send(menu.WindowHandle(), WM_MOUSEMOVE, 0, RowPoint(menu, index));
  }
  static void Click(PopupMenu& menu, int index) {
    Hover(menu, index);
    Send(menu.WindowHandle(), WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(menu, index));
    Send(menu.WindowHandle(), WM_LBUTTONUP, 0, RowPoint(menu, index));
  }
  static bool Visible(const PopupMenu& menu) {
    return menu.WindowHandle() && IsWindowVisible(menu.WindowHandle());
  }
  static HWND Make(PopupMenu& menu, std::vector<PopupMenuItemOptions> rows,
                   PopupMenuCreateOptions options = {}) {
    const HWND window = menu.Create(options);
    for (const PopupMenuItemOptions& row : rows) menu.AddItem(row);
    return window;
  }

 private:
  ScreenAreaQuery previousQuery_ = nullptr;
};

}  // namespace tovik::test
