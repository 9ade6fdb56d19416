// Library functions of the keyboard focus that work on a host window handle.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tovik {

// With `set` non-zero the control's tab stop becomes `value`; returns the tab stop. 0 for a
// window that is no library host or an index outside its control list.
std::int32_t ControlFocusable(HWND window, int index, std::int32_t value = 0, int set = 0);

}  // namespace tovik
