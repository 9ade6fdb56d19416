#include "ui/controls/tooltip.h"

#include <commctrl.h>

#include <utility>

#include "ui/core/common_controls.h"

namespace tovik {
namespace {

// The tooltip class is registered by the common controls; once per process is enough.
void EnsureCommonControls() {
  static const bool ready = [] {
    INITCOMMONCONTROLSEX init = {};
    init.dwSize = sizeof(init);
    init.dwICC = ICC_WIN95_CLASSES;
    return comctl::InitCommonControlsEx(init) != FALSE;
  }();
  (void)ready;
}

}  // namespace

ToolTip& ToolTip::operator=(const ToolTip& other) {
  // Only the owner travels; this object's window (if any) stays its own.
  if (this != &other) ownerWindow_ = other.ownerWindow_;
  return *this;
}

ToolTip::ToolTip(ToolTip&& other) noexcept
    : tipWindow_(std::exchange(other.tipWindow_, nullptr)), ownerWindow_(other.ownerWindow_) {}

ToolTip& ToolTip::operator=(ToolTip&& other) noexcept {
  if (this != &other) {
    Destroy();
    tipWindow_ = std::exchange(other.tipWindow_, nullptr);
    ownerWindow_ = other.ownerWindow_;
  }
  return *this;
}

HWND ToolTip::Create(HWND owner, bool balloon) {
  Destroy();
  ownerWindow_ = owner;
  EnsureCommonControls();
  // TTS_ALWAYSTIP: tips show even while the owner window is inactive.
  const DWORD style = TTS_ALWAYSTIP | (balloon ? TTS_BALLOON : 0);
  tipWindow_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", style, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  SetMaxWidth(600);
  return tipWindow_;
}

void ToolTip::Destroy() {
  if (!tipWindow_) return;
  DestroyWindow(tipWindow_);
  tipWindow_ = nullptr;
}

LRESULT ToolTip::SendToolMessage(UINT message, std::int32_t toolId, const RECT& rect, LPSTR text) {
  if (!tipWindow_) return 0;
  TOOLINFOA info = {};
  // The first version's layout, measured for this target: the common controls of every version
  // accept it, where the full structure is refused by those without a version-6 manifest.
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = ownerWindow_;
  info.uId = static_cast<UINT_PTR>(static_cast<std::uint32_t>(toolId));
  info.rect = rect;
  info.lpszText = text;
  return SendMessageA(tipWindow_, message, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolTip::AddTool(std::optional<RECT> rect, const Text& text, std::int32_t toolId) {
  RECT area = {};
  if (rect) {
    area = *rect;
  } else {
    GetClientRect(ownerWindow_, &area);
  }
  Text copy = text;  // the tooltip copies the text; the message only wants a writable pointer
  SendToolMessage(TTM_ADDTOOLA, toolId, area, copy.data());
}

void ToolTip::AddCallbackTool(const RECT& rect, std::int32_t toolId) {
  SendToolMessage(TTM_ADDTOOLA, toolId, rect, LPSTR_TEXTCALLBACKA);
}

LRESULT ToolTip::SetBackColor(COLORREF color) {
  return tipWindow_ ? SendMessageA(tipWindow_, TTM_SETTIPBKCOLOR, color, 0) : 0;
}

LRESULT ToolTip::SetTextColor(COLORREF color) {
  return tipWindow_ ? SendMessageA(tipWindow_, TTM_SETTIPTEXTCOLOR, color, 0) : 0;
}

std::int32_t ToolTip::SetMaxWidth(std::int32_t width) {
  if (!tipWindow_) return 0;
  return static_cast<std::int32_t>(SendMessageA(tipWindow_, TTM_SETMAXTIPWIDTH, 0, width));
}

void ToolTip::RemoveTool(std::int32_t toolId) {
  SendToolMessage(TTM_DELTOOLA, toolId, RECT{}, nullptr);
}

std::int32_t ToolTip::ToolCount() {
  if (!tipWindow_) return 0;
  return static_cast<std::int32_t>(SendMessageA(tipWindow_, TTM_GETTOOLCOUNT, 0, 0));
}

void ToolTip::SetToolRect(std::int32_t toolId, const RECT& rect) {
  SendToolMessage(TTM_NEWTOOLRECTA, toolId, rect, nullptr);
}

void ToolTip::SetToolText(std::int32_t toolId, const Text& text) {
  Text copy = text;
  SendToolMessage(TTM_UPDATETIPTEXTA, toolId, RECT{}, copy.data());
}

void ToolTip::RelayMouseMove(POINT at) {
  if (!tipWindow_) return;
  MSG message = {};
  message.hwnd = ownerWindow_;
  message.message = WM_MOUSEMOVE;
  message.lParam = MAKELPARAM(at.x, at.y);
  message.time = GetMessageTime();
  message.pt = at;
  ClientToScreen(ownerWindow_, &message.pt);
  SendMessageA(tipWindow_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

}  // namespace tovik
