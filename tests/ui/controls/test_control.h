// A minimal control class over ControlBase, enough to drive the base: it logs what it hears,
// can refuse a press, and paints its buffer in one colour (left see-through where asked).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "ui/controls/control_base.h"
#include "ui/core/control_message.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik::test {

// What happened, in order, across controls and handlers.
inline std::vector<std::string>& EventLog() {
  static std::vector<std::string> log;
  return log;
}

class TestControl : public ControlBase {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    heard.push_back(message);
    // The hit test's questions are asked on every move: they are not logged.
    const bool hitQuery = message == ToMessage(ControlMessage::GetSolidHitTest) ||
                          message == ToMessage(ControlMessage::PixelHitTest);
    if (logMessages && !hitQuery) {
      EventLog().push_back("control " + std::to_string(ControlIndex()) + " " +
                           std::to_string(message) + " " + std::to_string(wParam));
    }
    if (message == WM_LBUTTONDOWN && refusePress) return 0;
    if (message == WM_KEYUP && refuseKeyUp) return 0;
    return CallDefaultHandler(window, message, wParam, lParam);
  }
  void Redraw(int state, INT_PTR, INT_PTR) override {
    redraws.push_back(state);
    HDC dc = RebuildBuffer(state);
    if (dc) {
      RECT paint = {0, 0, Width(std::nullopt), Height(std::nullopt)};
      if (seeThroughLeftHalf) paint.left = paint.right / 2;
      HBRUSH brush = CreateSolidBrush(RGB(200, 40, 40));
      FillRect(dc, &paint, brush);
      DeleteObject(brush);
    }
    if (state == 9) UpdateOnScreen();
  }
  void UpdateOnScreen() override {
    ++screenUpdates;
    ControlBase::UpdateOnScreen();
  }
  int Count(UINT message) const {
    int n = 0;
    for (UINT m : heard) n += m == message ? 1 : 0;
    return n;
  }
  ControlBaseFields& Fields() { return *this; }

  std::vector<UINT> heard;
  std::vector<int> redraws;
  int screenUpdates = 0;
  bool logMessages = false;
  bool refusePress = false;
  bool refuseKeyUp = false;
  bool seeThroughLeftHalf = false;
};

// A host whose composition (work of its own) hands out a window image filled with one colour
// and counts what it was asked.
class ProbeHost : public HostWindow {
 public:
  ComposedArea ComposeForUpdate(std::int32_t controlIndex, const RECT* area) override {
    composedFor.push_back(controlIndex);
    if (area) lastArea = *area;
    if (nestedUpdate) nestedUpdate();
    RECT outer = {};
    GetWindowRect(State().binding.hwnd, &outer);
    OffsetRect(&outer, -outer.left, -outer.top);
    // Kept while its size and colour hold: a new window-sized image per update is most of what
    // an update costs under Wine.
    if (!image.Get() || !EqualRect(&outer, &imageRect) || imageFilledWith != imageColor) {
      image = CreateMemoryDc(outer);
      HBRUSH brush = CreateSolidBrush(imageColor);
      FillRect(image.Get(), &outer, brush);
      DeleteObject(brush);
      imageRect = outer;
      imageFilledWith = imageColor;
    }
    return {.dc = image.Get(), .area = area ? *area : outer, .size = {outer.right, outer.bottom}};
  }
  MemoryDc image;
  RECT imageRect{};
  COLORREF imageFilledWith = CLR_INVALID;
  std::vector<int> composedFor;
  RECT lastArea{};
  COLORREF imageColor = RGB(0, 0, 255);
  std::function<void()> nestedUpdate;
};

// A plain (not layered) host window of 400 x 300 without caption, created for each test.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventLog().clear();
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
    window = host.Create({.left = 50, .top = 50, .width = 400, .height = 300, .visible = 1,
                          .dragMove = 0, .layered = 0, .showCaption = 0});
    ASSERT_NE(window, nullptr);
    PumpFor(20);
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    WindowRegistry::Instance().Clear();
  }
  WindowRecord& Record() { return *WindowRecordOf(window); }
  ControlRecord& RecordOf(int index) { return *Record().Control(index); }
  std::vector<int> DrawOrder() {
    std::vector<int> order;
    for (int value : Record().drawOrder) order.push_back(value);
    return order;
  }

  ProbeHost host;
  HWND window = nullptr;
};

}  // namespace tovik::test
