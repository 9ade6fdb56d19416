// What the user sees of the program: pixels read off the shared screen, where a layered
// window shows (a window's own image under Wine would not).
#pragma once

#include <windows.h>

#include <vector>

namespace tovik::e2e {

// The screen's pixels (0x00RRGGBB plus whatever the display leaves in the top byte) of a
// client rectangle of `window`, row by row from the top.
std::vector<DWORD> Capture(HWND window, const RECT& client);

// Waits until the rectangle shows something other than `before` and holds still.
bool WaitForRedraw(HWND window, const RECT& client, const std::vector<DWORD>& before);

// How many pixels are the time-up red: strong red, little green and blue.
int RedPixels(const std::vector<DWORD>& pixels);

}  // namespace tovik::e2e
