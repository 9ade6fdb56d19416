// The registry index of each library window, kept in the process beside the window's property.
//
// Reading a window property is a round trip to the window server under Wine, and the registry
// index is read many times per frame. This map holds the same value for the windows whose
// property the library set, and loses an entry as soon as the property may no longer hold it
// (the record released, the window gone), so a later window given the same handle value never
// reads an old index. A miss says nothing: the caller then reads the property itself. Any
// thread may use it (threaded timers run handlers on threads of their own).
#pragma once

#include <windows.h>

#include <mutex>
#include <unordered_map>

namespace tovik {

class WindowIndexMap {
 public:
  // Records the index set as the window's property; 0 or less forgets the window.
  void Set(HWND window, int index);
  // The recorded index; false when the window is not recorded.
  bool Find(HWND window, int* index) const;
  void Forget(HWND window);
  // Forgets every window recorded with this index (its record was released or removed).
  void ForgetIndex(int index);
  void Clear();
  int Size() const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<HWND, int> indices_;
};

}  // namespace tovik
