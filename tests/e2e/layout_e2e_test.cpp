// The main window's layouts as the screen shows them: no blank frame while it is maximised and
// restored, digit boxes with their whole outline in both layouts, and on a screen narrower than
// the window its caption buttons on the screen, usable.
//
// That the new place, size and picture reach the window system in one call is checked where no
// other window can race it (tests/ui/window/host_resize_present_test.cpp): the display under
// test moves a layered window before it draws the picture given with the move, and shows the
// old picture at the new place for that moment on its own.
//
// LayoutE2e runs on the tests' 1280 x 800 screen; LayoutScreenE2e needs a screen of its own
// size and runs only through tools/screen-size-e2e.sh (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "app/main_layout.h"
#include "tests/e2e/real_input.h"
#include "tests/e2e/screen_pixels.h"
#include "tests/e2e/tovik_process.h"

namespace tovik::e2e {
namespace {

constexpr int kNormalWidth = 900;

int Brightness(DWORD p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); }

RECT WindowRectOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

RECT ScreenRect() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The middle of a caption button (1 menu ... 4 close) in a window `width` wide: 17 px into the
// 185-pixel panel at its right edge, 39-pixel faces one pixel apart.
POINT CaptionButton(int width, int item) {
  return {width - kCaptionPanelWidth + 17 + (item - 1) * 40 + 19, 14 + 11};
}

int ClientWidth(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  return client.right;
}

// The same picture twice in a row, 20 ms apart or more.
bool WaitForStill(const RECT& area, DWORD timeoutMs = 10000) {
  ScreenShot last = GrabScreen(area);
  return PollUntil([&] {
    ScreenShot now = GrabScreen(area);
    const bool still = now.pixels == last.pixels;
    last = std::move(now);
    return still;
  }, timeoutMs);
}

// The share of a picture's pixels that are black, in per cent.
int BlackPercent(const ScreenShot& shot) {
  if (shot.pixels.empty()) return 0;
  const auto black = std::count(shot.pixels.begin(), shot.pixels.end(), 0u);
  return static_cast<int>(black * 100 / static_cast<long long>(shot.pixels.size()));
}

class LayoutE2eBase : public ::testing::Test {
 protected:
  void StartTovik() {
    ASSERT_TRUE(PointerTo({5, 5}));
    ASSERT_TRUE(tovik.Start());
    main = tovik.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    // The first frame is on screen: the window's rectangle no longer shows the bare desktop.
    const RECT rect = WindowRectOf(main);
    const POINT probe = {std::max(rect.left, 0L) + 20, rect.top + 300};
    ASSERT_TRUE(PollUntil([&] {
      return GrabScreen({probe.x, probe.y, probe.x + 1, probe.y + 1}).pixels[0] != 0;
    }, 20000));
  }

  // Presses the maximise / restore caption button with the real pointer (the caption bar
  // comes with the pointer: in first, then onto the button) and waits for the new width.
  // A loaded machine may take a click before the caption bar is up: it is pressed again then;
  // `pressed` runs once, right before the first click.
  bool ToggleMaximised(bool toLarge, const std::function<void()>& pressed = nullptr) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int width = ClientWidth(main);
      PointerTo(OnScreen(main, {width / 2, 300}));
      if (!PointerTo(OnScreen(main, CaptionButton(width, 3)))) return false;
      WaitForStill(VisiblePart(WindowRectOf(main)), 5000);
      if (pressed && attempt == 0) pressed();
      if (!LeftClick()) return false;
      if (PollUntil([&] { return (ClientWidth(main) != kNormalWidth) == toLarge; }, 10000)) {
        return true;
      }
    }
    return false;
  }

  static RECT VisiblePart(const RECT& rect) {
    RECT on = {}, screen = ScreenRect();
    IntersectRect(&on, &rect, &screen);
    return on;
  }

  // Screenshots taken as fast as possible while the window goes from one size to the other,
  // of the place the window goes to: none may show it blank (a cleared picture shows black on
  // this display, which has no compositor). Each is judged as soon as it is taken.
  void ExpectNoBlankFrame(bool toLarge) {
    const RECT before = WindowRectOf(main);
    if (toLarge) normalRect_ = before;
    RECT workArea = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    const RECT& to = toLarge ? workArea : normalRect_;
    ASSERT_TRUE(to.left != before.left || to.top != before.top) << "the window keeps its place";
    const RECT watched = VisiblePart(to);
    std::atomic<bool> stop{false};
    std::atomic<int> shots{0}, blank{0}, worst{0};
    std::thread watcher;
    const bool toggled = ToggleMaximised(toLarge, [&] {
      watcher = std::thread([&] {
        while (!stop) {
          const int black = BlackPercent(GrabScreen(watched));
          worst = std::max(worst.load(), black);
          blank += black >= 99 ? 1 : 0;
          ++shots;
        }
      });
    });
    // Until the new size's picture is still on screen.
    if (toggled) WaitForStill(VisiblePart(WindowRectOf(main)));
    stop = true;
    if (watcher.joinable()) watcher.join();
    ASSERT_TRUE(toggled);
    const RECT after = WindowRectOf(main);
    EXPECT_EQ(after.left, to.left);
    EXPECT_EQ(after.top, to.top);
    EXPECT_GE(shots.load(), 2);
    EXPECT_EQ(blank.load(), 0) << blank.load() << " of " << shots.load()
                               << " screenshots show the window's new place blank (the darkest "
                               << worst.load() << "% black)";
  }

  // The minutes box's top edge is its light rim: brighter than its fill a few rows down, at a
  // column clear of the corner and of the digits. Polled: the window's picture may still be
  // on its way after a change of size.
  void ExpectDigitBoxTopOutline(const char* layout) {
    SCOPED_TRACE(layout);
    RECT client = {};
    GetClientRect(main, &client);
    const MainLayout l = ComputeMainLayout(client.right, client.bottom);
    const Placement& container = l.digitContainer;
    const Placement box = KeptInside(l.digits[1], container.width, container.height);
    const int containerTop = l.timeDisplay.top + container.top;
    const POINT column = OnScreen(main, {l.timeDisplay.left + container.left + box.left + 14,
                                         containerTop});
    // From a little above the container (plain background) down into the box.
    const RECT strip = {column.x, column.y - 4, column.x + 1, column.y + box.top + 24};
    int edge = 0, rim = 0, fill = 0;
    const bool outlined = PollUntil([&] {
      const ScreenShot shot = GrabScreen(strip);
      const int background = Brightness(shot.At(column.x, strip.top));
      edge = strip.top;
      while (edge < strip.bottom && Brightness(shot.At(column.x, edge)) < background + 30) ++edge;
      if (edge + 8 >= strip.bottom) return false;
      rim = std::max(Brightness(shot.At(column.x, edge)), Brightness(shot.At(column.x, edge + 1)));
      fill = Brightness(shot.At(column.x, edge + 6));
      return rim > fill + 40;
    }, 10000);
    EXPECT_TRUE(outlined) << "the box's first row on screen (y " << edge << ", brightness " << rim
                          << ") is not brighter than its fill (" << fill << ")";
  }

  AppDataFolder appData;
  TovikProcess tovik;
  HWND main = nullptr;

 private:
  RECT normalRect_ = {};
};

class LayoutE2e : public LayoutE2eBase {};

TEST_F(LayoutE2e, AMaximiseAndARestoreShowNoBlankFrame) {
  ASSERT_NO_FATAL_FAILURE(StartTovik());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    {
      SCOPED_TRACE("maximise");
      ASSERT_NO_FATAL_FAILURE(ExpectNoBlankFrame(true));
    }
    {
      SCOPED_TRACE("restore");
      ASSERT_NO_FATAL_FAILURE(ExpectNoBlankFrame(false));
    }
  }
  EXPECT_TRUE(tovik.Running());
}

TEST_F(LayoutE2e, TheDigitBoxesTopEdgeIsTheirOutlineInBothLayouts) {
  ASSERT_NO_FATAL_FAILURE(StartTovik());
  ExpectDigitBoxTopOutline("normal");
  ASSERT_TRUE(ToggleMaximised(true));
  PointerTo({5, 5});
  ExpectDigitBoxTopOutline("maximised");
  ASSERT_TRUE(ToggleMaximised(false));
  PointerTo({5, 5});
  ExpectDigitBoxTopOutline("restored");
}

HWND VisibleTip(DWORD processId) {
  struct Search {
    DWORD processId;
    HWND found;
  } search = {processId, nullptr};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(p);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        if (owner != s.processId || !IsWindowVisible(w) ||
            _stricmp(name, "tooltips_class32") != 0) {
          return TRUE;
        }
        s.found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Screenshots of a caption button's tip, taken as fast as possible from the moment the system
// reports it shown, never show it as a box of one or two colours (its frame and background
// without its text).
TEST_F(LayoutE2e, ATipNeverShowsAFrameWithoutItsText) {
  ASSERT_NO_FATAL_FAILURE(StartTovik());
  for (int item : {2, 4, 1}) {
    SCOPED_TRACE(item);
    PointerTo(OnScreen(main, {450, 300}));
    ASSERT_TRUE(PollUntil([&] { return VisibleTip(tovik.Id()) == nullptr; }, 10000));
    ASSERT_TRUE(PointerTo(OnScreen(main, CaptionButton(ClientWidth(main), item))));
    HWND tip = nullptr;
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (!tip && GetTickCount64() < deadline) tip = VisibleTip(tovik.Id());
    ASSERT_NE(tip, nullptr);
    int frames = 0, blank = 0;
    const ULONGLONG until = GetTickCount64() + 1000;
    while (GetTickCount64() < until) {
      const ScreenShot shot = GrabScreen(WindowRectOf(tip));
      if (shot.pixels.empty()) continue;
      ++frames;
      const std::set<DWORD> colours(shot.pixels.begin(), shot.pixels.end());
      blank += colours.size() <= 2 ? 1 : 0;
    }
    EXPECT_GT(frames, 0);
    EXPECT_EQ(blank, 0) << blank << " of " << frames << " screenshots show the tip without text";
  }
}

// On a screen of its own size: narrower than the window (800 x 600), or a large one.
class LayoutScreenE2e : public LayoutE2eBase {
 protected:
  // The close button, hovered with the real pointer, turns red on the screen: its pixels are
  // there, where the user can reach them.
  void ExpectCloseButtonOnScreen() {
    const RECT rect = WindowRectOf(main);
    const RECT screen = ScreenRect();
    EXPECT_LE(rect.right, screen.right) << "the window's right edge is off the screen";
    EXPECT_GE(rect.top, screen.top);
    const POINT close = OnScreen(main, CaptionButton(ClientWidth(main), 4));
    ASSERT_TRUE(PtInRect(&screen, close)) << "the close button is at x " << close.x;
    PointerTo(OnScreen(main, {ClientWidth(main) / 2, 300}));
    ASSERT_TRUE(PointerTo(close));
    const RECT face = {close.x - 10, close.y - 6, close.x + 10, close.y + 6};
    EXPECT_TRUE(PollUntil([&] {
      const ScreenShot shot = GrabScreen(face);
      int red = 0;
      for (DWORD p : shot.pixels) {
        red += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90 ? 1 : 0;
      }
      return red > 40;
    }, 10000)) << "no red close button under the pointer";
  }
};

TEST_F(LayoutScreenE2e, TheCloseButtonIsOnTheScreenAtStartAndAfterARestoreAndCloses) {
  ASSERT_LT(GetSystemMetrics(SM_CXSCREEN), kNormalWidth) << "needs a screen narrower than 900";
  ASSERT_NO_FATAL_FAILURE(StartTovik());
  {
    SCOPED_TRACE("at start");
    ExpectCloseButtonOnScreen();
  }
  ASSERT_TRUE(ToggleMaximised(true));
  ASSERT_TRUE(ToggleMaximised(false));
  {
    SCOPED_TRACE("after a restore");
    ExpectCloseButtonOnScreen();
  }
  ASSERT_TRUE(LeftClick());
  EXPECT_EQ(tovik.WaitForExit(30000), 0u) << "the close button did not end the program";
}

TEST_F(LayoutScreenE2e, AMaximiseAndARestoreShowNoBlankFrame) {
  ASSERT_NO_FATAL_FAILURE(StartTovik());
  {
    SCOPED_TRACE("maximise");
    ASSERT_NO_FATAL_FAILURE(ExpectNoBlankFrame(true));
  }
  {
    SCOPED_TRACE("restore");
    ASSERT_NO_FATAL_FAILURE(ExpectNoBlankFrame(false));
  }
}

}  // namespace
}  // namespace tovik::e2e
