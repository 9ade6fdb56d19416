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
  // The error a creation of the same name meets here: ERROR_ACCESS_DENIED where it is refused
  // as Windows refuses it; 0 when a handle was given (it is closed again).
  DWORD CreationError() const;

 private:
  Text name_;
  HANDLE handle_ = nullptr;
  bool existedBefore_ = false;
};

}  // namespace tovik::test
