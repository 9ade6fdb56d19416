/*
 * Tests how a host window takes a cursor: a standard cursor number given as bytes or as an
 * argument, the bytes of a cursor file, or a path to one. After each change it reads the cursor
 * back from three places: the window's class, a named window property, and the host's input state.
 * Cursors the host makes itself are destroyed when they are replaced or when the window goes,
 * while shared system cursors never are. The class has to point at the new cursor before the old
 * one is freed, so it never shows a destroyed handle.
 */
#include <windows.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui/cursor_file.h"
#include "ui/core/cursor_bytes.h"
#include "ui/core/input_helpers.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

using test::CursorAlive;
using test::HotSpotOf;
using test::MakeCursorFile;

HCURSOR ClassCursor(HWND window) {
  return reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR));
}

// Reads the handle that the host stores as a window property under this name.
HCURSOR PropertyCursor(HWND window) {
  return reinterpret_cast<HCURSOR>(GetPropA(window, "Ck_YGbzz"));
}

class HostCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
    // The window is created hidden, because nothing here needs it shown.
    window = host->Create({.left = 20, .top = 20, .width = 200, .height = 120, .visible = 0,
                           .layered = 0, .showCaption = 0});
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // The host object is destroyed before the registry is cleared.
    host.reset();
    WindowRegistry::Instance().Clear();
  }

  std::unique_ptr<HostWindow> host = std::make_unique<HostWindow>();
  HWND window = nullptr;
};

TEST_F(HostCursorTest, AStandardNumberBecomesTheClassCursorAndTheProperty) {
  // Bytes holding a number pick a standard cursor: 12 gives the hand and 15 the arrow, and
  // SetCursor(3) gives the I-beam.
  EXPECT_EQ(host->SetCursorFromBytes(Bytes{12}), 1);
  EXPECT_EQ(ClassCursor(window), LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(PropertyCursor(window), LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(host->State().input.cursor, LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(host->SetCursorFromBytes(Bytes{15}), 1);
  EXPECT_EQ(ClassCursor(window), LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(host->SetCursor(3), 1);
  EXPECT_EQ(ClassCursor(window), LoadCursor(nullptr, IDC_IBEAM));
  // Shared system cursors are never destroyed.
  EXPECT_TRUE(CursorAlive(LoadCursor(nullptr, IDC_HAND)));
}

TEST_F(HostCursorTest, ReplacingAMadeCursorDestroysItAfterTheClassMovedOn) {
  // MakeCursorFile builds cursor-file bytes with the given hot spot, here 3, 5, which HotSpotOf
  // reads back from the made cursor.
  ASSERT_EQ(host->SetCursorFromBytes(MakeCursorFile(3, 5)), 1);
  const HCURSOR first = host->State().input.cursor;
  EXPECT_EQ(ClassCursor(window), first);
  EXPECT_EQ(HotSpotOf(first).x, 3);
  EXPECT_EQ(HotSpotOf(first).y, 5);
  ASSERT_EQ(host->SetCursorFromBytes(MakeCursorFile(7, 9)), 1);
  const HCURSOR second = host->State().input.cursor;
  EXPECT_NE(second, first);
  // The first made cursor is destroyed once the second has taken its place in the class and in the
  // property.
  EXPECT_FALSE(CursorAlive(first));
  EXPECT_EQ(ClassCursor(window), second);
  EXPECT_EQ(PropertyCursor(window), second);
  // Bytes that are refused keep the cursor in place.
  EXPECT_EQ(host->SetCursorFromBytes(Bytes{0, 0, 2}), 0);
  EXPECT_EQ(host->SetCursor(0, Text("C:\\no such folder\\none.cur")), 0);
  EXPECT_EQ(host->State().input.cursor, second);
  EXPECT_TRUE(CursorAlive(second));
  // A system cursor replaces it: the made one goes.
  EXPECT_EQ(host->SetCursor(12), 1);
  EXPECT_FALSE(CursorAlive(second));
}

TEST_F(HostCursorTest, WhileAControlIsUnderTheMouseTheClassCursorStays) {
  // While the hovered control is not 0, the class cursor stays as it is, but the state and the
  // property still take the new cursor.
  host->State().input.hoveredControl = 1;
  const HCURSOR before = ClassCursor(window);
  EXPECT_EQ(host->SetCursor(12), 1);
  EXPECT_EQ(ClassCursor(window), before);
  EXPECT_EQ(host->State().input.cursor, LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(PropertyCursor(window), LoadCursor(nullptr, IDC_HAND));

  // A made cursor the class still shows is never left there dead.
  host->State().input.hoveredControl = 0;
  ASSERT_EQ(host->SetCursorFromBytes(MakeCursorFile(1, 1)), 1);
  const HCURSOR made = host->State().input.cursor;
  host->State().input.hoveredControl = 2;
  // Even while a control is hovered, a made cursor that the class still shows is replaced in the
  // class before it is destroyed, so the class shows the I-beam.
  ASSERT_EQ(host->SetCursor(3), 1);
  EXPECT_FALSE(CursorAlive(made));
  EXPECT_EQ(ClassCursor(window), LoadCursor(nullptr, IDC_IBEAM));
}

TEST_F(HostCursorTest, EmptyBytesForgetTheCursorButLeaveWhatShowsIt) {
  ASSERT_EQ(host->SetCursorFromBytes(MakeCursorFile(2, 2)), 1);
  const HCURSOR made = host->State().input.cursor;
  // Empty bytes answer 0 and clear the state, but the class and the property keep the made cursor.
  EXPECT_EQ(host->SetCursorFromBytes(Bytes{}), 0);
  EXPECT_EQ(host->State().input.cursor, nullptr);
  EXPECT_EQ(ClassCursor(window), made);
  EXPECT_EQ(PropertyCursor(window), made);
  EXPECT_TRUE(CursorAlive(made));
  // The window still owns it: it goes with the window.
  DestroyWindow(window);
  EXPECT_FALSE(CursorAlive(made));
}

TEST_F(HostCursorTest, ACursorFileIsLoadedFromDiskAndGoesWithTheWindow) {
  // The temporary folder comes from the environment, and the test stops if it is unset.
  const std::string folder = test::EnvironmentValue("TOVIK_TEST_TMP");
  ASSERT_FALSE(folder.empty());
  const std::string path = folder + "\\host_cursor_test.cur";
  const Bytes file = MakeCursorFile(4, 6);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
  }
  ASSERT_EQ(host->SetCursor(0, Text(path)), 1);
  const HCURSOR loaded = host->State().input.cursor;
  EXPECT_EQ(HotSpotOf(loaded).x, 4);
  EXPECT_EQ(HotSpotOf(loaded).y, 6);
  EXPECT_EQ(ClassCursor(window), loaded);
  DeleteFileA(path.c_str());
  // Destroying the window destroys the loaded cursor and clears the handle in the state.
  DestroyWindow(window);
  EXPECT_FALSE(CursorAlive(loaded));
  EXPECT_EQ(host->State().input.cursor, nullptr);
}

}  // namespace
}  // namespace tovik
