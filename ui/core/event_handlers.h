// Finding and calling the user handlers of windows and controls, and running message filters.
//
// A control without its own handler for events 0-15 inherits its parent control's (asked with
// ControlMessage::GetEventHandler, so the search climbs the control tree); Destroyed and Timer
// are never inherited. Asking for the mouse, hover and focus handlers also records the
// control's VisualState, whether or not a handler exists.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/core/handler_types.h"

namespace tovik {

// Key bits passed to mouse and key handlers: 1 Ctrl, 2 Shift, 4 Alt (GetKeyState now).
int KeyFlags();

// A signed 32-bit value shifted right by 16 with the sign kept.
inline std::int32_t HighWordOfParam(std::int32_t value) { return value >> 16; }

// Calls the filter with (window, index, message, wParam, lParam) when there is one and its
// timing equals the phase (0 before, 1 after the element's own handling); else 0.
LRESULT RunMessageFilter(MessageFilterRoutine routine, std::int32_t timing, std::int32_t phase,
                         HWND window, INT_PTR index, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallMessageFilter(MessageFilterRoutine routine, HWND window, INT_PTR index, UINT message,
                          WPARAM wParam, LPARAM lParam);

// A control's handler for an event as its host sees it: through the control's event-handler
// stub (so inheritance and the VisualState side effect apply). nullptr when there is none, the
// window is no library window or the index is outside its control list.
Routine ControlEventHandler(HWND host, int index, int event);

// The order of control and handler for a left-button press over control `index` (the press is
// already known to be over it; focus and hover are the host's). Returns the host's answer:
// 0 stops the host's processing. Without a capture the control hears the press first and its
// LeftButtonDown handler runs only when it did not answer 0; while a control holds the capture,
// that control's handler runs first and the press reaches it only when the handler did not
// answer 0.
LRESULT DeliverLeftButtonDown(HWND host, int index, WPARAM wParam, LPARAM lParam);

}  // namespace tovik
