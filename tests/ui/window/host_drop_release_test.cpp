// Every drop handed to a host window is given back to the shell, handled or not.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/import_hook.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// Handles that reached the hooked DragFinish, in call order. As a function-local static it exists
// before the hook can first fire, and each case clears it before sending its own drop.
std::vector<HDROP>& Finished() {
  static std::vector<HDROP> drops;
  return drops;
}

// Set only between SetUp and TearDown, and CountingDragFinish dereferences it to reach the real
// function, so the hook must not fire outside that span.
test::ImportHook* g_hook = nullptr;

// Replacement placed in the import table. It records the handle, then calls shell32's own
// DragFinish so the drop's memory is still released.
void WINAPI CountingDragFinish(HDROP drop) {
  Finished().push_back(drop);
  g_hook->Original<decltype(&DragFinish)>()(drop);
}

LRESULT CALLBACK IgnoreDrop(HWND, const char*, LPARAM, INT_PTR) { return 0; }

// Lays out a DROPFILES header followed by the name and two zero bytes, one ending the name and one
// ending the list. For "C:\\dropped.txt" (14 characters) the size is sizeof(DROPFILES) + 16.
// GMEM_ZEROINIT leaves fWide at 0, so the name is read as ANSI.
HDROP MakeDrop(const std::string& name) {
  const size_t size = sizeof(DROPFILES) + name.size() + 2;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
  files->pFiles = sizeof(DROPFILES);
  std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), name.c_str(), name.size() + 1);
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

class DropReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Finished().clear();
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
    window = host.Create({.left = 50, .top = 50, .width = 200, .height = 150, .layered = 0});
    ASSERT_NE(window, nullptr);
    g_hook = &hook;
    ASSERT_TRUE(hook.Installed());
  }
  void TearDown() override {
    g_hook = nullptr;
    if (IsWindow(window)) DestroyWindow(window);
    WindowRegistry::Instance().Clear();
  }

  test::ImportHook hook{"shell32.dll", "DragFinish",
                        reinterpret_cast<void*>(&CountingDragFinish)};
  HostWindow host;
  HWND window = nullptr;
};

TEST_F(DropReleaseTest, EveryDropIsFinishedWithOrWithoutAHandler) {
  struct Case {
    const char* name;
    DropFilesHandler handler;
  };
  // The same window receives a drop with no dropFilesHandler and then one with a handler that
  // returns 0.
  for (const Case& c : {Case{"no handler", nullptr}, Case{"handler", &IgnoreDrop}}) {
    SCOPED_TRACE(c.name);
    Finished().clear();
    host.State().handlers.dropFilesHandler = c.handler;
    const HDROP drop = MakeDrop("C:\\dropped.txt");
    SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    // Passes only if DragFinish ran exactly once for this drop, and with this same handle.
    EXPECT_EQ(Finished(), std::vector<HDROP>{drop});
  }
}

}  // namespace
}  // namespace tovik
