#include "services/system_library.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace tovik {
namespace {

TEST(SystemLibraryTest, LoadsASystemDllAndFindsItsFunctionsTyped) {
  SystemLibrary library(L"comdlg32.dll");
  ASSERT_TRUE(library.Loaded());
  using ChooseColor = BOOL(WINAPI*)(LPVOID);
  EXPECT_NE(library.Find<ChooseColor>("ChooseColorA"), nullptr);
  EXPECT_EQ(library.Find<ChooseColor>("NoSuchExportOfTovik"), nullptr);

  SystemLibrary missing(L"tovik_no_such_library.dll");
  EXPECT_FALSE(missing.Loaded());
  EXPECT_EQ(missing.Find<ChooseColor>("ChooseColorA"), nullptr);
}

// A DLL put beside the program must not be taken for a system DLL of that name, although the
// default search finds it there first.
TEST(SystemLibraryTest, AFileBesideTheProgramIsNeverLoaded) {
  wchar_t program[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  std::wstring folder(program);
  folder.resize(folder.find_last_of(L'\\') + 1);
  const std::wstring name = L"tovik_planted_" + std::to_wstring(GetCurrentProcessId()) + L".dll";
  const std::wstring planted = folder + name;
  // Any loadable image serves: a copy of this test program.
  ASSERT_TRUE(CopyFileW(program, planted.c_str(), FALSE));
  HMODULE found = LoadLibraryW(name.c_str());
  EXPECT_NE(found, nullptr) << "the default search should find the planted file";
  if (found) FreeLibrary(found);
  {
    SystemLibrary library(name.c_str());
    EXPECT_FALSE(library.Loaded());
  }
  EXPECT_TRUE(DeleteFileW(planted.c_str()));
}

}  // namespace
}  // namespace tovik
