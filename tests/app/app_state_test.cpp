/*
 * Checks the process-wide App that InitGlobals builds and FreeGlobals ends, with a fresh App for
 * each test. The tests cover the size of every array and the identity of its elements, the empty
 * starting values and unopened windows, one-based indexing with a fatal error outside the range,
 * and Release followed by FreeGlobals leaving no App to reach.
 */
#include "app/app_state.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/fatal_error_trap.h"
#include "ui/core/library_startup.h"

namespace tovik::test {
namespace {

// Holds only if iteration visits Count() elements, each at its own address; for example, three
// elements sharing one address give a set of 1 against a count of 3.
template <typename T>
bool Distinct(Array<T>& array) {
  std::set<const void*> seen;
  for (T& element : array) seen.insert(&element);
  return static_cast<int>(seen.size()) == array.Count();
}

class AppStateTest : public ::testing::Test {
 protected:
  void SetUp() override { InitGlobals(); }
  void TearDown() override { FreeGlobals(); }
};

TEST_F(AppStateTest, TheSetUpBuildsEveryArrayWithItsCountAndDistinctElements) {
  App& app = TheApp();
  EXPECT_EQ(app.mainButtons.Count(), 3);
  EXPECT_EQ(app.themeIcons.Count(), 3);
  EXPECT_EQ(app.mainImageList.Count(), 2);
  EXPECT_EQ(app.captionButtons.Count(), 1);
  EXPECT_EQ(app.mainSkin.Count(), 2);
  EXPECT_EQ(app.aboutButtons.Count(), 3);
  EXPECT_EQ(app.updaterButtons.Count(), 1);
  EXPECT_TRUE(Distinct(app.mainButtons));
  EXPECT_TRUE(Distinct(app.mainSkin));
  for (const Bytes& icon : app.themeIcons) EXPECT_TRUE(icon.empty());
}

TEST_F(AppStateTest, EverythingStartsEmptyAndNoWindowIsOpened) {
  App& app = TheApp();
  EXPECT_EQ(app.serverReached, 0);
  EXPECT_EQ(app.countdownTarget, 0.0);
  EXPECT_EQ(app.countdownFinished, 0);
  EXPECT_EQ(app.themeColor, 0u);
  EXPECT_TRUE(app.appVersion.empty());
  EXPECT_TRUE(app.dataFolder.empty());
  EXPECT_TRUE(app.updateUrl.empty());
  EXPECT_EQ(app.mainWindow->WindowHandle(), nullptr);
  EXPECT_EQ(app.settingsWindow->WindowHandle(), nullptr);
  EXPECT_EQ(app.captionButtons[1].ControlIndex(), 0);
  EXPECT_NE(LibraryGlobals().gdiPlusStarted, 0);  // started by the objects' set-up
}

TEST_F(AppStateTest, ArraysAreIndexedFromOneAndAnIndexOutsideIsFatal) {
  FatalErrorTrap trap;
  // The three main buttons are valid at indexes 1 to 3, so 0 and 4 are one past each end; under
  // the trap the fatal error arrives as a thrown FatalErrorRaised.
  EXPECT_THROW(TheApp().mainButtons[0], FatalErrorRaised);
  EXPECT_THROW(TheApp().mainButtons[4], FatalErrorRaised);
}

TEST_F(AppStateTest, ReleasingEndsEveryObjectAndTheAppItself) {
  App& app = TheApp();
  app.appVersion = "2.3";
  app.Release();
  EXPECT_FALSE(app.mainWindow.Alive());
  EXPECT_FALSE(app.updaterWindow.Alive());
  EXPECT_EQ(app.mainButtons.Count(), 0);
  EXPECT_TRUE(app.appVersion.empty());
  // TearDown calls FreeGlobals again after this, on an App that is already gone.
  FreeGlobals();
  EXPECT_EQ(AppAlive(), 0);
  FatalErrorTrap trap;
  EXPECT_THROW(TheApp(), FatalErrorRaised);
}

}  // namespace
}  // namespace tovik::test
