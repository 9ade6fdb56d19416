// For tests that open the program's windows: a fresh App and the UI library around each test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"

namespace tovik::test {

class AppWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitGlobals();
    InitUiLibrary();
  }
  void TearDown() override {
    FreeGlobals();
    WindowRegistry::Instance().Clear();
  }
};

// A left click at client coordinates, as the window's messages.
inline void ClickAt(HWND window, int x, int y) {
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace tovik::test
