// Support for tests of controls that repeat while held (scroll bar, spin button): the left
// button as the repeat ticks see it, a fixture that holds it down, and a handler that records
// the last word it is called with.
#pragma once

#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/controls/test_control.h"
#include "ui/controls/hold_repeat.h"

// gtest compares rectangles found in the global namespace, where RECT lives.
inline bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

namespace tovik::test {

// Tests press by message while the real button is up, so they say whether it is held.
inline bool& ButtonHeld() {
  static bool held = true;
  return held;
}

// What a handler of (window, index, word) heard, in order.
inline std::vector<INT_PTR>& Heard() {
  static std::vector<INT_PTR> heard;
  return heard;
}
inline LRESULT CALLBACK RecordWord(HWND, INT_PTR, INT_PTR word) {
  Heard().push_back(word);
  return 0;
}

inline LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// A control test whose left button counts as held until a test lets it go.
class HeldButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Heard().clear();
    ButtonHeld() = true;
    saved_ = LeftButtonDownQuery();
    LeftButtonDownQuery() = +[] { return ButtonHeld(); };
  }
  void TearDown() override {
    LeftButtonDownQuery() = saved_;
    ControlTest::TearDown();
  }

 private:
  ButtonDownQuery saved_ = nullptr;
};

}  // namespace tovik::test
