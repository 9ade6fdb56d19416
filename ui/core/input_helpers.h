// Mouse capture, cursors, mouse positions and texts that travel as addresses in messages.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "services/bytes.h"

namespace tovik {

// 0 into the host's captured-control index; nothing for a window that is no library host.
void ClearCapturedControl(HWND window);

struct CaptureOptions {
  std::optional<int> cursor;   // a StandardCursor number
  HWND classWindow = nullptr;  // with a cursor: its class cursor becomes the arrow instead
};
// Captures the mouse for the window (releases it for 0), attaching to the window's thread for
// the call. Returns the result of detaching again.
BOOL SetMouseCapture(HWND window, const CaptureOptions& options = {});

// 1 cross, 2 help, 3 I-beam, 4 no, 5 size-all, 6 NE-SW, 7 N-S, 8 NW-SE, 9 W-E, 10 up arrow,
// 11 wait, 12 hand, any other number the arrow.
HCURSOR StandardCursor(int number);

// Screen position of the window's client origin; the focus window's when none is given.
POINT ClientOrigin(HWND window = nullptr);
// The cursor relative to the window's client area; its screen position without a window.
POINT CursorPosInClient(HWND window = nullptr);

struct MousePosOptions {
  int originX = 0, originY = 0;
  int offsetX = 0, offsetY = 0;
  LPARAM lParam = 0;  // a mouse message's packed position; 0 reads the live cursor
};
// The packed position less the offsets, both halves sign-extended (left of or above the
// window is negative); without one, the live cursor less origin and offset.
POINT RelativeMousePos(const MousePosOptions& options = {});

inline std::int32_t LowWordOfParam(std::int32_t value) { return value & 0xFFFF; }
inline int IsOne(std::int32_t value) { return value == 1 ? 1 : 0; }

// The address of a text's characters, to pass in a message parameter. Valid while the text
// lives unchanged.
inline LPARAM TextAddress(const Text& text) { return reinterpret_cast<LPARAM>(text.c_str()); }
// A copy of the zero-terminated text at an address; empty for 0.
Text TextFromPointer(const char* address);
Text TextFromPointer(LPARAM address);

struct HeapFreeDeleter {
  void operator()(char* block) const { HeapFree(GetProcessHeap(), 0, block); }
};
using HeapText = std::unique_ptr<char, HeapFreeDeleter>;
// A process-heap block of n spaces and a terminating zero; empty for n below 1.
HeapText AllocateBlankText(int n);

// Without the queue flag: GetAsyncKeyState (down now or pressed since the last query);
// with it: GetKeyState.
int KeyIsDown(int virtualKey, bool queueState = false);

}  // namespace tovik
