// A fresh App and UI library per test, with the names the main window reads set as the start
// routine sets them; everything is released again after the test.
#pragma once

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"

namespace tovik::test {

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitGlobals();
    InitUiLibrary();
    App& app = TheApp();
    app.appName = "Tovik";
    app.uiFontName = "宋体";
    app.themeColor = 0xF58453;
  }
  void TearDown() override {
    FreeGlobals();
    WindowRegistry::Instance().Clear();
  }
};

}  // namespace tovik::test
