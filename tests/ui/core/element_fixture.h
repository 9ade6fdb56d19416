// Small stand-ins for a host window and a control, enough to drive the core: a registered
// host window whose own handler answers the focus requests, and controls whose message entry
// answers what a control's default handler would for the messages the core sends.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "ui/core/control_message.h"
#include "ui/core/ui_element.h"
#include "ui/core/window_registry.h"

namespace tovik::test {

// What happened, in order, across controls and handlers.
inline std::vector<std::string>& Log() {
  // One log shared by all fakes and handlers; ElementTest clears it in SetUp, and tests clear it
  // again before each step they check.
  static std::vector<std::string> log;
  return log;
}

class FakeHost : public UiElement {
 public:
  // Answers the focus index requests from its own focused field and counts layout changes. Every
  // other message is counted and given to DefWindowProcA.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (static_cast<ControlMessage>(message)) {
      case ControlMessage::GetFocusIndex: return focused;
      case ControlMessage::SetFocusIndex: focused = static_cast<int>(wParam); return 0;
      case ControlMessage::LayoutChanged: ++layoutChanges; return 0;
      default: ++otherMessages; return DefWindowProcA(window, message, wParam, lParam);
    }
  }
  // Returns the base part so tests can write handler slots directly.
  UiElementFields& Fields() { return *this; }

  int focused = 0;
  int layoutChanges = 0;
  int otherMessages = 0;
  int minimumWidth = 0;
  int geometryApplied = 0;
  NotifyHandler closeRoutine = nullptr;

 protected:
  void ApplyStoredGeometry() override { ++geometryApplied; }
  std::int32_t MinimumWidth() override { return minimumWidth; }
  void SetCloseRoutine(NotifyHandler handler) override { closeRoutine = handler; }
};

class FakeControl : public UiElement {
 public:
  LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
    // Every message is logged as "control <index> <message>" before it is answered, so the tests
    // can read both order and count.
    Log().push_back("control " + std::to_string(controlIndex) + " " + std::to_string(message));
    if (message == WM_SHOWWINDOW) {
      // Each flag becomes 1 only when its word of lParam is exactly 1.
      return Shown(static_cast<std::int32_t>(wParam), LOWORD(lParam) == 1 ? 1 : 0,
                   HIWORD(lParam) == 1 ? 1 : 0);
    }
    if (message == ToMessage(ControlMessage::GetEventHandler)) {
      // Answering GetEventHandler through EventHandler lets a child's handler lookup climb through
      // this control to its own parent.
      return reinterpret_cast<LRESULT>(EventHandler(static_cast<int>(wParam)));
    }
    // pressAnswer lets a test make the control refuse a press; every other message is accepted
    // with 1.
    if (message == WM_LBUTTONDOWN) return pressAnswer;
    return 1;
  }
  void Redraw(int state, INT_PTR, INT_PTR) override { redraws.push_back(state); }
  UiElementFields& Fields() { return *this; }

  LRESULT pressAnswer = 1;
  std::vector<int> redraws;
};

// A registered host window with controls placed on it as the control base would.
class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The steps run in order: the registry is emptied, a slot is taken for the host and prepared,
    // and then the slot and the window are linked both ways.
    Log().clear();
    WindowRegistry::Instance().Clear();
    registryIndex = WindowRegistry::Instance().Take(&host);
    WindowRegistry::Instance().PrepareForNewWindow(registryIndex);
    WindowRegistry::Instance()[registryIndex].hwnd = window.handle();
    SetRegistryIndex(window.handle(), registryIndex);
    host.SetWindowHandle(window.handle());
  }
  // The registry is cleared before the members are destroyed, so no record keeps pointing at the
  // host or at the controls.
  void TearDown() override { WindowRegistry::Instance().Clear(); }

  FakeControl& AddControl(int parent = 0, RECT rect = {0, 0, 10, 10}) {
    controls.push_back(std::make_unique<FakeControl>());
    FakeControl& control = *controls.back();
    const int index = NewControlRecord(window.handle(), 16, rect, parent);
    // Binds the new record to this control object, which is how SendToControl reaches it.
    StoreControlThunks(Record(), index, control);
    control.SetWindowHandle(window.handle());
    control.SetControlIndex(index);
    control.SetParentIndex(parent);
    control.SetVisibleFlag(1);
    // Control indices start at 1 and follow the order of AddControl, so index n is controls[n -
    // 1]; a parent must be added before its child.
    if (parent > 0) controls[parent - 1]->AddChild(index);
    return control;
  }
  WindowRecord& Record() { return WindowRegistry::Instance()[registryIndex]; }
  // The index must name an existing control record; the result is dereferenced without a check.
  ControlRecord& RecordOf(int index) { return *Record().Control(index); }
  HWND Host() { return window.handle(); }

  TestWindow window{DefWindowProcA};
  FakeHost host;
  int registryIndex = 0;
  std::vector<std::unique_ptr<FakeControl>> controls;
};

}  // namespace tovik::test
