/*
 * Helpers for mouse capture, standard cursors, mouse positions, texts passed by address in message
 * parameters, blank heap texts and key state, each a free function over Win32 calls.
 * SetMouseCapture uses StandardCursor to turn its cursor number into a cursor, and
 * CursorPosInClient subtracts ClientOrigin from the screen cursor.
 */
#include "ui/core/input_helpers.h"

#include <cstring>

#include "ui/core/window_registry.h"

namespace tovik {

void ClearCapturedControl(HWND window) {
  // WindowRecordOf gives null for a window without a record, so such a window is left unchanged.
  if (WindowRecord* record = WindowRecordOf(window)) record->capturedControl = 0;
}

BOOL SetMouseCapture(HWND window, const CaptureOptions& options) {
  if (options.cursor) {
    // With a class window, the class cursor becomes the arrow whatever number was given; the
    // number only picks a cursor for SetCursor.
    if (options.classWindow) {
      SetClassLongPtrA(options.classWindow, GCLP_HCURSOR,
                       reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
    } else {
      SetCursor(StandardCursor(*options.cursor));
    }
  }
  const DWORD self = GetCurrentThreadId();
  const DWORD target = window ? GetWindowThreadProcessId(window, nullptr) : self;
  // Joining this thread's input queue with the window's thread lets SetCapture take a window that
  // another thread owns; the join is undone before returning.
  AttachThreadInput(self, target, TRUE);
  if (window) {
    SetCapture(window);
  } else {
    ReleaseCapture();
  }
  return AttachThreadInput(self, target, FALSE);
}

HCURSOR StandardCursor(int number) {
  static const LPCSTR kCursors[] = {IDC_CROSS,  IDC_HELP,    IDC_IBEAM,  IDC_NO,
                                    IDC_SIZEALL, IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE,
                                    IDC_SIZEWE, IDC_UPARROW, IDC_WAIT,   IDC_HAND};
  // Numbers 1 to 12 index the table from 0, so 3 gives kCursors[2], the I-beam; 0 or 13 gives the
  // arrow.
  const LPCSTR name = number >= 1 && number <= 12 ? kCursors[number - 1] : IDC_ARROW;
  return LoadCursorA(nullptr, name);
}

POINT ClientOrigin(HWND window) {
  POINT origin = {0, 0};
  ClientToScreen(window ? window : GetFocus(), &origin);
  return origin;
}

POINT CursorPosInClient(HWND window) {
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  if (!window) return cursor;
  const POINT origin = ClientOrigin(window);
  // Example: cursor at (500, 300) and client origin at (100, 80) give (400, 220).
  return POINT{cursor.x - origin.x, cursor.y - origin.y};
}

POINT RelativeMousePos(const MousePosOptions& o) {
  // A packed position of exactly (0, 0) is also 0, so it too reads the live cursor.
  if (o.lParam != 0) {
    // The int16_t cast sign-extends each half, so a low word of 0xFFF6 becomes -10, left of the
    // window.
    const int x = static_cast<std::int16_t>(LOWORD(o.lParam));
    const int y = static_cast<std::int16_t>(HIWORD(o.lParam));
    return POINT{x - o.offsetX, y - o.offsetY};
  }
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  return POINT{cursor.x - o.originX - o.offsetX, cursor.y - o.originY - o.offsetY};
}

Text TextFromPointer(const char* address) { return address ? Text(address) : Text(); }
Text TextFromPointer(LPARAM address) {
  return TextFromPointer(reinterpret_cast<const char*>(address));
}

HeapText AllocateBlankText(int n) {
  if (n < 1) return nullptr;
  // One byte more than n for the terminating zero: n = 3 gives four bytes, three spaces and a
  // zero.
  char* block = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(n) + 1));
  if (!block) return nullptr;
  std::memset(block, ' ', static_cast<size_t>(n));
  block[n] = '\0';
  return HeapText(block);
}

int KeyIsDown(int virtualKey, bool queueState) {
  // Any nonzero state counts, so with the queue flag a toggled key such as Caps Lock reads 1 even
  // while up.
  return (queueState ? GetKeyState(virtualKey) : GetAsyncKeyState(virtualKey)) != 0 ? 1 : 0;
}

}  // namespace tovik
