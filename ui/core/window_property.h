// Window properties as the library uses them: named numbers and handles on a window.
#pragma once

#include <windows.h>

namespace tovik {

// The property's value; 0 when it is not set or there is no window.
inline INT_PTR Property(HWND window, const char* name) {
  return window ? reinterpret_cast<INT_PTR>(GetPropA(window, name)) : 0;
}

inline void SetProperty(HWND window, const char* name, INT_PTR value) {
  SetPropA(window, name, reinterpret_cast<HANDLE>(value));
}

}  // namespace tovik
