// A popup menu on screen: placing, showing and hiding it with its chain, and its messages.
#include <utility>

#include "graphics/canvas.h"
#include "ui/controls/class_cursor.h"
#include "ui/controls/menu_placement.h"
#include "ui/core/message_wait.h"
#include "ui/controls/popup_menu.h"
#include "ui/core/control_message.h"
#include "ui/core/event_handlers.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_property.h"

namespace tovik {
namespace {

// kSetCloseOnLeave is sent by ShowSubmenu so that a sub-menu takes on its parent's closeOnLeave.
// WindowProc handles it before its switch.
constexpr UINT kSetCloseOnLeave = ToMessage(ControlMessage::MenuSetCloseOnLeave);
constexpr UINT kSetStandardCursor = ToMessage(ControlMessage::SetStandardCursor);
// A chain deeper than this is a loop of "Cd_Fckjb" properties, not a menu.
constexpr int kMaxChain = 64;

// A sub-menu keeps its parent menu's handle in a window property. A zero property ends the walks
// in HideChain and OnHidden.
HWND ParentMenu(HWND menu) {
  return reinterpret_cast<HWND>(Property(menu, kMenuParentProperty));
}

// A sub-menu counts as shown only when its handle is nonzero, still names a window, and that
// window is visible.
bool SubmenuShown(const PopupMenuItem& item) {
  return item.submenuWindow && IsWindow(item.submenuWindow) &&
         IsWindowVisible(item.submenuWindow);
}

}  // namespace

// PopupAt clears closed so that HideChain can run again, raises the window to topmost, places it
// with PlaceMenu for its current size, and shows it without activating it.
void PopupMenu::PopupAt(const PopupAtOptions& options) {
  if (!window) return;
  closed = 0;
  POINT mouse = {};
  GetCursorPos(&mouse);
  // A missing x or y falls back to the cursor's coordinate on its own axis, so either one can be
  // overridden alone.
  const POINT point = {options.x.value_or(mouse.x), options.y.value_or(mouse.y)};
  if (options.closeOnLeave) closeOnLeave = *options.closeOnLeave;
  RECT menu = {};
  GetWindowRect(window, &menu);
  BringWindowToTop(window);
  if (options.activate) SetForegroundWindow(window);
  // The first call makes the window topmost without moving it. The second moves it with HWND_TOP.
  // yOffset is added only after PlaceMenu has chosen the point.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const POINT at = PlaceMenu(point, {menu.right - menu.left, menu.bottom - menu.top},
                             ScreenAreasAt(point));
  SetWindowPos(window, HWND_TOP, at.x, at.y + options.yOffset, 0, 0,
               SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOWNA);
}

void PopupMenu::ShowSubmenu(int index) {
  if (!InRange(index) || !window) return;
  const HWND sub = Row(index).submenuWindow;
  if (!sub || !IsWindow(sub)) return;
  RECT parent = {}, subRect = {};
  GetWindowRect(window, &parent);
  GetWindowRect(sub, &subRect);
  const RECT& row = Row(index).rect;
  // The row rectangle is in client coordinates, so the parent's window origin is added to get a
  // screen point. A parent at (300,200) with row right 180 and top 40 gives (480,240), and that
  // point picks the work area.
  const POINT rowPoint = {parent.left + row.right, parent.top + row.top};
  const POINT at = PlaceSubmenu({.parent = parent,
                                 .row = row,
                                 .border = borderWidth,
                                 .size = {subRect.right - subRect.left, subRect.bottom - subRect.top},
                                 .work = ScreenAreasAt(rowPoint).work});
  SetWindowPos(sub, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(sub, SW_SHOWNA);
  // SendMessageA returns only after the sub-menu has stored the flag.
  SendMessageA(sub, kSetCloseOnLeave, static_cast<WPARAM>(closeOnLeave), 0);
}

// closed guards against a second run. A close handler may keep the menu open by returning 1.
// Otherwise this window is hidden, then each parent up the property chain, for at most kMaxChain
// steps.
void PopupMenu::HideChain(bool skipCloseHandler) {
  if (closed == 1 || !window) return;
  closed = 1;
  const HWND hwnd = window;
  if (closeHandler && !skipCloseHandler) {
    // The copied pointer keeps the life counter readable even if pumping messages or running the
    // handler tears the menu down. StillHere is therefore checked after each of them.
    const std::shared_ptr<int> alive = life;
    // Queued moves and leaves still reach the menu, which is already marked closed.
    SleepPumpingMessages(100);
    if (!StillHere(alive, hwnd) || !closeHandler) return;
    // When the handler returns 1, the menu stays visible but closed remains 1. Further HideChain
    // calls then do nothing until OnShown or PopupAt clears it.
    if (closeHandler(hwnd) == 1) return;
    if (!StillHere(alive, hwnd)) return;
  }
  hovered = 0;
  ShowWindow(hwnd, SW_HIDE);
  HWND p = ParentMenu(hwnd);
  for (int depth = 0; p && depth < kMaxChain; ++depth) {
    ShowWindow(p, SW_HIDE);
    p = ParentMenu(p);
  }
}

void PopupMenu::CloseUnlessSubmenuHot() {
  if (InRange(hotItem) && Row(hotItem).submenuWindow) return;
  HideChain();
}

// All three tests are needed after anything that can pump messages or run user code: the life flag
// is still 1, this object is still bound to the same window, and that window still exists.
bool PopupMenu::StillHere(const std::shared_ptr<int>& alive, HWND hwnd) const {
  return *alive == 1 && window == hwnd && IsWindow(hwnd);
}

// OnHidden released the buffer, so showing the menu always repaints it fully before marking it
// open.
void PopupMenu::OnShown() {
  shownNow = true;
  pressedItem = 0;  // a press made before the menu showed is not one of its rows
  Draw();
  closed = 0;
  LibraryGlobals().popupMenuOpen = 1;
}

void PopupMenu::OnHidden(HWND hwnd) {
  shownNow = false;
  HideSubmenus();
  buffer.Reset();
  closed = 1;
  const HWND parent = ParentMenu(hwnd);
  // The global open flag is cleared only when no visible parent menu remains. Hiding a sub-menu
  // while its parent stays up leaves the flag set.
  if (!(parent && IsWindowVisible(parent))) LibraryGlobals().popupMenuOpen = 0;
}

void PopupMenu::HideSubmenus() {
  for (const PopupMenuItem& item : items) {
    if (SubmenuShown(item)) ShowWindow(item.submenuWindow, SW_HIDE);
  }
}

void PopupMenu::RedrawRow(int index) {
  // An index below 1 names no row, as when the pointer is over none.
  if (index < 1) return;
  Canvas canvas;
  DrawItem(index, canvas, 0);
}

void PopupMenu::OnMouseMove(int x, int y) {
  // Tracking is requested on each move until the first WM_MOUSEHOVER arrives. A leave clears
  // hoverReceived, so the next entry requests it again. The 1 ms hover time makes the hover
  // message follow almost at once.
  if (hoverReceived == 0) {
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof track;
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = window;
    track.dwHoverTime = 1;
    TrackMouseEvent(&track);
  }
  FollowPointer(x, y);
}

void PopupMenu::FollowPointer(int x, int y) {
  hotItem = ItemAt(x, y);
  // Nothing is redrawn while the pointer stays on the same row. On a change, the old row is
  // redrawn plain and its sub-menu hidden unless ItemAtY still reports that row, and the new row
  // is redrawn hot and its sub-menu opened.
  if (hotItem == lastHotItem) return;
  if (lastHotItem > 0 && InRange(lastHotItem)) {
    RedrawRow(lastHotItem);
    const HWND sub = Row(lastHotItem).submenuWindow;
    if (sub && ItemAtY(x, y) != lastHotItem) ShowWindow(sub, SW_HIDE);
  }
  if (hotItem > 0) {
    RedrawRow(hotItem);
    ShowSubmenu(hotItem);
  }
  lastHotItem = hotItem;
}

bool PopupMenu::LeaveCloses() const {
  // A leave closes the chain only if closeOnLeave is set, a hover was seen, and no sub-menu is
  // showing. Moving into an open sub-menu therefore keeps the chain.
  if (closeOnLeave != 1 || hovered != 1) return false;
  for (const PopupMenuItem& item : items) {
    if (SubmenuShown(item)) return false;
  }
  return true;
}

void PopupMenu::Choose(int index, const std::shared_ptr<int>& alive, HWND hwnd) {
  // The chain is hidden before the click handler runs. If hiding destroyed or rebound the menu,
  // the handler is skipped.
  HideChain();
  if (!StillHere(alive, hwnd)) return;
  if (clickHandler) clickHandler(hwnd, index);
}

void PopupMenu::OnAccessKey(WPARAM key, const std::shared_ptr<int>& alive, HWND hwnd) {
  // Only the key's low byte is compared, as a one-character Text, and the first matching row
  // decides. A row with modifiers of 0 matches under any modifiers. A match with the wrong
  // modifiers ends the search with no action.
  const Text keyText(1, static_cast<char>(key & 0xFF));
  for (int i = 1; i <= ItemCount(); ++i) {
    if (Row(i).accessKey != keyText) continue;
    if (!clickHandler) {
      HideChain();
    } else if (Row(i).modifiers == 0 || Row(i).modifiers == MenuModifiers()) {
      clickHandler(hwnd, i);
      if (StillHere(alive, hwnd)) HideChain();
    }
    return;
  }
}

void PopupMenu::MoveHot(int to) {
  const int from = hotItem;
  // Setting lastHotItem as well keeps FollowPointer from redrawing the same row again on the next
  // mouse move.
  hotItem = lastHotItem = to;
  if (from >= 1 && InRange(from)) {
    RedrawRow(from);
    const HWND sub = Row(from).submenuWindow;
    if (sub && IsWindow(sub)) ShowWindow(sub, SW_HIDE);
  }
  RedrawRow(to);
}

// Up and Down move the hot row over the rows that can be chosen, round the ends; Return
// chooses it, Right opens its sub-menu, Escape closes the whole chain.
bool PopupMenu::OnNavigationKey(WPARAM key, const std::shared_ptr<int>& alive, HWND hwnd) {
  const int count = ItemCount();
  if (key == VK_UP || key == VK_DOWN) {
    // A step of count - 1 moves back one place under the modulo. With 5 rows, Up from 1 gives (0 +
    // 4) % 5 + 1 = 5, and Down from 5 gives (4 + 1) % 5 + 1 = 1.
    const int step = key == VK_DOWN ? 1 : count - 1;
    // With no hot row, Down starts from the last row so its first step lands on row 1, and Up
    // starts from row 1 so it lands on the last row. Each row is tried at most once. With no rows
    // the loop never runs, so the modulo by zero is never reached.
    int at = InRange(hotItem) ? hotItem : (key == VK_DOWN ? count : 1);
    for (int n = 0; n < count; ++n) {
      at = (at - 1 + step) % count + 1;
      if (Selectable(at)) {
        MoveHot(at);
        break;
      }
    }
    return true;
  }
  if (key == VK_RETURN) {
    if (InRange(hotItem) && Selectable(hotItem)) Choose(hotItem, alive, hwnd);
    return true;
  }
  if (key == VK_RIGHT) {
    if (InRange(hotItem)) ShowSubmenu(hotItem);
    return true;
  }
  if (key == VK_ESCAPE) {
    HideChain();
    return true;
  }
  return false;
}

LRESULT PopupMenu::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The life pointer is copied up front so it can be read after any handler below destroys the
  // object's state. Filter mode 0 runs the filter before the switch, mode 1 after it. Every path
  // ends in DefWindowProcA.
  const std::shared_ptr<int> alive = life;
  if (*alive != 1) {
    // The object is going away and destroys its window: no handler runs any more.
    if (message == WM_NCDESTROY) ResetFields();
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  if (messageHookMode == 0 && messageHook) {
    CallMessageFilter(messageHook, hwnd, -1, message, wParam, lParam);
    // If the filter ended the menu, only default handling follows. WM_NCDESTROY still goes through
    // the switch so ResetFields runs.
    if (!StillHere(alive, hwnd) && message != WM_NCDESTROY) {
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
  }
  if (message == kSetCloseOnLeave) {
    closeOnLeave = wParam == 1 ? 1 : 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  // The coordinates are sign-extended, so points left of or above the client area stay negative.
  // They are used only by the mouse cases.
  const std::int32_t x = static_cast<std::int16_t>(LOWORD(lParam));
  const std::int32_t y = static_cast<std::int16_t>(HIWORD(lParam));
  switch (message) {
    case WM_ACTIVATEAPP:
      HideChain();
      break;
    case WM_NCDESTROY:
      ResetFields();
      break;
    case WM_SHOWWINDOW:
      if (wParam) {
        OnShown();
      } else {
        OnHidden(hwnd);
      }
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(x, y);
      break;
    case WM_MOUSEHOVER:
      hovered = 1;
      hoverReceived = 1;
      if (lastHotItem >= 1) RedrawRow(lastHotItem);
      break;
    case WM_MOUSELEAVE:
      if (LeaveCloses()) {
        hoverReceived = hovered = hotItem = 0;
        HideChain();
        // A close handler may end the object's life, so the fields below are not touched after
        // that.
        if (*alive != 1) break;
      }
      hoverReceived = hovered = hotItem = 0;
      if (lastHotItem >= 1) RedrawRow(lastHotItem);
      break;
    // A press and a release name their row by their own point: the move over it may have been
    // merged away, or seen before the menu showed under the pointer.
    case WM_LBUTTONDOWN:
      FollowPointer(x, y);
      pressedItem = hotItem;
      break;
    case WM_LBUTTONUP: {
      FollowPointer(x, y);
      // A release ends its press: a second release alone must not choose again.
      const int pressed = std::exchange(pressedItem, 0);
      // Choosing needs a release over the same nonzero row that the press named.
      if (hotItem == pressed && hotItem > 0) Choose(hotItem, alive, hwnd);
      break;
    }
    case WM_ACTIVATE:
      // Losing activation closes the chain only while the menu is open.
      if (LOWORD(wParam) == WA_INACTIVE && closed == 0) CloseUnlessSubmenuHot();
      break;
    case WM_KEYDOWN:
      OnNavigationKey(wParam, alive, hwnd);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:  // keys held with Alt arrive here
      OnAccessKey(wParam, alive, hwnd);
      break;
    default:
      // The standard-cursor control message has no fixed value and so cannot be a case label. It
      // is matched here.
      if (message == kSetStandardCursor) SetCursor(static_cast<int>(wParam));
      break;
  }
  // The after-filter runs only if the object is still alive after handling.
  if (*alive == 1 && messageHookMode == 1 && messageHook) {
    CallMessageFilter(messageHook, hwnd, -1, message, wParam, lParam);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace tovik
