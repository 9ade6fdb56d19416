// AppWindowsTest with the names the main window reads set as the start routine sets them.
#pragma once

#include "tests/app/app_windows_fixture.h"

namespace tovik::test {

class AppFixture : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    App& app = TheApp();
    app.appName = "Tovik";
    app.uiFontName = "宋体";
    app.themeColor = 0xF58453;
  }
};

}  // namespace tovik::test
