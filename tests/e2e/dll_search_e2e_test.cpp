// DLLs planted beside a copy of the real Tovik.exe under the names of system DLLs are never
// loaded. Wine is told to look for those names as Windows looks for a DLL that is not one of its
// known DLLs (the program's folder first, then the system's), and a planted DLL that is loaded
// leaves a marker file behind. Wine takes a child's load order from its own environment, not
// from the one it is started with, so the order is set for the copy's file name in Wine's
// per-program settings instead of WINEDLLOVERRIDES.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/tovik_process.h"
#include "tests/support/http_test_server.h"
#include "tests/support/signed_samples.h"

namespace tovik::e2e {
namespace {

// The program's delay imports, the DLLs it loads by name, and those the system loads by name on
// its behalf at start, in the update check and in a download (the common controls' themes,
// WinHTTP's proxy scripts, the script engines, a cryptography provider). None is a known DLL.
// Left out, because Wine's own DLLs load them where Windows' do not, through a path of Wine's
// loader that still looks in the program's folder first: version.dll (an import of Wine's
// user32, loaded before the program's first instruction), crypt32.dll and bcrypt.dll (delay
// loads of Wine's WinHTTP and crypt32), windowscodecs.dll and propsys.dll (Wine's GDI+ decodes
// through them). The program's own loads of version.dll and crypt32.dll go through
// SystemLibrary, whose tests plant a file too. In a download dbghelp.dll is left out as well:
// Wine's wintrust delay-loads imagehlp, which imports it.
using Names = std::vector<const char*>;
const Names kPlantedNames = {
    "gdiplus.dll", "msimg32.dll", "winhttp.dll",  "wininet.dll", "dbghelp.dll",
    "comctl32.dll", "winmm.dll",  "wintrust.dll", "uxtheme.dll", "jsproxy.dll",
    "rsaenh.dll",  "jscript.dll", "vbscript.dll", "msscript.ocx",
};

Names Without(const Names& names, const char* left) {
  Names kept;
  for (const char* name : names) {
    if (lstrcmpiA(name, left) != 0) kept.push_back(name);
  }
  return kept;
}

Text PlantedDll() { return BuildFilePath(TOVIK_PLANTED_DLL_UNIX_PATH); }

// The copy's file name: Wine's per-program settings below apply to it alone.
constexpr char kCopyName[] = "TovikPlanted.exe";
constexpr char kOverridesKey[] = "Software\\Wine\\AppDefaults\\TovikPlanted.exe\\DllOverrides";

// Wine's load order for the planted names, for the copy only, while it lives: a DLL found in
// the program's folder first, the system's own otherwise ("n,b").
class SearchLikeWindows {
 public:
  explicit SearchLikeWindows(const Names& names) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kOverridesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
      return;
    }
    set_ = true;
    for (const char* name : names) {
      Text bare = name;
      if (bare.size() > 4 && bare.compare(bare.size() - 4, 4, ".dll") == 0) {
        bare.resize(bare.size() - 4);
      }
      static const char kOrder[] = "native,builtin";
      set_ = set_ && RegSetValueExA(key, bare.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(kOrder),
                                    sizeof(kOrder)) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
  }
  ~SearchLikeWindows() {
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\TovikPlanted.exe");
  }
  SearchLikeWindows(const SearchLikeWindows&) = delete;
  SearchLikeWindows& operator=(const SearchLikeWindows&) = delete;
  bool Set() const { return set_; }

 private:
  bool set_ = false;
};

// The names of the files in the folder.
std::vector<Text> FilesIn(const Text& folder) {
  std::vector<Text> names;
  WIN32_FIND_DATAA found = {};
  const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

bool MainWindowShown(HWND window) { return IsWindow(window) && IsWindowVisible(window); }

bool UpdaterGone() {
  const HWND updater = FindWindowA(nullptr, "Tovik升级中..");
  return !updater || !IsWindowVisible(updater);
}

// A signed copy of Tovik.exe alone in a folder with a planted DLL of each name, and a folder
// for the markers of the planted DLLs that get loaded.
class PlantedProgram {
 public:
  explicit PlantedProgram(const Names& names) : order_(names) {
    copied_ = CopyFileA(test::SignedSample("running.exe").c_str(), path().c_str(), FALSE) != FALSE;
    for (const char* name : names) {
      copied_ = copied_ && CopyFileA(PlantedDll().c_str(), (folder() + name).c_str(), FALSE);
    }
  }
  bool Ready() const { return copied_ && order_.Set(); }
  const Text& folder() const { return folder_.path(); }
  Text path() const { return folder() + kCopyName; }
  const Text& markers() const { return markers_.path(); }
  StartOptions Options(const Text& service) const {
    return {path(),
            {{"TOVIK_PLANTED_MARKERS", markers().substr(0, markers().size() - 1)},
             {"TOVIK_API_BASE_URL", service}}};
  }

 private:
  test::ScratchFolder folder_{"tovik-planted-"};
  test::ScratchFolder markers_{"tovik-markers-"};
  SearchLikeWindows order_;
  bool copied_ = false;
};

class DllSearchE2e : public ::testing::Test {
 protected:
  AppDataFolder appData;
};

TEST_F(DllSearchE2e, APlantedDllLeavesAMarkerWhenLoaded) {
  // The detector itself: loaded by its path, under a name no DLL of this process has, a planted
  // DLL fails and says so.
  test::ScratchFolder folder("tovik-probe-");
  test::ScratchFolder markers("tovik-markers-");
  ASSERT_TRUE(CopyFileA(PlantedDll().c_str(), (folder.path() + "tovik_probe.dll").c_str(), FALSE));
  const Text into = markers.path().substr(0, markers.path().size() - 1);
  SetEnvironmentVariableA("TOVIK_PLANTED_MARKERS", into.c_str());
  const HMODULE module = LoadLibraryA((folder.path() + "tovik_probe.dll").c_str());
  SetEnvironmentVariableA("TOVIK_PLANTED_MARKERS", nullptr);
  EXPECT_EQ(module, nullptr);
  EXPECT_EQ(FilesIn(markers.path()), std::vector<Text>{"tovik_probe.dll.loaded"});
}

TEST_F(DllSearchE2e, NoPlantedDllIsLoadedAtStartOrInTheCheck) {
  PlantedProgram program(kPlantedNames);
  ASSERT_TRUE(program.Ready());
  // This build's own version: the check ends there.
  const std::string tag = test::UniqueTag("e2e-planted-check");
  const Text service = test::HttpTestServerUrl(
      "/t/" + tag + test::CannedReplyPath(200, R"({"msg":{"app_bb":"2.3","app_nurl":""}})"));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start(program.Options(service)));
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr) << "loaded: " << testing::PrintToString(FilesIn(program.markers()));
  EXPECT_EQ(FilesIn(program.markers()), std::vector<Text>{}) << "at start";
  ASSERT_TRUE(PollUntil([&] { return test::RecordedRequests(tag).size() == 1; }, 30000));
  // The answer has been read once the check's worker has gone and the window is still up.
  PollUntil([] { return false; }, 1500);
  EXPECT_TRUE(MainWindowShown(window));
  EXPECT_EQ(FilesIn(program.markers()), std::vector<Text>{}) << "in the check";
  SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_EQ(tovik.WaitForExit(), 0u);
  EXPECT_EQ(FilesIn(program.markers()), std::vector<Text>{}) << "at the end";
}

TEST_F(DllSearchE2e, NoPlantedDllIsLoadedAtStartInTheCheckOrInADownload) {
  PlantedProgram program(Without(kPlantedNames, "dbghelp.dll"));
  ASSERT_TRUE(program.Ready());
  // A newer version, whose download (a signed older build of ours) is fetched and verified,
  // then refused: the signature check's DLLs are loaded too.
  const std::string tag = test::UniqueTag("e2e-planted");
  const std::string download =
      test::HttpTestServerUrl("/t/" + tag + test::SignedSampleRoute("older.exe"));
  const std::string reply = R"({"msg":{"app_bb":"9.9","app_nurl":")" + download + R"("}})";
  const Text service = test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, reply));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start(program.Options(service)));
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr) << "loaded: " << testing::PrintToString(FilesIn(program.markers()));
  EXPECT_EQ(FilesIn(program.markers()), std::vector<Text>{}) << "at start";

  std::vector<std::string> requests;
  PollUntil(
      [&] {
        requests = test::RecordedRequests(tag);
        return requests.size() >= 2;
      },
      30000);
  ASSERT_EQ(requests.size(), 2u) << "the check, then the download";
  EXPECT_EQ(FilesIn(program.markers()), std::vector<Text>{}) << "in the check";

  // Downloaded, verified and refused: the timer comes back and the download is gone.
  ASSERT_TRUE(PollUntil(
      [&] {
        return MainWindowShown(window) && UpdaterGone() &&
               !PathExists(program.folder() + "KORVEXA.exe.tmp");
      },
      60000));
  EXPECT_EQ(FilesIn(program.markers()), std::vector<Text>{}) << "in the download";

  SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_EQ(tovik.WaitForExit(), 0u);
  EXPECT_EQ(FilesIn(program.markers()), std::vector<Text>{}) << "at the end";
}

}  // namespace
}  // namespace tovik::e2e
