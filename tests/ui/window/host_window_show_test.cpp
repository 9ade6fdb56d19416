#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/gui.h"
#include "tests/support/started_timers.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/core/library_startup.h"
#include "ui/controls/shape_box.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {
namespace {

INT_PTR Prop(HWND window, const char* name) {
  return reinterpret_cast<INT_PTR>(GetPropA(window, name));
}

// Notes every render and paint it is asked for.
class ShowProbe : public HostWindow {
 public:
  void Render(std::optional<int> present, std::optional<int> controls) override {
    renders.emplace_back(present.value_or(0), controls.value_or(0));
    HostWindow::Render(present, controls);
  }
  void OnPaint(HWND window, HDC dc) override {
    ++paints;
    HostWindow::OnPaint(window, dc);
  }
  std::vector<std::pair<int, int>> renders;
  int paints = 0;
};

std::uint32_t DcPixel(HDC dc, int x, int y) { return dc ? test::DibView(dc).At(x, y) : 0; }

class ShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  void TearDown() override { WindowRegistry::Instance().Clear(); }
  static HostWindowOptions Hidden(int layered, COLORREF color) {
    return {.left = 30,
            .top = 30,
            .width = 120,
            .height = 80,
            .visible = 0,
            .look = {.backgroundColor = static_cast<std::int32_t>(color), .backgroundAlpha = 255},
            .layered = layered,
            .showCaption = 0};
  }
};

TEST_F(ShowTest, ALayeredWindowIsRenderedAndPresentedOnceShown) {
  ShowProbe host;
  HWND window = nullptr;
  {
    // Nothing reaches the screen while hidden: once every message is handled and no timer it
    // started runs, nothing is left that could paint it later.
    test::StartedTimers timers;
    ASSERT_TRUE(timers.Installed());
    window = host.Create(Hidden(1, RGB(0, 200, 0)));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(test::PumpUntilQueueEmpty());
    EXPECT_EQ(timers.StillRunning(), 0);
  }
  EXPECT_EQ(Prop(window, "Fc_Ckscxswc"), 0);
  EXPECT_EQ(host.paints, 0);
  host.renders.clear();
  ShowWindow(window, SW_SHOWNA);
  ValidateRect(window, nullptr);  // any paint from here on is the one the window asked for
  ASSERT_TRUE(test::PumpUntil([&] { return Prop(window, "Fc_Ckscxswc") == 1; }));
  // The background first, then the first paint's full render that puts the window on screen.
  ASSERT_GE(host.renders.size(), 2u);
  EXPECT_EQ(host.renders.front(), std::make_pair(0, 0));
  EXPECT_EQ(host.renders.back(), std::make_pair(1, 1));
  EXPECT_EQ(host.paints, 1);
  EXPECT_EQ(DcPixel(reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")), 60, 40), 0xFF00C800u);
  DestroyWindow(window);
}

TEST_F(ShowTest, HidingFreesTheBackgroundAndShowingRendersItAnewAndPaints) {
  for (int layered : {1, 0}) {
    ShowProbe host;
    HostWindowOptions options = Hidden(layered, RGB(0, 0, 200));
    options.visible = 1;
    const HWND window = host.Create(options);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return Prop(window, "Fc_Ckscxswc") == 1; }));
    ASSERT_NE(Prop(window, "Fcsx_bjcj"), 0);

    ShowWindow(window, SW_HIDE);
    EXPECT_EQ(Prop(window, "Fcsx_bjcj"), 0) << layered;
    EXPECT_FALSE(host.Resources().renderDc) << layered;

    // A colour changed while hidden is what the window shows when it comes back.
    host.State().background.backgroundColor = RGB(200, 0, 0);
    const int paintsBefore = host.paints;
    ShowWindow(window, SW_SHOWNA);
    const HDC background = reinterpret_cast<HDC>(GetPropA(window, "Fcsx_bjcj"));
    ASSERT_NE(background, nullptr) << layered;
    EXPECT_EQ(DcPixel(background, 60, 40), 0xFFC80000u) << layered;
    EXPECT_EQ(host.State().paint.paintPending, 1) << layered;
    ValidateRect(window, nullptr);
    if (layered) {
      // Only the window's own posted WM_PAINT can paint it now.
      ASSERT_TRUE(test::PumpUntil([&] { return host.paints > paintsBefore; }));
      EXPECT_EQ(DcPixel(reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")), 60, 40),
                0xFFC80000u);
    }
    DestroyWindow(window);
  }
}

// A window built hidden with its drawing deferred draws nothing while it is built, and shows
// the image of a twin that drew every change as it came, whichever way it is first rendered.
TEST_F(ShowTest, DeferredDrawingDrawsNothingUntilShownThenTheSameImage) {
  // Shown and left to its first paint; refreshed then shown; shown and put on screen at once,
  // before any paint (what a program does to have its first frame up early).
  enum class FirstRender { Show, RefreshThenShow, ShowThenPresent };
  for (FirstRender first :
       {FirstRender::Show, FirstRender::RefreshThenShow, FirstRender::ShowThenPresent}) {
    SCOPED_TRACE(static_cast<int>(first));
    struct Built {
      ShowProbe host;
      ShapeBox box;
      HWND window = nullptr;
    };
    auto build = [](Built& b, int defer) {
      HostWindowOptions options = Hidden(1, RGB(0, 0, 200));
      options.deferDrawing = defer;
      b.window = b.host.Create(options);
      ASSERT_NE(b.window, nullptr);
      ASSERT_EQ(b.box.Create(b.window, {.left = 10, .top = 10, .width = 50, .height = 40,
                                        .kind = 0, .lineColor = RGB(255, 255, 255),
                                        .fillColor = RGB(0, 200, 0), .fillAlpha = 255}),
                1);
      // Changes made while the window is built: the last ones are what it must show.
      b.box.SetLineColor(RGB(255, 0, 0), 255);
      b.host.SetBackground({.color = RGB(200, 200, 0), .redraw = defer ? 0 : 1});
    };
    Built eager, deferred;
    build(eager, 0);
    build(deferred, 1);
    EXPECT_EQ(Prop(deferred.window, "Fcsx_bjcj"), 0);  // no background drawn
    const ControlRecord* record = ControlRecordAt(deferred.window, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->bufferDc, nullptr);  // nor the control
    EXPECT_NE(ControlRecordAt(eager.window, 1)->bufferDc, nullptr);

    for (Built* b : {&eager, &deferred}) {
      if (first == FirstRender::RefreshThenShow) b->host.Refresh();
      ShowWindow(b->window, SW_SHOWNA);
      if (first == FirstRender::ShowThenPresent) b->host.Refresh(0);
    }
    for (Built* b : {&eager, &deferred}) {
      ASSERT_TRUE(test::PumpUntil([&] { return Prop(b->window, "Fc_Ckscxswc") == 1; }));
    }
    const auto image = [](HWND window) {
      const HDC dc = reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj"));
      std::vector<std::uint32_t> pixels;
      for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) pixels.push_back(DcPixel(dc, x, y));
      }
      return pixels;
    };
    const std::vector<std::uint32_t> shown = image(deferred.window);
    EXPECT_EQ(shown, image(eager.window));
    EXPECT_EQ(shown[40 * 120 + 100], 0xFFC8C800u);  // the background set while hidden
    EXPECT_EQ(shown[30 * 120 + 35], 0xFF00C800u);   // the box's fill
    EXPECT_EQ(shown[10 * 120 + 35], 0xFFFF0000u);   // its line, as last set
    DestroyWindow(eager.window);
    DestroyWindow(deferred.window);
  }
}

TEST_F(ShowTest, LibraryChildHostsAreShownAndHiddenWithTheirHost) {
  HostWindow host;
  HostWindowOptions options = Hidden(0, RGB(0, 0, 0));
  options.visible = 1;
  const HWND window = host.Create(options);
  ASSERT_NE(window, nullptr);
  auto child = [window](int x) {
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, 10, 10, window,
                           nullptr, nullptr, nullptr);
  };
  const HWND follows = child(0), hiddenByProgram = child(10), selfBound = child(20),
             foreign = child(30);
  const auto one = reinterpret_cast<HANDLE>(INT_PTR{1});
  for (HWND c : {follows, hiddenByProgram, selfBound}) SetPropA(c, "Fc_Cjwzj", one);
  SetPropA(hiddenByProgram, "Fc_Ckmqyc", one);
  SetPropA(selfBound, "xzj_bdck", selfBound);
  auto styleVisible = [](HWND c) {
    return (GetWindowLongPtrA(c, GWL_STYLE) & WS_VISIBLE) != 0;
  };

  ShowWindow(window, SW_HIDE);
  EXPECT_FALSE(styleVisible(follows));
  EXPECT_FALSE(styleVisible(hiddenByProgram));
  EXPECT_TRUE(styleVisible(selfBound));
  EXPECT_TRUE(styleVisible(foreign));

  ShowWindow(window, SW_SHOWNA);
  EXPECT_TRUE(styleVisible(follows));
  EXPECT_FALSE(styleVisible(hiddenByProgram));  // the program hid it: it stays hidden
  EXPECT_TRUE(styleVisible(selfBound));
  EXPECT_TRUE(styleVisible(foreign));
  DestroyWindow(window);
}

TEST_F(ShowTest, AChildHostsFirstShowRendersItsControlsAndMarksItShown) {
  ShowProbe host;
  const HWND window = host.Create(Hidden(0, RGB(0, 0, 0)));
  ASSERT_NE(window, nullptr);
  host.State().binding.isChildHost = 1;
  ASSERT_EQ(host.State().paint.firstShowPending, 1);
  host.renders.clear();
  ShowWindow(window, SW_SHOWNA);
  ASSERT_FALSE(host.renders.empty());
  EXPECT_EQ(host.renders.front(), std::make_pair(0, 1));
  EXPECT_EQ(host.State().paint.firstShowPending, 0);
  EXPECT_EQ(Prop(window, "Fc_Ckscxswc"), 1);

  ShowWindow(window, SW_HIDE);
  host.renders.clear();
  ShowWindow(window, SW_SHOWNA);
  ASSERT_FALSE(host.renders.empty());
  EXPECT_EQ(host.renders.front(), std::make_pair(0, 0));  // later shows: the background only
  host.State().binding.isChildHost = 0;
  DestroyWindow(window);
}

TEST_F(ShowTest, MovingAFollowingWindowStoresItsOffsetAndPlacesItFromTheOwner) {
  HostWindow owner, follower, other;
  const HWND ownerWindow = owner.Create({.left = 500, .top = 300, .width = 200, .height = 150,
                                         .visible = 0, .layered = 0});
  other.Create({.owner = ownerWindow, .left = 1, .top = 2, .width = 50, .height = 40,
                .visible = 0, .followOwner = 1, .layered = 0});
  const HWND window = follower.Create({.owner = ownerWindow, .left = 40, .top = 50,
                                       .width = 100, .height = 80, .visible = 0,
                                       .followOwner = 1, .layered = 0});
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(follower.State().binding.ownerSlot, 2);
  EXPECT_EQ(follower.Move({.left = 10, .top = 10}), 1);
  RECT rect = {};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 510);
  EXPECT_EQ(rect.top, 310);
  EXPECT_EQ(rect.right - rect.left, 100);
  WindowRecord& record = *WindowRecordOf(ownerWindow);
  EXPECT_EQ(record.attachedWindows[2].offsetX, 10);
  EXPECT_EQ(record.attachedWindows[2].offsetY, 10);
  EXPECT_EQ(record.attachedWindows[1].offsetX, 1);  // the other follower's entry is untouched
  EXPECT_EQ(record.attachedWindows[1].offsetY, 2);
}

TEST_F(ShowTest, AWindowWithAParentMovesWithinItAndAPlainOneWaitsForItsPaint) {
  test::TestWindow parent(DefWindowProcA, WS_POPUP | WS_VISIBLE, 300, 200);
  HostWindow host;
  const HWND window = host.Create({.owner = parent.handle(), .left = 20, .top = 30,
                                   .width = 100, .height = 60, .layered = 0,
                                   .style = WS_CHILD | WS_VISIBLE});
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(GetParent(window), parent.handle());
  test::PumpFor(30);
  host.State().paint.paintPending = 0;
  EXPECT_EQ(host.Move({.left = 15}), 1);
  const RECT rect = WindowRectInParent(window);
  EXPECT_EQ(rect.left, 15);
  EXPECT_EQ(rect.top, 30);  // kept from where it is inside the parent
  EXPECT_EQ(rect.right - rect.left, 100);
  EXPECT_EQ(rect.bottom - rect.top, 60);
  EXPECT_EQ(host.State().paint.paintPending, 1);
  DestroyWindow(window);
}

}  // namespace
}  // namespace tovik
