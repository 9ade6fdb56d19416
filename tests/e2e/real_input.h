// The real pointer and keyboard: input made through the system's input queue, which reaches
// whatever window the system finds under the pointer or with the keyboard focus, as a user's
// does (messages sent to a window would reach even a disabled one).
#pragma once

#include <windows.h>

#include <initializer_list>

namespace tovik::e2e {

// A client point of the window in screen coordinates.
POINT OnScreen(HWND window, POINT client);
// Puts the pointer at a screen point and waits until the system reports it there.
bool PointerTo(POINT screen);
// Puts the pointer at a client point of the window and waits until the system reports it there.
bool MovePointer(HWND window, POINT client);
// A press and release of the left button where the pointer is.
bool LeftClick();
// The left button pressed, or let go, where the pointer is.
bool LeftDown();
bool LeftUp();
// Two presses and releases in one go, as fast as a user's double click.
bool LeftDoubleClick();
// The pointer to a client point, then a click there.
bool RealClick(HWND window, POINT client, bool twice = false);
// Each key pressed and released in turn.
bool PressKeys(std::initializer_list<WORD> keys);
// A key pressed while another is held (Ctrl+A: PressWith(VK_CONTROL, 'A')).
bool PressWith(WORD held, WORD key);

}  // namespace tovik::e2e
