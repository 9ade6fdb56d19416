// A named event held the way another program (or a copy running elevated) may hold it: with an
// access list without entries, so that Windows refuses every other opener with
// ERROR_ACCESS_DENIED.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik::test {

class DeniedEvent {
 public:
  explicit DeniedEvent(const Text& name);
  ~DeniedEvent();
  DeniedEvent(const DeniedEvent&) = delete;
  DeniedEvent& operator=(const DeniedEvent&) = delete;

  // nullptr when the event could not be made.
  HANDLE handle() const { return handle_; }
  // True when the name was taken already (the handle is then the existing event's).
  bool existedBefore() const { return existedBefore_; }

 private:
  HANDLE handle_ = nullptr;
  bool existedBefore_ = false;
};

}  // namespace tovik::test
