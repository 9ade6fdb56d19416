#include "services/dll_search.h"

#include <windows.h>
#include <delayimp.h>

#include <gtest/gtest.h>

#include <string>

#include "services/bytes.h"
#include "tests/support/child_process.h"

namespace tovik {
namespace {

// A loadable image beside this test program under a DLL name of its own (a copy of the
// program), which the default search finds first; removed when it goes.
class PlantedBesideProgram {
 public:
  explicit PlantedBesideProgram(const char* tag) {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    Text folder(program);
    folder.resize(folder.find_last_of('\\') + 1);
    name_ = "tovik_" + Text(tag) + "_" + std::to_string(GetCurrentProcessId()) + ".dll";
    path_ = folder + name_;
    planted_ = CopyFileA(program, path_.c_str(), FALSE) != FALSE;
  }
  ~PlantedBesideProgram() { DeleteFileA(path_.c_str()); }
  PlantedBesideProgram(const PlantedBesideProgram&) = delete;
  PlantedBesideProgram& operator=(const PlantedBesideProgram&) = delete;

  bool planted() const { return planted_; }
  const Text& name() const { return name_; }

 private:
  Text name_;
  Text path_;
  bool planted_ = false;
};

// Exit codes: 0 the planted file was not loaded after the restriction; 1 it was; 2 the default
// search did not find it before, so the run proves nothing.
const test::ChildRoutine kRestrictedChild("dll-search-restricted", [] {
  PlantedBesideProgram planted("restricted");
  if (!planted.planted()) ExitProcess(2);
  HMODULE before = LoadLibraryA(planted.name().c_str());
  if (!before) ExitProcess(2);
  FreeLibrary(before);
  RestrictDllSearchToSystemFolder();
  HMODULE after = LoadLibraryA(planted.name().c_str());
  ExitProcess(after ? 1 : 0);
});

TEST(DllSearchTest, AfterTheRestrictionAFileBesideTheProgramIsNotLoadedByName) {
  EXPECT_EQ(test::RunInChildProcess("dll-search-restricted"), 0u);
}

// The delay-load helper asks the hook first and then loads the name it is left with by the
// usual search: for a DLL missing from the system folder that must not find one elsewhere.
TEST(DelayLoadHookTest, LoadsFromTheSystemFolderAndLeavesTheHelperNoOtherFile) {
  ASSERT_NE(__pfnDliNotifyHook2, nullptr);
  char system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);

  DelayLoadInfo winmm = {};
  winmm.cb = sizeof(winmm);
  winmm.szDll = "winmm.dll";
  const auto module = reinterpret_cast<HMODULE>(
      reinterpret_cast<void*>(__pfnDliNotifyHook2(dliNotePreLoadLibrary, &winmm)));
  ASSERT_NE(module, nullptr);
  char path[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(module, path, MAX_PATH), 0u);
  EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, -1,
                           (Text(system) + "\\winmm.dll").c_str(), -1),
            CSTR_EQUAL)
      << path;
  FreeLibrary(module);

  PlantedBesideProgram planted("delayed");
  ASSERT_TRUE(planted.planted());
  DelayLoadInfo missing = {};
  missing.cb = sizeof(missing);
  missing.szDll = planted.name().c_str();
  EXPECT_EQ(__pfnDliNotifyHook2(dliNotePreLoadLibrary, &missing), nullptr);
  // What the helper would load next.
  HMODULE fallback = LoadLibraryA(missing.szDll);
  EXPECT_EQ(fallback, nullptr) << missing.szDll;
  if (fallback) FreeLibrary(fallback);
}

}  // namespace
}  // namespace tovik
