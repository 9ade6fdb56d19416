// A kernel handle (thread, event, file) closed when its holder goes.
#pragma once

#include <windows.h>

#include "services/closing_handle.h"

namespace tovik {

// KernelObject that also takes CreateFile's INVALID_HANDLE_VALUE as "no handle".
class KernelHandle : public KernelObject {
 public:
  KernelHandle() = default;
  explicit KernelHandle(HANDLE handle)
      : KernelObject(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  void Reset() { reset(); }
};

}  // namespace tovik
