/*
 * Wraps the Win32 calls that window creation and teardown use: unregistering classes with a
 * deferred retry list, the work-area size, the program's default icons from a resource group, a
 * probe for a DLL export, and widening the message filter. RetireWindowClass and
 * UnregisterRetiredClasses share one process-wide list of class names that could not be
 * unregistered yet because a window still used them. Each retire call adds its name once and then
 * retries the whole list.
 */
#include "ui/render/window_creation_helpers.h"

#include <algorithm>
#include <vector>

namespace tovik {
namespace {

// Picks the directory entry that best fits a size x size icon, finds that RT_ICON resource and
// builds an icon from its bits; any failed step returns null, so the caller's icon stays 0.
HICON IconFromDirectory(HMODULE module, const BYTE* directory, int size) {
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

namespace {

// Never destroyed: windows are still torn down by the program's exit routine, which can run
// after the static objects built later than its registration (the first window torn down
// builds this list) have been destroyed; a destroyed list was then written into.
std::vector<Text>& RetiredClasses() {
  static std::vector<Text>* const names = new std::vector<Text>();
  return *names;
}

}  // namespace

void RetireWindowClass(HWND lastWindow, const Text& className) {
  if (className.empty()) return;
  // Changing the class procedure needs a live window of the class as the handle; with a null or
  // destroyed window this step is skipped, but the name is still queued.
  if (lastWindow && IsWindow(lastWindow)) {
    SetClassLongPtrA(lastWindow, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
  }
  std::vector<Text>& names = RetiredClasses();
  // Listed once only, so retiring the same class twice keeps a single entry.
  if (std::find(names.begin(), names.end(), className) == names.end()) {
    names.push_back(className);
  }
  // Retried at once: a class whose windows are all gone leaves now, and one still in use stays
  // listed for a later call.
  UnregisterRetiredClasses();
}

void UnregisterRetiredClasses() {
  std::vector<Text>& names = RetiredClasses();
  // remove_if keeps only the names that failed with ERROR_CLASS_HAS_WINDOWS; erase then drops
  // every other name in one pass.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const Text& name) {
                               if (UnregisterWindowClass(name)) return true;
                               // Gone already, or registered again by someone else: not ours.
                               return GetLastError() != ERROR_CLASS_HAS_WINDOWS;
                             }),
              names.end());
}

// Work area of the primary display, that is the screen less the taskbar; if the query fails the
// rectangle stays zero and 0 is returned.
int WorkAreaWidth() {
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area.right - area.left;
}

// Same query as WorkAreaWidth for the height, 0 on failure.
int WorkAreaHeight() {
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area.bottom - area.top;
}

DefaultIcons LoadDefaultIcons() {
  HMODULE module = GetModuleHandleA(nullptr);
  const LPCSTR groupType = MAKEINTRESOURCEA(14);  // RT_GROUP_ICON
  // Group 0x81 is tried first and the named group only as a fallback; with neither, both icons are
  // null.
  HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(0x81), groupType);
  if (!group) group = FindResourceA(module, "DEFAULT_ICON", groupType);
  if (!group) return {};
  const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
  if (!directory) return {};
  // Each size is looked up on its own, so one icon can be null while the other is made.
  return DefaultIcons{IconFromDirectory(module, directory, 16),
                      IconFromDirectory(module, directory, 32)};
}

int HasDllExport(const Text& library, const Text& function) {
  // The library is loaded only for the probe and freed again; a library that cannot be loaded
  // counts as not exporting the function.
  HMODULE module = LoadLibraryA(library.c_str());
  if (!module) return 0;
  const bool found = GetProcAddress(module, function.c_str()) != nullptr;
  FreeLibrary(module);
  return found ? 1 : 0;
}

void AllowDropMessages() {
  using ChangeFilter = BOOL(WINAPI*)(UINT message, DWORD flag);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  if (!user32) return;
  // Looked up at run time, so on a system without ChangeWindowMessageFilter the function does
  // nothing.
  auto change = reinterpret_cast<ChangeFilter>(
      reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilter")));
  if (!change) return;
  constexpr DWORD kAllow = 1;  // MSGFLT_ADD
  // Each message is added to the process-wide filter separately, and the results are ignored.
  change(WM_DROPFILES, kAllow);
  change(WM_COPYDATA, kAllow);
  change(0x49, kAllow);  // WM_COPYGLOBALDATA
}

}  // namespace tovik
