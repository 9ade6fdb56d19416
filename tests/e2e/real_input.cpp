#include "tests/e2e/real_input.h"

#include <vector>

#include "tests/e2e/tovik_process.h"
#include "tests/support/test_environment.h"

namespace tovik::e2e {
namespace {

INPUT Mouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}

// The caret keys sit apart from the number pad's: without the flag Home would arrive as the
// pad's 7 (a character with Num Lock on).
bool IsExtendedKey(WORD key) {
  switch (key) {
    case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_INSERT: case VK_DELETE: case VK_PRIOR: case VK_NEXT:
      return true;
    default:
      return false;
  }
}

INPUT Key(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0);
  return input;
}

bool Send(std::vector<INPUT> inputs) {
  test::ExpectDisplayAlone("The real pointer and keyboard (SendInput)");
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
         inputs.size();
}

}  // namespace

POINT OnScreen(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

bool PointerTo(POINT screen) {
  // Moved through the input queue, as a press after it is: the window then sees the move
  // before the press. Put there directly (SetCursorPos), the move reaches the program through
  // the display on a way of its own, and a busy program can take the press first, on whatever
  // the pointer was over before.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT move = Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
  move.mi.dx = static_cast<LONG>((screen.x * 65536LL + width - 1) / width);
  move.mi.dy = static_cast<LONG>((screen.y * 65536LL + height - 1) / height);
  Send({move});
  auto there = [&] {
    POINT now = {};
    return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
  };
  return PollUntil(there, 3000);
}

bool MovePointer(HWND window, POINT client) { return PointerTo(OnScreen(window, client)); }

bool LeftClick() { return Send({Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)}); }

bool LeftDown() { return Send({Mouse(MOUSEEVENTF_LEFTDOWN)}); }

bool LeftUp() { return Send({Mouse(MOUSEEVENTF_LEFTUP)}); }

bool LeftDoubleClick() {
  return Send({Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP),
               Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
}

bool RealClick(HWND window, POINT client, bool twice) {
  if (!MovePointer(window, client)) return false;
  return twice ? LeftDoubleClick() : LeftClick();
}

bool PressKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
  }
  return Send(inputs);
}

bool PressWith(WORD held, WORD key) {
  return Send({Key(held, false), Key(key, false), Key(key, true), Key(held, true)});
}

}  // namespace tovik::e2e
