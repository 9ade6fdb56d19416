// Reading a tooltip's tools back from the tooltip window itself.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

namespace tovik::test {

struct ToolState {
  RECT rect;
  std::string text;
  UINT flags;
  HWND owner;
};

// Sizes the TOOLINFOA as version 1 and points it at the local 256-byte buffer, into which the
// tooltip copies the tool's text; returns nullopt when the tooltip knows no tool with this owner
// and id.
inline std::optional<ToolState> QueryTool(HWND tip, HWND owner, UINT_PTR id) {
  char text[256] = {};
  TOOLINFOA info = {};
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  info.hwnd = owner;
  info.uId = id;
  info.lpszText = text;
  if (!SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info))) return std::nullopt;
  return ToolState{info.rect, text, info.uFlags, info.hwnd};
}

// Compares all four edges, since RECT has no equality operator.
inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace tovik::test
