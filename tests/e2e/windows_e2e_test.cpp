// The windows a user meets, judged from the screen's pixels and WindowFromPoint as a user sees
// them, with the real pointer: a window that the system reports on top but the display shows
// underneath fails here.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/real_input.h"
#include "tests/e2e/screen_pixels.h"
#include "tests/e2e/tovik_process.h"

namespace tovik::e2e {
namespace {

// Main window client points (900 x 600): the caption buttons (17 px into the 185-pixel panel,
// 39-pixel faces one pixel apart), the start button's middle, a plain background point and
// the time display.
constexpr int kCaptionLeft = 900 - 185 + 17;
POINT CaptionButton(int item) { return {kCaptionLeft + (item - 1) * 40 + 19, 14 + 11}; }
constexpr POINT kStartButtonMiddle = {450, 480};
constexpr POINT kBackground = {40, 300};
constexpr RECT kTimeDisplay = {170, 220, 730, 380};

RECT ScreenRect(HWND window, const RECT& client) {
  POINT a = {client.left, client.top}, b = {client.right, client.bottom};
  ClientToScreen(window, &a);
  ClientToScreen(window, &b);
  return {a.x, a.y, b.x, b.y};
}

bool ClickOnScreen(POINT screen) { return PointerTo(screen) && LeftClick(); }

struct WindowSearch {
  DWORD processId;
  std::function<bool(HWND)> matches;
  HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || !search.matches(window)) return TRUE;
  search.found = window;
  return FALSE;
}

HWND FindWindowOf(DWORD processId, std::function<bool(HWND)> matches) {
  WindowSearch search{processId, std::move(matches)};
  EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

Text TitleOf(HWND window) {
  char title[64] = {};
  GetWindowTextA(window, title, sizeof(title));
  return title;
}

Text ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

HWND ShownMenu(DWORD processId) {
  return FindWindowOf(processId, [](HWND w) {
    return ClassOf(w).rfind("MeCDck_", 0) == 0 && IsWindowVisible(w);
  });
}

class WindowsE2e : public ::testing::Test {
 protected:
  void StartTovik() {
    // The pointer rests outside the window: nothing is hovered at start.
    ASSERT_TRUE(PointerTo({5, 5}));
    ASSERT_TRUE(tovik.Start());
    main = tovik.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
  }

  // The caption bar hides when the pointer leaves the window (a window opened over it does
  // that) and shows again only once the pointer rests inside: a click before then hits nothing.
  // Waits for the menu button's white icon, moving the pointer a pixel now and then, since a
  // move merged into an earlier one starts no rest.
  bool RestUntilCaptionBarShows() {
    RECT client = {};
    GetClientRect(main, &client);
    const POINT inside = OnScreen(main, {client.right / 2, 300});
    const POINT icon = OnScreen(main, {client.right - 185 + 17 + 19, 25});
    const RECT probe = {icon.x, icon.y, icon.x + 1, icon.y + 1};
    const ULONGLONG deadline = GetTickCount64() + 20000;
    for (int step = 0; GetTickCount64() < deadline; ++step) {
      if (!PointerTo({inside.x + step % 2, inside.y})) return false;
      if (PollUntil([&] { return GrabScreen(probe).Bright(icon.x, icon.y); }, 2000)) return true;
    }
    return false;
  }

  // Opens the main menu with its caption button and clicks its row (1-based).
  bool ChooseMenuRow(int row) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (!RestUntilCaptionBarShows()) return false;
      if (!ClickOnScreen(OnScreen(main, CaptionButton(1)))) return false;
      HWND menu = nullptr;
      if (!PollUntil([&] { return (menu = ShownMenu(tovik.Id())) != nullptr; }, 3000)) continue;
      // Rows of 35 below a one-pixel frame.
      if (!ClickOnScreen(OnScreen(menu, {75, 2 + 17 + (row - 1) * 35}))) return false;
      if (PollUntil([&] { return ShownMenu(tovik.Id()) == nullptr; }, 3000)) return true;
    }
    return false;
  }

  // Maximise or restore with the caption button, until the width says it took.
  bool ToggleMaximised(bool toLarge) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      RECT now = {};
      GetWindowRect(main, &now);
      const int width = now.right - now.left;
      if (!RestUntilCaptionBarShows()) return false;
      ClickOnScreen(OnScreen(main, {width - 185 + 17 + 2 * 40 + 19, 25}));
      if (PollUntil([&] {
            RECT r = {};
            GetWindowRect(main, &r);
            return (r.right - r.left != 900) == toLarge;
          }, 5000)) {
        return true;
      }
    }
    return false;
  }

  AppDataFolder appData;
  TovikProcess tovik;
  HWND main = nullptr;
};

struct FrontCase {
  const char* name;
  int menuRow;
  const char* title;
  POINT white;  // a point of the window's plain white background
  POINT cross;  // the middle of its close cross
};

// The settings window (选项设置) and the about window (关于): on top on the screen, under the
// pointer, and closed by their cross, every time, also after the main window was maximised.
TEST_F(WindowsE2e, MenuWindowsComeInFrontAndTheirCrossClosesThem) {
  ASSERT_NO_FATAL_FAILURE(StartTovik());
  const FrontCase cases[] = {
      {"settings", 1, "设置", {440, 140}, {451 + 11, 20 + 10}},
      {"about", 3, "关于我们", {30, 60}, {412 + 10, 15 + 10}},
  };
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      ASSERT_TRUE(ToggleMaximised(true));
      ASSERT_TRUE(ToggleMaximised(false));
    }
    for (const FrontCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
      HWND window = nullptr;
      const auto shown = [&] {
        window = FindWindowOf(tovik.Id(), [&](HWND w) {
          return TitleOf(w) == c.title && IsWindowVisible(w);
        });
        return window != nullptr;
      };
      // A loaded machine may take a click before the menu is up, as the menu closes unused: the
      // choice is made again then.
      for (int attempt = 0; attempt < 3 && !window; ++attempt) {
        ASSERT_TRUE(ChooseMenuRow(c.menuRow));
        PollUntil(shown, 15000);
      }
      ASSERT_NE(window, nullptr);
      const POINT white = OnScreen(window, c.white);
      const RECT probe = {white.x, white.y, white.x + 1, white.y + 1};
      EXPECT_TRUE(PollUntil([&] { return GrabScreen(probe).Bright(white.x, white.y); }, 5000))
          << "the screen does not show the window's white background";
      const HWND under = GetAncestor(WindowFromPoint(white), GA_ROOT);
      EXPECT_EQ(under, window) << "under the pointer: " << ClassOf(under) << " \"" << TitleOf(under)
                               << "\"";
      ASSERT_TRUE(ClickOnScreen(OnScreen(window, c.cross)));
      // Closed at all is what is judged: how soon the display drops it is Wine's to schedule.
      const ULONGLONG clicked = GetTickCount64();
      EXPECT_TRUE(PollUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 20000));
      EXPECT_TRUE(PollUntil([&] { return !GrabScreen(probe).Bright(white.x, white.y); }, 20000));
      if (const ULONGLONG took = GetTickCount64() - clicked; took > 2000) {
        std::printf("[slow close] %s, round %d: %llu ms from the click\n", c.name, round, took);
      }
    }
  }
  EXPECT_TRUE(tovik.Running());
}

// The first frame on screen is complete: the start button already shows its play triangle
// (white on the theme's blue disc) when the window's pixels first appear.
TEST_F(WindowsE2e, TheFirstFrameShowsTheStartButtonsPlayIcon) {
  ASSERT_TRUE(PointerTo({5, 5}));
  ASSERT_TRUE(tovik.Start());
  HWND window = nullptr;
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (!window && GetTickCount64() < deadline && tovik.Running()) {
    window = FindWindowOf(tovik.Id(), [](HWND w) {
      return ClassOf(w) == "dremlabizhi" && IsWindowVisible(w);
    });
  }
  ASSERT_NE(window, nullptr);
  const RECT client = {0, 0, 900, 600};
  ScreenShot first;
  ASSERT_TRUE(PollUntil([&] {
    first = GrabScreen(ScreenRect(window, client));
    const POINT background = OnScreen(window, kBackground);
    return !first.Black(background.x, background.y);
  }, 20000));
  const POINT middle = OnScreen(window, kStartButtonMiddle);
  int bright = 0;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) bright += first.Bright(middle.x + dx, middle.y + dy) ? 1 : 0;
  }
  EXPECT_EQ(bright, 49) << "no play icon in the first frame";
}

// Hovering a caption button brings up a tip window beside the pointer. The caption bar shows
// once the pointer has rested in the window, and its buttons hear the pointer only through a
// move while it shows: the move that brought the pointer in from outside reaches no button (nor
// does the one move a busy program makes of several), and a still pointer sends no other. So the
// hover is sent again, a pixel aside and back, until the tip comes; once a button has heard the
// pointer, more moves on it do not restart the tip's delay.
TEST_F(WindowsE2e, ACaptionButtonShowsItsTipOnHover) {
  ASSERT_NO_FATAL_FAILURE(StartTovik());
  auto visibleTip = [&] {
    return FindWindowOf(tovik.Id(), [](HWND w) {
      return _stricmp(ClassOf(w).c_str(), "tooltips_class32") == 0 && IsWindowVisible(w);
    });
  };
  for (int item : {2, 4}) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(PointerTo({5, 5}));
    const POINT button = OnScreen(main, CaptionButton(item));
    ASSERT_TRUE(PointerTo(button));
    HWND tip = nullptr;
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (!PollUntil([&] { return (tip = visibleTip()) != nullptr; }, 2000) &&
           GetTickCount64() < deadline) {
      ASSERT_TRUE(PointerTo({button.x + 1, button.y}));
      ASSERT_TRUE(PointerTo(button));
    }
    ASSERT_NE(tip, nullptr) << "no tip while the pointer rests on the button";
    RECT rect = {};
    GetWindowRect(tip, &rect);
    EXPECT_LT(std::abs((rect.left + rect.right) / 2 - button.x), 200);
    EXPECT_LT(std::abs(rect.top - button.y), 100);
    // Its pixels are on screen.
    const ScreenShot shot = GrabScreen(rect);
    EXPECT_FALSE(shot.Black((rect.left + rect.right) / 2, rect.top + 2));
    PointerTo({5, 5});
    EXPECT_TRUE(PollUntil([&] { return visibleTip() == nullptr; }, 10000));
  }
}

// While the window grows to the work area, no screenshot shows the large layout drawn inside
// the old 900 x 600 rectangle: until the window has its new size the old frame stays whole.
TEST_F(WindowsE2e, AMaximiseShowsNoLargeLayoutInTheOldRectangle) {
  ASSERT_NO_FATAL_FAILURE(StartTovik());
  RECT old = {};
  GetWindowRect(main, &old);
  ASSERT_GT(old.left, 20);
  ASSERT_GT(old.top, 20);
  // A point the maximised window covers and the normal one does not.
  const POINT outside = {old.left / 2, old.top / 2};
  const RECT display = ScreenRect(main, kTimeDisplay);
  // The first frame is on screen; then hover the maximise button and wait for a still picture.
  const POINT background = OnScreen(main, kBackground);
  const RECT backgroundRect = {background.x, background.y, background.x + 1, background.y + 1};
  ASSERT_TRUE(PollUntil([&] { return !GrabScreen(backgroundRect).Black(background.x, background.y); },
                        20000));
  PointerTo(OnScreen(main, {450, 300}));
  ASSERT_TRUE(PointerTo(OnScreen(main, CaptionButton(3))));
  ScreenShot reference = GrabScreen(display);
  ASSERT_TRUE(PollUntil([&] {
    ScreenShot now = GrabScreen(display);
    const bool still = now.pixels == reference.pixels;
    reference = std::move(now);
    return still;
  }, 5000));
  std::atomic<bool> stop{false}, lastGrown{false};
  std::vector<ScreenShot> displays;
  std::vector<bool> grown;
  std::thread watcher([&] {
    const RECT outsideRect = {outside.x, outside.y, outside.x + 1, outside.y + 1};
    while (!stop) {
      ScreenShot shot = GrabScreen(display);
      const bool big = !GrabScreen(outsideRect).Black(outside.x, outside.y);
      grown.push_back(big);
      displays.push_back(std::move(shot));
      lastGrown = big;
    }
  });
  const bool clicked = LeftClick();
  const bool maximised = PollUntil([&] {
    RECT r = {};
    GetWindowRect(main, &r);
    return r.right - r.left != 900;
  }, 20000);
  // Until the maximised frame is on screen.
  PollUntil([&] { return lastGrown.load(); }, 10000);
  stop = true;
  watcher.join();
  ASSERT_TRUE(clicked);
  ASSERT_TRUE(maximised);
  int judged = 0;
  for (size_t i = 0; i < displays.size(); ++i) {
    if (grown[i]) continue;  // the window has its new rectangle: any layout may show there
    ++judged;
    int changed = 0, black = 0;
    for (size_t p = 0; p < displays[i].pixels.size(); ++p) {
      changed += displays[i].pixels[p] != reference.pixels[p] ? 1 : 0;
      black += displays[i].pixels[p] == 0 ? 1 : 0;
    }
    // A blank rectangle (nothing drawn there yet) shows no layout.
    if (black == static_cast<int>(displays[i].pixels.size())) continue;
    EXPECT_LT(changed, static_cast<int>(displays[i].pixels.size()) / 50)
        << "screenshot " << i << " shows another picture in the old rectangle";
  }
  EXPECT_GT(judged, 0);
}

}  // namespace
}  // namespace tovik::e2e
