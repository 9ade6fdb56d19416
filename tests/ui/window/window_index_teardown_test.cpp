// A library window's registry index is answered in the process while it lives and by nothing
// once it is destroyed, so a later window given the same handle value reads no old index.
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

class WindowIndexTeardownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  void TearDown() override { WindowRegistry::Instance().Clear(); }
};

TEST_F(WindowIndexTeardownTest, ACreatedHostIsRecordedUntilDestroyed) {
  HostWindow host;
  const HWND window = host.Create({.width = 200, .height = 100, .visible = 0, .layered = 0});
  ASSERT_NE(window, nullptr);
  const int index = host.State().binding.registryIndex;
  ASSERT_GE(index, 1);
  EXPECT_EQ(RegistryIndexOf(window), index);
  EXPECT_EQ(RecordedRegistryIndexCount(), 1);  // answered without the window server
  DestroyWindow(window);
  EXPECT_EQ(RegistryIndexOf(window), 0);
  EXPECT_EQ(RecordedRegistryIndexCount(), 0);
}

TEST_F(WindowIndexTeardownTest, ATakenOverChildIsRecordedUntilDestroyed) {
  HostWindow root;
  const HWND rootWindow = root.Create({.width = 300, .height = 200, .visible = 0, .layered = 0,
                                       .showCaption = 0, .style = WS_POPUP});
  ASSERT_NE(rootWindow, nullptr);
  const HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 40,
                                     rootWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  HostWindow host;
  ASSERT_EQ(host.TakeOverChildWindow({.window = child, .parent = rootWindow}), child);
  const int index = host.State().binding.registryIndex;
  ASSERT_GE(index, 1);
  EXPECT_EQ(RegistryIndexOf(child), index);
  EXPECT_EQ(RecordedRegistryIndexCount(), 2);
  DestroyWindow(child);
  EXPECT_EQ(RegistryIndexOf(child), 0);
  EXPECT_EQ(RecordedRegistryIndexCount(), 1);
  EXPECT_EQ(RegistryIndexOf(rootWindow), root.State().binding.registryIndex);
  DestroyWindow(rootWindow);
  EXPECT_EQ(RecordedRegistryIndexCount(), 0);
}

}  // namespace
}  // namespace tovik
