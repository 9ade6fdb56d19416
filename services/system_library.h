// A DLL of the Windows system folder, loaded when a holder is made and freed with it.
//
// Only the system folder is searched, so no file of that name beside the program (or in the
// current folder) can be loaded in its place. Programs load such DLLs on first use instead of
// importing them when a DLL is not needed to start: each import costs start-up time.
#pragma once

#include <windows.h>

namespace tovik {

// The DLL of that bare name from the system folder, or nullptr; the caller frees it.
HMODULE LoadFromSystemFolder(const wchar_t* name);

class SystemLibrary {
 public:
  // `name` is a bare file name, such as L"comctl32.dll".
  explicit SystemLibrary(const wchar_t* name);
  ~SystemLibrary();
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  // The exported function as the given function pointer type; nullptr when the DLL did not
  // load or has no such export.
  template <typename Function>
  Function Find(const char* name) const {
    if (!module_) return nullptr;
    // Through the generic function pointer type, which converts to any other without a warning.
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace tovik
