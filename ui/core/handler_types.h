// The routine types the application registers with windows and controls.
//
// Each handler kind is a typed CALLBACK pointer called directly; words that may carry a handle
// or an address are pointer-sized. Slots and protocols that hold routines of several kinds keep
// them as a `Routine` (the one function pointer type every other converts to and back from
// without loss) and convert back to the kind their event or protocol fixes.
#pragma once

#include <windows.h>

namespace tovik {

using Routine = void (*)();

// Mouse buttons (events 0-3, 5, 6). For a control: (host window, control index, x, y, keys);
// for a window: (window, window handle again, x, y, keys). 0 cancels the library's default.
using MouseHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, int x, int y, int keys);
// Click, enter, leave, focus and destroy (events 4, 8, 9, 14-16). For a control:
// (host window, control index); for a window: (window, window handle) for Click and
// (window, 0) for the others. The result is not used.
using NotifyHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index);
// Keys (events 10, 11): (host window, control index or 0 for a window, virtual key, keys).
using KeyHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, WPARAM virtualKey, int keys);
// Resized and Moved (events 12, 13): (window, width or x, height or y).
using SizeHandler = LRESULT(CALLBACK*)(HWND window, int a, int b);
// The user timer (event 17): (window handle, timer id = control index).
using TimerHandler = void(CALLBACK*)(HWND window, INT_PTR timerId);
// Message filter: (window, control index, message, wParam, lParam); its result is dropped.
using MessageFilterRoutine = LRESULT(CALLBACK*)(HWND window, INT_PTR index, UINT message,
                                                WPARAM wParam, LPARAM lParam);

template <typename Fn>
Routine ToRoutine(Fn fn) {
  return reinterpret_cast<Routine>(fn);
}
template <typename Fn>
Fn FromRoutine(Routine routine) {
  return reinterpret_cast<Fn>(routine);
}

}  // namespace tovik
