// A menu gives back its registry record, stub and window class when its window fails to come
// up, and its class never outlives the stub it points at.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/controls/popup_menu_fixture.h"
#include "ui/render/window_creation_helpers.h"

namespace tovik::test {
namespace {

std::string g_refusedClass;

// Refuses the creation of every menu window on this thread and notes its class.
LRESULT CALLBACK RefuseMenuWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
    const char* name = create->lpcs->lpszClass;
    if (!IS_INTRESOURCE(name) && std::string(name).rfind("MeCDck_", 0) == 0) {
      g_refusedClass = name;
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool ClassRegistered(const std::string& name, WNDPROC* procedure = nullptr) {
  WNDCLASSEXA info = {};
  info.cbSize = sizeof info;
  if (!GetClassInfoExA(GetModuleHandleA(nullptr), name.c_str(), &info)) return false;
  if (procedure) *procedure = info.lpfnWndProc;
  return true;
}

using PopupMenuTeardownTest = PopupMenuTest;

TEST_F(PopupMenuTeardownTest, AFailedCreateKeepsNoRecordStubOrClass) {
  g_refusedClass.clear();
  PopupMenu menu;
  HHOOK hook = SetWindowsHookExA(WH_CBT, &RefuseMenuWindows, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  const HWND refused = menu.Create({});
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(refused, nullptr);
  ASSERT_FALSE(g_refusedClass.empty());
  const int index = std::stoi(g_refusedClass.substr(7));
  EXPECT_EQ(menu.RegistryIndex(), 0);
  EXPECT_FALSE(ClassRegistered(g_refusedClass));
  WindowRegistry& registry = WindowRegistry::Instance();
  ASSERT_TRUE(registry.IsValidIndex(index));
  EXPECT_EQ(registry[index].released, 1);
  EXPECT_FALSE(registry[index].windowProcThunk);
  EXPECT_EQ(registry.FindFree(), index);

  // The same object comes up normally afterwards, on the record it gave back.
  const HWND window = menu.Create({});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(menu.RegistryIndex(), index);
  menu.Destroy();
}

TEST_F(PopupMenuTeardownTest, ADestroyedMenusClassNeverPointsAtItsFreedStub) {
  PopupMenu menu;
  ASSERT_NE(menu.Create({}), nullptr);
  const std::string name = menu.ClassName();
  const WNDPROC stub = reinterpret_cast<WNDPROC>(
      WindowRegistry::Instance()[menu.RegistryIndex()].windowProcThunk.Address());
  WNDPROC procedure = nullptr;
  ASSERT_TRUE(ClassRegistered(name, &procedure));
  ASSERT_EQ(procedure, stub);
  menu.Destroy();
  EXPECT_FALSE(ClassRegistered(name, &procedure) && procedure == stub);
  UnregisterRetiredClasses();  // what the next window's creation does
  EXPECT_FALSE(ClassRegistered(name));
}

}  // namespace
}  // namespace tovik::test
