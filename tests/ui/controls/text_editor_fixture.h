// A text editor on a test host, driven by messages: keys with modifiers held in the thread's
// key state, characters, mouse presses at text positions, and handler counters.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/controls/hold_test_support.h"
#include "ui/controls/text_editor.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {

inline int& Changes() {
  static int changes = 0;
  return changes;
}
inline LRESULT CALLBACK CountChange(HWND, INT_PTR) {
  ++Changes();
  return 0;
}

// The modifier keys as GetKeyState reads them on this thread.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

class TextEditorTest : public HeldButtonTest {
 protected:
  void SetUp() override {
    HeldButtonTest::SetUp();
    Changes() = 0;
    BYTE state[256] = {};
    SetKeyboardState(state);
  }
  void TearDown() override {
    editor.ClearState();
    HeldButtonTest::TearDown();
  }
  // At (10, 10) of the host.
  std::int32_t Make(TextEditorCreateOptions options = {}) {
    options.left = 10;
    options.top = 10;
    const std::int32_t index = editor.Create(window, options);
    editor.SetChangeHandler(&CountChange);
    return index;
  }
  std::int32_t MakeMultiLine(int width = 120, int height = 100) {
    return Make({.width = width, .height = height, .multiLine = true});
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendToControl(editor.ControlIndex(), window, message, wParam, lParam);
  }
  void Key(WPARAM key) { Send(WM_KEYDOWN, key, 0); }
  void KeyWith(std::initializer_list<int> held, WPARAM key) {
    HeldKeys keys(held);
    Key(key);
  }
  // A keyboard character: lparam carries a scan code.
  LRESULT Type(unsigned char c) { return Send(WM_CHAR, c, 0x001E0001); }
  void TypeText(const Text& text) {
    for (char c : text) Type(static_cast<unsigned char>(c));
  }
  void Focus() {
    editor.TakeFocus(0);
    Send(WM_SETFOCUS, 0, 0);
  }
  EditorDocument& Doc() { return *editor.Document(); }
  TextPosition Caret() { return Doc().caret; }
  // Host coordinates of a control-relative point.
  LPARAM HostPoint(int x, int y) { return MAKELPARAM(x + 10, y + 10); }
  // The middle of a line, the x of a column's left edge plus one.
  LPARAM PointAt(int p, int l, int column) {
    const RECT r = Doc().LineRect(p, l);
    const int x = column == 0 ? r.left : editor.ColumnX(p, l, column, 1);
    return HostPoint(x, (r.top + r.bottom) / 2);
  }

  TextEditor editor;
};

}  // namespace tovik::test
