/*
 * Drives a host window's message dispatch, either by sending Win32 messages or by calling its
 * registered handler directly, and checks what reaches user handlers and the host's state.
 * ProbeWindow replaces maximise, restore, focus moving, left-button release and the background
 * fade step with versions that only append to a shared log. Each test reads the order of calls
 * from that log. The handlers are plain functions that log as well, and their return values steer
 * the dispatch: 0 from the key-down handler refuses the key, and 0 from the close query refuses
 * the close. SetUp creates a fresh 300 x 200 window for each test, and TearDown destroys it unless
 * the test already has.
 */
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/draw_op.h"
#include "tests/support/gui.h"
#include "ui/core/control_message.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// A static log shared by ProbeWindow and the free handlers; SetUp empties it.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Counts what the dispatch asks of the operations that later work fills.
class ProbeWindow : public HostWindow {
 public:
  // Only logs, so the window never actually changes size.
  LRESULT Maximize() override {
    Log().push_back("maximize");
    return 0;
  }
  LRESULT Restore() override {
    Log().push_back("restore");
    return 0;
  }
  void FocusNextControl() override { Log().push_back("tab"); }
  // Logs, then answers 1.
  LRESULT OnLeftButtonUp(HWND, UINT, WPARAM, LPARAM) override {
    Log().push_back("up");
    return 1;
  }
  void StepBackgroundFade(std::int32_t alpha) override {
    Log().push_back("fade " + std::to_string(alpha));
  }
};

// Logs the message number it is given and answers 0.
LRESULT CALLBACK BeforeFilter(HWND, INT_PTR, UINT message, WPARAM, LPARAM) {
  Log().push_back("before " + std::to_string(message));
  return 0;
}
LRESULT CALLBACK AfterFilter(HWND, INT_PTR, UINT message, WPARAM, LPARAM) {
  Log().push_back("after " + std::to_string(message));
  return 0;
}
// Answers 0, which the dispatch takes as a refusal of the key.
LRESULT CALLBACK RefusingKeyDown(HWND, INT_PTR, WPARAM key, int) {
  Log().push_back("keydown " + std::to_string(key));
  return 0;
}
LRESULT CALLBACK KeyUp(HWND, INT_PTR, WPARAM key, int) {
  Log().push_back("keyup " + std::to_string(key));
  return 1;
}
LRESULT CALLBACK Enter(HWND, INT_PTR) {
  Log().push_back("enter");
  return 0;
}
LRESULT CALLBACK Leave(HWND, INT_PTR) {
  Log().push_back("leave");
  return 0;
}
// Answers 0, which refuses the close.
LRESULT CALLBACK RefuseClose(HWND) { return 0; }
// The last argument is the resting time so far, logged after the index.
void CALLBACK Idle(HWND, INT_PTR index, int, int, int elapsed) {
  Log().push_back("idle " + std::to_string(index) + " " + std::to_string(elapsed));
}
LRESULT CALLBACK Dropped(HWND, const char* name, LPARAM, INT_PTR) {
  Log().push_back(name);
  return 0;
}

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
    window = host.Create({.left = 50, .top = 50, .width = 300, .height = 200, .layered = 0});
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    WindowRegistry::Instance().Clear();
  }
  // True when any entry in the log equals the text, wherever it sits.
  bool Logged(const std::string& entry) {
    for (const std::string& e : Log()) {
      if (e == entry) return true;
    }
    return false;
  }

  ProbeWindow host;
  HWND window = nullptr;
};

TEST_F(DispatchTest, FiltersRunBeforeAndAfterButNotForAnsweredMessages) {
  // The second argument picks when the filter runs: 0 before the host's own handling, 1 after it.
  host.SetMessageFilter(&BeforeFilter, 0);
  SendMessageA(window, WM_COMMAND, 0, 0);
  SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetDC(window)), 0);
  // 273 and 20 are WM_COMMAND and WM_ERASEBKGND in decimal; a before filter sees both.
  EXPECT_TRUE(Logged("before 273"));
  EXPECT_TRUE(Logged("before 20"));

  Log().clear();
  host.SetMessageFilter(&AfterFilter, 1);
  SendMessageA(window, WM_COMMAND, 0, 0);
  // The host answers the erase itself with 1, so the after filter never sees it, while WM_COMMAND
  // does reach it.
  EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetDC(window)), 0), 1);
  EXPECT_TRUE(Logged("after 273"));
  EXPECT_FALSE(Logged("after 20"));
  // lastMessage is recorded even for a message the host answered itself.
  EXPECT_EQ(host.State().input.lastMessage, static_cast<UINT>(WM_ERASEBKGND));
}

TEST_F(DispatchTest, ARefusedKeyDownNeverReachesTheDefaultHandling) {
  host.SetMessageFilter(&AfterFilter, 1);
  host.SetKeyDownHandler(&RefusingKeyDown);
  // The refusing handler's 0 goes back to the sender, and the after filter logs nothing for 256,
  // WM_KEYDOWN.
  EXPECT_EQ(SendMessageA(window, WM_KEYDOWN, 'A', 0), 0);
  EXPECT_TRUE(Logged("keydown 65"));
  EXPECT_FALSE(Logged("after 256"));
  // The press is still marked as seen, so its release will be reported.
  EXPECT_EQ(host.State().input.keyDownSeen, 1);
}

TEST_F(DispatchTest, TabMovesTheFocusOnReleaseAndUnseenKeyUpsAreNotReported) {
  host.SetKeyUpHandler(&KeyUp);
  SendMessageA(window, WM_KEYUP, 'B', 0);  // its press went elsewhere
  // With no press seen first, the release of 'B' (66) is not passed on to the key-up handler.
  EXPECT_FALSE(Logged("keyup 66"));
  SendMessageA(window, WM_KEYDOWN, VK_TAB, 0);
  // Tab does nothing when pressed. The focus moves on its release, after the key-up handler has
  // been given 9.
  EXPECT_FALSE(Logged("tab"));
  SendMessageA(window, WM_KEYUP, VK_TAB, 0);
  EXPECT_TRUE(Logged("keyup 9"));
  EXPECT_TRUE(Logged("tab"));
}

TEST_F(DispatchTest, CaptionDoubleClickTogglesWithinTheCaptionOnly) {
  // Only the maximise bit is set, and the caption is 30 high.
  host.State().caption.captionButtons = static_cast<int>(CaptionButtonMask::Maximize);
  host.State().caption.captionHeight = 30;
  // y = 30 still counts as caption, so the two double-clicks toggle maximise and then restore; y =
  // 31 is below the caption and does nothing.
  SendMessageA(window, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 30));
  SendMessageA(window, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 30));
  SendMessageA(window, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 31));
  EXPECT_EQ(Log(), (std::vector<std::string>{"maximize", "restore"}));
  // A caption height of −1 turns the toggle off, even at y = 0.
  host.State().caption.captionHeight = -1;
  SendMessageA(window, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 0));
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(DispatchTest, TheReleaseAfterADoubleClickIsSwallowed) {
  // The release that follows a double-click never reaches OnLeftButtonUp; the one that follows an
  // ordinary press does.
  SendMessageA(window, WM_LBUTTONDBLCLK, 0, 0);
  SendMessageA(window, WM_LBUTTONUP, 0, 0);
  EXPECT_FALSE(Logged("up"));
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(window, WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(Logged("up"));
}

TEST_F(DispatchTest, HoverAndLeave) {
  host.SetMouseEnterHandler(&Enter);
  host.SetMouseLeaveHandler(&Leave);
  // A hover marks the mouse as tracked and calls the enter handler.
  SendMessageA(window, WM_MOUSEHOVER, 0, 0);
  EXPECT_EQ(host.State().input.mouseTracked, 1);
  host.State().input.hoveredControl = 3;
  host.State().input.pressedOnWindow = 1;
  // A leave clears tracking, the hovered control and the pressed flag, then calls the leave
  // handler.
  SendMessageA(window, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(host.State().input.mouseTracked, 0);
  EXPECT_EQ(host.State().input.hoveredControl, 0);
  EXPECT_EQ(host.State().input.pressedOnWindow, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(DispatchTest, TheMouseIdleHandlerCountsRestingTimeUntilTheNextMove) {
  // The idle handler is set through a direct call, not through a window message.
  CallRegisteredHandler(window, ToMessage(ControlMessage::SetMouseIdleHandler),
                        reinterpret_cast<WPARAM>(&Idle), 0);
  // The first move starts the idle timer.
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  const UINT_PTR timer = host.State().input.mouseIdleTimer;
  ASSERT_EQ(timer, reinterpret_cast<UINT_PTR>(&Idle));  // the handler's address is its id
  // The ticks are sent here rather than waited for, so nothing else can come between them.
  KillTimer(window, timer);
  // Each tick reports 10 more of resting time, starting at 0, for index 0.
  for (int i = 0; i < 3; ++i) SendMessageA(window, WM_TIMER, timer, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"idle 0 0", "idle 0 10", "idle 0 20"}));
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));  // rests again from 0
  KillTimer(window, timer);
  SendMessageA(window, WM_TIMER, timer, 0);
  EXPECT_EQ(Log().back(), "idle 0 0");
  // A move's hit test, then its cursor message.
  SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(60, 60));
  // A hit test alone leaves the timer running; the WM_SETCURSOR that follows stops it and zeroes
  // the id.
  EXPECT_NE(host.State().input.mouseIdleTimer, 0u);
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), 0);
  EXPECT_EQ(host.State().input.mouseIdleTimer, 0u);
}

// A drop of ANSI file names as the shell hands it over.
HDROP MakeDrop(const std::vector<std::string>& names) {
  // The block holds the header, then each name with its NUL, then one more byte. GMEM_ZEROINIT
  // turns that last byte into the empty name that ends the list and leaves fWide at 0, so the
  // names read as ANSI.
  size_t size = sizeof(DROPFILES) + 1;
  for (const std::string& n : names) size += n.size() + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
  // pFiles is the offset of the first name from the start of the block.
  files->pFiles = sizeof(DROPFILES);
  char* text = reinterpret_cast<char*>(files) + sizeof(DROPFILES);
  for (const std::string& n : names) {
    std::memcpy(text, n.c_str(), n.size() + 1);
    text += n.size() + 1;
  }
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(DispatchTest, EachDroppedFileReachesTheHandlerWithItsFullPath) {
  host.State().handlers.dropFilesHandler = &Dropped;
  // 3 + 300 + 4 = 307 characters, longer than MAX_PATH (260), so the name has to reach the handler
  // whole.
  const std::string longName = "C:\\" + std::string(300, 'x') + ".txt";
  const std::vector<std::string> names = {"C:\\a.txt", longName, "C:\\c.txt"};
  // The window answers WM_DROPFILES with the message's own number.
  EXPECT_EQ(SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(names)), 0),
            WM_DROPFILES);
  EXPECT_EQ(Log(), names);
  host.State().handlers.dropFilesHandler = nullptr;
  Log().clear();
  // With no handler set, nothing is logged, yet the drop is still answered the same way.
  HDROP unused = MakeDrop(names);
  EXPECT_EQ(SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(unused), 0),
            WM_DROPFILES);
  EXPECT_TRUE(Log().empty());  // and the window gave the drop back (DropReleaseTest)
}

TEST_F(DispatchTest, CloseNeedsTheWindowsOwnRequestAndTheQuerysConsent) {
  // SC_CLOSE answers 1, but the window stays while binding.closing is 0.
  EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0), 1);  // Alt+F4 and the like
  EXPECT_TRUE(IsWindow(window));
  host.State().handlers.closeQueryHandler = &RefuseClose;
  // A query that answers 0 refuses WM_CLOSE, which then answers 0 itself.
  EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(IsWindow(window));
  host.State().handlers.closeQueryHandler = nullptr;
  // With closing set and no query handler, SC_CLOSE destroys the window.
  host.State().binding.closing = 1;
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(DispatchTest, TheBackgroundFadeRunsExactlyTenTicks) {
  HostPaintState& paint = host.State().paint;
  // Given a window, SetTimer returns the id it was passed, 768.
  paint.fadeTimer = SetTimer(window, 768, 1, nullptr);
  // The ten ticks log 25, 50 and so on up to 250, after which alpha is above 250 and the pump
  // stops.
  paint.fadeAlpha = 25;
  ASSERT_EQ(paint.fadeTimer, 768u);
  ASSERT_TRUE(test::PumpUntil([&paint] { return paint.fadeAlpha > 250; }));
  EXPECT_FALSE(KillTimer(window, 768)) << "the last tick kills the timer";
  std::vector<std::string> expected;
  for (int alpha = 25; alpha <= 250; alpha += 25) expected.push_back("fade " + std::to_string(alpha));
  EXPECT_EQ(Log(), expected);
}

TEST_F(DispatchTest, MinMaxInfoRules) {
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  HostSizeState& size = host.State().size;
  MINMAXINFO info = {};
  info.ptMaxPosition = {-7, -7};
  info.ptMaxSize = {11, 12};
  const MINMAXINFO untouched = info;
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // With size limits off, the structure comes back byte for byte as it was sent.
  EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0);

  // With limits on, the minimum and maximum track sizes and the maximum size come from the stored
  // limits.
  size.sizeLimitsOn = 1;
  size.minWidth = 100, size.minHeight = 50, size.maxWidth = 800, size.maxHeight = 600;
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 100);
  EXPECT_EQ(info.ptMaxTrackSize.y, 600);
  EXPECT_EQ(info.ptMaxSize.x, 800);

  // While maximised, the maximum size and maximum track size become the work area's size.
  size.maximized = 1;
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxSize.x, area.right - area.left);
  EXPECT_EQ(info.ptMaxTrackSize.y, area.bottom - area.top);
  EXPECT_EQ(info.ptMaxPosition.x, -7);  // no dialog frame: the system's position stays
}

TEST_F(DispatchTest, StoringRequestsAreTakenOnlyFromTheProgramAndChecked) {
  // Two control slots make indices 1 and 2 valid.
  WindowRecord& record = WindowRegistry::Instance()[host.State().binding.registryIndex];
  record.AppendControlSlot();
  record.AppendControlSlot();
  const UINT setFocus = ToMessage(ControlMessage::SetFocusIndex);
  const UINT setHover = ToMessage(ControlMessage::SetHoveredControl);
  SendMessageA(window, setFocus, 2, 0);  // a window message: anyone may have sent it
  SendMessageA(window, setHover, 2, 0);
  EXPECT_EQ(host.State().input.focusedControl, 0);
  EXPECT_EQ(host.State().input.hoveredControl, 0);
  // Direct calls are taken: focus 2, hover 1.
  CallRegisteredHandler(window, setFocus, 2, 0);
  CallRegisteredHandler(window, setHover, 1, 0);
  EXPECT_EQ(host.State().input.focusedControl, 2);
  EXPECT_EQ(host.State().input.hoveredControl, 1);
  CallRegisteredHandler(window, setFocus, 3, 0);  // beyond the control list
  EXPECT_EQ(host.State().input.focusedControl, 2);
  // Reading the focus index is allowed through an ordinary window message.
  EXPECT_EQ(SendMessageA(window, ToMessage(ControlMessage::GetFocusIndex), 0, 0), 2);
  // Above 0xFFFF only direct calls count.
  EXPECT_EQ(SendMessageA(window, ToMessage(ControlMessage::QueryHoveredControl), 0, 0), 0);
  // Hovered index 1 comes back only through the direct call.
  EXPECT_EQ(CallRegisteredHandler(window, ToMessage(ControlMessage::QueryHoveredControl)), 1);
}

}  // namespace
}  // namespace tovik

namespace tovik {
namespace {

// Draws nothing; only its address is registered.
std::int32_t NoDrawing(const DrawHandlerArgs&) { return 0; }

TEST_F(DispatchTest, CustomDrawIsRegisteredAndReadThroughTheHostRequest) {
  const UINT request = ToMessage(ControlMessage::CustomDraw);
  const WPARAM routine = reinterpret_cast<WPARAM>(&NoDrawing);
  // wParam carries the routine and lParam the timing, here 1.
  CallRegisteredHandler(window, request, routine, 1);
  // With wParam 0 the call reads instead: lParam 0 returns the routine, and lParam 1 answers 1
  // while the routine is registered with timing 1.
  EXPECT_EQ(CallRegisteredHandler(window, request, 0, 0), static_cast<LRESULT>(routine));
  EXPECT_EQ(CallRegisteredHandler(window, request, 0, 1), 1);
  // The drawing code finds it in the window's record.
  const WindowRecord* record = WindowRecordOf(window);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(reinterpret_cast<WPARAM>(record->customDraw), routine);
  EXPECT_EQ(record->customDrawTiming, 1);
  CallRegisteredHandler(window, request, routine, 0);  // another timing: not offered per operation
  EXPECT_EQ(CallRegisteredHandler(window, request, 0, 1), 0);
}

}  // namespace
}  // namespace tovik
