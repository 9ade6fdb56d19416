#include "ui/controls/tooltip.h"

#include <commctrl.h>

#include <utility>

#include "graphics/gdi_helpers.h"
#include "ui/core/common_controls.h"

namespace tovik {
namespace {

constexpr char kTipProcedureProperty[] = "Tovik_TipProc";

// The common controls' tip paints its background, then its text, straight into its window;
// where the display shows a window's pixels as they are drawn (Wine's window surfaces are
// flushed whenever the thread looks at its messages), a screen can catch the tip without its
// text. Painted into a memory image and copied in one step, it reaches the window whole.
LRESULT CALLBACK PaintTipWhole(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kTipProcedureProperty));
  if (!previous) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole client area
    case WM_PAINT: {
      if (wParam != 0) break;  // a paint into a given DC is the control's own
      PAINTSTRUCT paint = {};
      HDC dc = BeginPaint(window, &paint);
      RECT client = {};
      GetClientRect(window, &client);
      const MemoryDc image = CreateMemoryDc(client);
      if (dc && image && GetCurrentObject(image.Get(), OBJ_BITMAP)) {
        CallWindowProcA(previous, window, WM_PAINT, reinterpret_cast<WPARAM>(image.Get()), 0);
        BitBlt(dc, 0, 0, client.right, client.bottom, image.Get(), 0, 0, SRCCOPY);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      RemovePropA(window, kTipProcedureProperty);
      break;
    default:
      break;
  }
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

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
  if (tipWindow_) {
    SetPropA(tipWindow_, kTipProcedureProperty,
             reinterpret_cast<HANDLE>(GetWindowLongPtrA(tipWindow_, GWLP_WNDPROC)));
    SetWindowLongPtrA(tipWindow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintTipWhole));
  }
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
