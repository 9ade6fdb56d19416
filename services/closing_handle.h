// A handle closed by its own call when its holder goes: the Win32 handles the services and the
// UI core hold for one scope (kernel objects, WinINet and WinHTTP handles).
#pragma once

#include <windows.h>

#include <utility>

namespace tovik {

// `Close` is a plain function of this program: an imported one has no constant address.
template <typename H, auto Close>
class ClosingHandle {
 public:
  ClosingHandle() = default;
  explicit ClosingHandle(H handle) : handle_(handle) {}
  ~ClosingHandle() { reset(); }
  ClosingHandle(ClosingHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  ClosingHandle& operator=(ClosingHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ClosingHandle(const ClosingHandle&) = delete;
  ClosingHandle& operator=(const ClosingHandle&) = delete;

  H get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset(H handle = nullptr) {
    if (H old = std::exchange(handle_, handle)) Close(old);
  }

 private:
  H handle_ = nullptr;
};

inline void CloseKernelHandle(HANDLE handle) { CloseHandle(handle); }
// A thread, event, timer or file handle.
using KernelObject = ClosingHandle<HANDLE, &CloseKernelHandle>;

// KernelObject that also takes CreateFile's INVALID_HANDLE_VALUE as "no handle".
class KernelHandle : public KernelObject {
 public:
  KernelHandle() = default;
  explicit KernelHandle(HANDLE handle)
      : KernelObject(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  void Reset() { reset(); }
};

}  // namespace tovik
