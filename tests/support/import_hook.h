// Redirects one platform function this test executable imports, for the hook's lifetime, so a
// test can observe what the library asks of the platform (how many images it makes, what it
// pushes to the screen). Only calls made through the executable's import table are seen.
#pragma once

#include <windows.h>

namespace tovik::test {

class ImportHook {
 public:
  // `replacement` must have the function's signature; it may call Original().
  ImportHook(const char* dll, const char* function, void* replacement);
  ~ImportHook();
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;

  bool Installed() const { return slot_ != nullptr; }
  template <typename Function>
  Function Original() const {
    return reinterpret_cast<Function>(original_);
  }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

}  // namespace tovik::test
