/*
 * Checks the window query helpers against real Win32 windows. It covers calling a registered
 * window's handler directly, showing and moving attached windows with their host, child rectangles
 * and DC clipping, and the style and window-long readers. It also covers walks over child windows
 * that send a background-change message or refresh frames, and deleting device contexts.
 * MakeWindow registers its class once per process. The ElementTest fixture supplies the registered
 * host window and its Record().
 */
#include "ui/core/window_queries.h"

#include <gtest/gtest.h>

#include "tests/support/fatal_error_trap.h"
#include "tests/support/gui.h"
#include "tests/ui/core/element_fixture.h"
#include "ui/core/attached_windows.h"

namespace tovik {
namespace {

using test::ElementTest;

HWND MakeWindow(DWORD style, DWORD exStyle, int x, int y, int w, int h, HWND parent) {
  // The lambda runs only on the first call; later calls reuse the class instead of registering it
  // again.
  static ATOM atom = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TovikQueryTest";
    return RegisterClassA(&wc);
  }();
  (void)atom;
  return CreateWindowExA(exStyle, "TovikQueryTest", "", style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void SetProperty(HWND window, const char* name, INT_PTR value) {
  SetPropA(window, name, reinterpret_cast<HANDLE>(value));
}

TEST_F(ElementTest, CallRegisteredHandlerReachesOnlyLibraryWindows) {
  host.focused = 6;
  EXPECT_EQ(CallRegisteredHandler(Host(), ToMessage(ControlMessage::GetFocusIndex)), 6);
  CallRegisteredHandler(Host(), ToMessage(ControlMessage::SetFocusIndex), 2);
  EXPECT_EQ(host.focused, 2);
  test::TestWindow plain(DefWindowProcA);
  // A window without a registry record gets -1 and no handler call.
  EXPECT_EQ(CallRegisteredHandler(plain.handle(), ToMessage(ControlMessage::GetFocusIndex)), -1);
}

TEST_F(ElementTest, AttachedWindowsFollowTheHost) {
  // A value of 1 on this host property turns following on; setting it to 0 near the end shows the
  // opposite.
  SetProperty(Host(), "CK_Fcck", 1);
  SetWindowPos(Host(), nullptr, 100, 100, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND follower = MakeWindow(WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 40, 30, nullptr);
  HWND dead = MakeWindow(WS_POPUP, 0, 0, 0, 10, 10, nullptr);
  // The entry for a window destroyed below stays in the list through every sync that follows; the
  // follower's entry carries offsets 15 and 25.
  Record().attachedWindows.Append({dead, 0, 0, 0});
  Record().attachedWindows.Append({follower, 0, 15, 25});
  DestroyWindow(dead);

  // Host hidden, about to be shown: the attached window is shown without activation.
  SyncAttachedWindows(Host(), {.showMode = true, .shown = true});
  EXPECT_TRUE(IsWindowVisible(follower));
  EXPECT_NE(GetActiveWindow(), follower);
  ShowWindow(Host(), SW_SHOWNA);
  // A repeated show while the host is visible hides nothing when told to honour it.
  SyncAttachedWindows(Host(), {.showMode = true, .honourShown = true, .shown = true});
  EXPECT_TRUE(IsWindowVisible(follower));
  SyncAttachedWindows(Host(), {.showMode = true, .shown = false});
  EXPECT_FALSE(IsWindowVisible(follower));

  SetWindowPos(Host(), nullptr, 160, 130, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  SyncAttachedWindows(Host());
  RECT rect;
  GetWindowRect(follower, &rect);
  // The host was moved to (160, 130), so the follower lands at 160 + 15 = 175 and 130 + 25 = 155,
  // keeping its width of 40.
  EXPECT_EQ(rect.left, 175);
  EXPECT_EQ(rect.top, 155);
  EXPECT_EQ(rect.right - rect.left, 40);

  // Without "CK_Fcck" nothing follows.
  SetProperty(Host(), "CK_Fcck", 0);
  SetWindowPos(Host(), nullptr, 10, 10, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  SyncAttachedWindows(Host());
  GetWindowRect(follower, &rect);
  // Still 175: with the property at 0, the host's move to (10, 10) leaves the follower where it
  // was.
  EXPECT_EQ(rect.left, 175);
  DestroyWindow(follower);
}

TEST(WindowQueries, ChildRectsAndClipping) {
  HWND parent = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 50, 50, 200, 100, nullptr);
  HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, -10, 5, 40, 30, parent);
  // The child sits at x = -10 in the parent's client area, so right is -10 + 40 = 30 and bottom is
  // 5 + 30 = 35.
  const RECT r = ChildRectInParent(child);
  EXPECT_EQ(r.left, -10);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.bottom, 35);

  // Points inside the child's visible part (x 0 to 29, y 5 to 34) are clipped out, and points
  // right of it or below it stay visible; the caller releases the DC.
  HDC dc = ClipOutChildWindows(parent);
  ASSERT_NE(dc, nullptr);
  EXPECT_FALSE(PtVisible(dc, 0, 10));   // the part sticking out is clipped from x = 0
  EXPECT_FALSE(PtVisible(dc, 29, 34));
  EXPECT_TRUE(PtVisible(dc, 30, 10));
  EXPECT_TRUE(PtVisible(dc, 5, 40));
  ReleaseDC(parent, dc);
  DestroyWindow(parent);
}

TEST(WindowQueries, StylesAndLongs) {
  HWND window = MakeWindow(WS_POPUP | WS_DLGFRAME, WS_EX_TRANSPARENT, 0, 0, 10, 10, nullptr);
  HWND plain = MakeWindow(WS_POPUP, 0, 0, 0, 10, 10, nullptr);
  EXPECT_EQ(HasTransparentStyle(window), 1);
  EXPECT_EQ(HasTransparentStyle(plain), 0);
  EXPECT_EQ(HasDialogFrame(window), 1);
  EXPECT_EQ(HasDialogFrame(plain), 0);
  // Kind 4 reads GWL_STYLE and kind 5 reads GWLP_WNDPROC; kinds 0 and 8 raise a fatal error, which
  // the trap turns into an exception.
  EXPECT_EQ(WindowLongByKind(window, 4), GetWindowLongPtrA(window, GWL_STYLE));
  EXPECT_EQ(WindowLongByKind(window, 5), GetWindowLongPtrA(window, GWLP_WNDPROC));
  test::FatalErrorTrap trap;
  EXPECT_THROW(WindowLongByKind(window, 8), test::FatalErrorRaised);
  EXPECT_THROW(WindowLongByKind(window, 0), test::FatalErrorRaised);
  // The window has no WS_VISIBLE and is a top-level popup, so it reports not visible and no
  // parent.
  EXPECT_EQ(WindowIsVisible(window), 0);
  EXPECT_EQ(ParentOrAncestor(window), nullptr);
  DestroyWindow(window);
  DestroyWindow(plain);
}

// CountingProc bumps these counters, and each walk resets them before it is measured.
int backgroundTold = 0;
int framesRefreshed = 0;
LRESULT CALLBACK CountingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == ToMessage(ControlMessage::BackgroundChanged)) ++backgroundTold;
  if (m == WM_NCACTIVATE) ++framesRefreshed;
  return DefWindowProcA(w, m, wp, lp);
}

TEST(WindowQueries, BackgroundAndFrameRefreshWalkTheChildren) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TovikCountingTest";
  RegisterClassA(&wc);
  auto make = [&wc](HWND parent) {
    return CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent,
                           nullptr, wc.hInstance, nullptr);
  };
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100, nullptr);
  HWND childHost = make(top);
  HWND plainChild = make(top);
  HWND nested = make(childHost);
  HWND underPlain = make(plainChild);
  // childHost, nested and underPlain carry the property; plainChild does not.
  for (HWND w : {childHost, nested, underPlain}) SetProperty(w, "Fc_Cjwzj", 1);

  backgroundTold = 0;
  BroadcastBackgroundChanged(top);
  EXPECT_EQ(backgroundTold, 2);  // the child host and its nested host; not under a plain child

  framesRefreshed = 0;
  // With true, only plainChild and underPlain are refreshed, 2 windows; the default call reaches
  // all four descendants.
  RefreshChildFrames(top, true);
  EXPECT_EQ(framesRefreshed, 2);  // the plain child and everything under it
  framesRefreshed = 0;
  RefreshChildFrames(top);
  EXPECT_EQ(framesRefreshed, 4);
  DestroyWindow(top);
}

TEST(WindowQueries, DeleteDcIfSet) {
  // An empty DC gives 0 and a deleted one gives 1. For a MemoryDc the DIB goes too (GetObjectType
  // reads 0), and the holder is emptied, so a second call returns 0.
  EXPECT_EQ(DeleteDcIfSet(HDC{}), 0);
  EXPECT_EQ(DeleteDcIfSet(CreateCompatibleDC(nullptr)), 1);
  MemoryDc dc = CreateMemoryDc(RECT{0, 0, 8, 8});
  const HBITMAP dib = dc.Dib();
  EXPECT_EQ(DeleteDcIfSet(dc), 1);
  EXPECT_EQ(GetObjectType(dib), 0u);
  EXPECT_EQ(DeleteDcIfSet(dc), 0);
}

}  // namespace
}  // namespace tovik
