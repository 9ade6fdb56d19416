/*
 * Module-level Win32 helpers used around window creation. They unregister a class of the running
 * executable, measure the work area, and load the executable's default small and large icons. They
 * also probe a DLL for an export and open the message filter for dropped files.
 */
#include "ui/window/window_creation_helpers.h"

namespace tovik {
namespace {

HICON IconFromDirectory(HMODULE module, const BYTE* directory, int size) {
  // Picks the directory entry that best fits size x size; an id of 0 means no entry fits, so there
  // is no icon.
  const int id = LookupIconIdFromDirectoryEx(const_cast<PBYTE>(directory), TRUE, size, size,
                                             LR_DEFAULTCOLOR);
  if (id == 0) return nullptr;
  HRSRC entry = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));  // RT_ICON
  if (!entry) return nullptr;
  auto* bits = static_cast<PBYTE>(LockResource(LoadResource(module, entry)));
  if (!bits) return nullptr;
  return CreateIconFromResourceEx(bits, SizeofResource(module, entry), TRUE, 0x00030000, 0, 0,
                                  LR_DEFAULTCOLOR);
}

}  // namespace

BOOL UnregisterWindowClass(const Text& className) {
  return UnregisterClassA(className.c_str(), GetModuleHandleA(nullptr));
}

int WorkAreaWidth() {
  RECT area = {};
  // SPI_GETWORKAREA gives the primary display's work area, without the taskbar.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area.right - area.left;
}

int WorkAreaHeight() {
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area.bottom - area.top;
}

DefaultIcons LoadDefaultIcons() {
  HMODULE module = GetModuleHandleA(nullptr);
  const LPCSTR groupType = MAKEINTRESOURCEA(14);  // RT_GROUP_ICON
  // The numbered group is tried before the named one; with neither, a default DefaultIcons is
  // returned.
  HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(0x81), groupType);
  if (!group) group = FindResourceA(module, "DEFAULT_ICON", groupType);
  if (!group) return {};
  const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
  if (!directory) return {};
  return DefaultIcons{IconFromDirectory(module, directory, 16),
                      IconFromDirectory(module, directory, 32)};
}

int HasDllExport(const Text& library, const Text& function) {
  // Loading the library runs its initialisation; the module is freed again straight away, whether
  // or not the export exists.
  HMODULE module = LoadLibraryA(library.c_str());
  if (!module) return 0;
  const bool found = GetProcAddress(module, function.c_str()) != nullptr;
  FreeLibrary(module);
  return found ? 1 : 0;
}

void AllowDropMessages() {
  using ChangeFilter = BOOL(WINAPI*)(UINT message, DWORD flag);
  // ChangeWindowMessageFilter is looked up at run time, so a user32 without it is skipped; it lets
  // these messages reach the process from lower-integrity senders.
  HMODULE user32 = GetModuleHandleA("user32.dll");
  if (!user32) return;
  auto change = reinterpret_cast<ChangeFilter>(
      reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilter")));
  if (!change) return;
  constexpr DWORD kAllow = 1;  // MSGFLT_ADD
  change(WM_DROPFILES, kAllow);
  change(WM_COPYDATA, kAllow);
  change(0x49, kAllow);  // WM_COPYGLOBALDATA
}

}  // namespace tovik
