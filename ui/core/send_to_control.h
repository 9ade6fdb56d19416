// Delivering a message to a windowless control: (host window, 1-based control index) through
// the control's message entry kept in its host's window record. A synchronous call, never
// queued; handlers may send further messages from inside it.
#pragma once

#include <windows.h>

#include <optional>

namespace tovik {

// The control's answer, or -1 when the window is no library window, the index is not a live
// control, or the control has no message entry. After a press, release, hover or leave a
// control with an active state effect also gets one ControlMessage::Redraw.
// `firstWord` replaces the host handle as the first argument when given.
LRESULT SendToControl(int index, HWND host, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                      std::optional<HWND> firstWord = std::nullopt);

}  // namespace tovik
