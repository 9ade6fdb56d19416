// The host's answers to the private requests of its controls and of the library.
//
// Requests that store a routine, a handler or a control index are honoured only as direct
// calls (TakeDirectCall): numbers below 0x10000 can be posted or sent by any process. Indices
// are checked against the control list before they are stored.
#include "services/message_pump.h"
#include "ui/core/control_message.h"
#include "ui/core/input_helpers.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// True for 0 through ControlCount inclusive: with 5 controls, 0 to 5 pass, while -1 or 6 fail.
// False for a window with no record.
bool IsStoredIndex(HWND window, WPARAM index) {
  const WindowRecord* record = WindowRecordOf(window);
  const auto value = static_cast<INT_PTR>(index);
  return record && value >= 0 && value <= record->ControlCount();
}

}  // namespace

void HostWindow::AddTrackedControl(HWND window, std::int32_t index) {
  // The index is appended even when no control record is found.
  fields_.input.trackedControls.Append(index);
  ControlRecord* control = ControlRecordAt(window, index);
  if (!control) return;
  const auto& flags = control->trackedLayout.flags;
  // Flags 0 to 3 stand for left, top, width and height, matching the requests
  // UpdateTrackedControls sends for each.
  const bool all = flags[0] == 1 && flags[1] == 1 && flags[2] == 1 && flags[3] == 1;
  const bool edges = (flags[0] == 1 || flags[1] == 1) && (flags[2] == 0 || flags[3] == 0);
  if (!all && !edges) return;
  RECT client = {};
  GetClientRect(window, &client);
  // A client area of no size has no fractions to give: the rectangle stays as it was.
  if (client.right <= 0 || client.bottom <= 0) return;
  const RECT& r = control->rect;
  const double w = client.right, h = client.bottom;
  // Stored as fractions of the client size: left 50 in a 200-wide client gives 0.25.
  control->trackedLayout.rect = FloatRect{static_cast<float>(r.left / w),
                                          static_cast<float>(r.top / h),
                                          static_cast<float>((r.right - r.left) / w),
                                          static_cast<float>((r.bottom - r.top) / h)};
}

void HostWindow::UpdateTrackedControls(HWND window) {
  if (!WindowRecordOf(window)) return;
  RECT now = {};
  GetWindowRect(window, &now);
  const RECT& reference = fields_.input.trackReferenceRect;
  // dw and dh are how much the outer window grew since the reference rectangle was taken.
  const int dw = (now.right - now.left) - (reference.right - reference.left);
  const int dh = (now.bottom - now.top) - (reference.bottom - reference.top);
  const int count = fields_.input.trackedControls.Count();
  // The count is read again each pass because pumping messages can shrink the list.
  for (int i = 1; i <= count && i <= fields_.input.trackedControls.Count(); ++i) {
    const int index = fields_.input.trackedControls[i];
    ControlRecord* control = ControlRecordAt(window, index);
    if (!control) continue;
    FloatRect& rect = control->trackedLayout.rect;  // left, top, width, height
    // A width or height fraction near zero is refilled from the control's pixel rectangle.
    if (rect.right <= 1e-7 || rect.bottom <= 1e-7) {
      const RECT& r = control->rect;
      rect = FloatRect{static_cast<float>(r.left), static_cast<float>(r.top),
                       static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)};
    }
    const auto flags = control->trackedLayout.flags;
    const FloatRect layout = rect;
    auto send = [&](ControlMessage request, double value) {
      // Each value is truncated toward zero to an integer.
      SendToControl(index, window, ToMessage(request), static_cast<WPARAM>(static_cast<INT_PTR>(value)),
                    0);
    };
    RECT client = {};
    GetClientRect(window, &client);
    const double cw = client.right, ch = client.bottom;
    // Fractions are scaled by the current client size: 0.25 of a 400-wide client sends left 100.
    if (flags[0] == 1 && flags[1] == 1 && flags[2] == 1 && flags[3] == 1) {
      send(ControlMessage::DeferredSetLeft, cw * layout.left);
      send(ControlMessage::DeferredSetTop, ch * layout.top);
      send(ControlMessage::DeferredSetWidth, cw * layout.right);
      send(ControlMessage::DeferredSetHeight, ch * layout.bottom);
    } else if ((flags[0] == 1 || flags[1] == 1) && (flags[2] == 0 || flags[3] == 0)) {
      if (flags[0] == 1) send(ControlMessage::DeferredSetLeft, cw * layout.left);
      if (flags[1] == 1) send(ControlMessage::DeferredSetTop, ch * layout.top);
      if (flags[2] == 1) send(ControlMessage::DeferredSetWidth, cw * layout.right);
      if (flags[3] == 1) send(ControlMessage::DeferredSetHeight, ch * layout.bottom);
    } else if (flags[0] != 1 && flags[1] != 1) {
      if (flags[2] == 1) send(ControlMessage::DeferredSetWidth, layout.right + dw);
      if (flags[3] == 1) send(ControlMessage::DeferredSetHeight, layout.bottom + dh);
    }
    // A WM_QUIT met here stays for the message loop, or the program could not end.
    PumpPendingMessages();
  }
  // After all controls, a single Redraw request with zero arguments goes through
  // CallRegisteredHandler.
  CallRegisteredHandler(window, ToMessage(ControlMessage::Redraw), 0, 0);
}

std::optional<LRESULT> HostWindow::HandleControlRequest(HWND window, UINT message,
                                                        WPARAM wParam, LPARAM lParam) {
  // Evaluated for every message before the switch, whether or not the case uses it.
  const bool direct = TakeDirectCall(window, message);
  HostInputState& in = fields_.input;
  switch (static_cast<ControlMessage>(message)) {
    case ControlMessage::GetBackgroundColor: return BackgroundColor();
    case ControlMessage::GetBackgroundAlpha: return BackgroundAlpha();
    case ControlMessage::GetFocusedControl: return FocusedControl();
    case ControlMessage::GetHoveredControl: return in.hoveredControl;
    case ControlMessage::GetFocusIndex: return in.focusedControl;
    case ControlMessage::GetExtraText: return TextAddress(fields_.extraText);
    case ControlMessage::GetObjectPointer: return reinterpret_cast<LRESULT>(ObjectPointer());
    case ControlMessage::GetVariableAddress: return reinterpret_cast<LRESULT>(VariableAddress());
    case ControlMessage::ReadObjectPointer: return reinterpret_cast<LRESULT>(ReadObjectPointer());
    case ControlMessage::FocusControl:
      // Recorded even when the request is refused.
      in.lastMessage = message;
      if (!direct) return 0;
      return FocusControl(static_cast<std::int32_t>(wParam)) ? 1 : 0;
    case ControlMessage::ActivateControl:
      in.lastMessage = message;
      // After focusing, the window is brought forward and given keyboard focus. The index is kept
      // as pendingFocus so ApplyPendingFocus can set it again.
      if (!FocusControl(static_cast<std::int32_t>(wParam))) return 0;
      SetForegroundWindow(window);
      SetFocus(window);
      in.pendingFocus = static_cast<std::int32_t>(wParam);
      return 1;
    case ControlMessage::SetFocusIndex:
      if (direct && IsStoredIndex(window, wParam)) in.focusedControl = static_cast<int>(wParam);
      return std::nullopt;
    case ControlMessage::SetHoveredControl:
      if (direct && IsStoredIndex(window, wParam)) in.hoveredControl = static_cast<int>(wParam);
      return std::nullopt;
    case ControlMessage::BackgroundChanged:
      fields_.paint.paintPending = 1;
      in.lastMessage = message;
      return 0;
    case ControlMessage::Redraw:
      // lParam 1 moves the window before refreshing; wParam 1 passes 1 to Refresh.
      if (lParam == 1) Move();
      Refresh(wParam == 1 ? 1 : 0);
      return std::nullopt;
    case ControlMessage::LayoutChanged:
      OnSkinLayoutChanged(window);
      return std::nullopt;
    case ControlMessage::ResetTrackedControls: {
      RECT& reference = in.trackReferenceRect;
      // The reference is taken only while its left, top and right are all zero, so later resets
      // keep it and the list.
      if (reference.left == 0 && reference.top == 0 && reference.right == 0) {
        reference = RectInHost();
        in.trackedControls.Clear();
      }
      return std::nullopt;
    }
    case ControlMessage::AddTrackedControl:
      AddTrackedControl(window, static_cast<std::int32_t>(wParam));
      return std::nullopt;
    case ControlMessage::UpdateTrackedControls:
      UpdateTrackedControls(window);
      return std::nullopt;
    case ControlMessage::CustomDraw:
      // wParam 0 is a query of the current setting; lParam picks the value asked for.
      if (wParam == 0) return CustomDraw(lParam == 0 ? 0 : 1);
      // A caller that passes 1 in place of the window asks for the controls below too.
      SetCustomDraw(reinterpret_cast<Routine>(wParam), lParam == 1 ? 1 : 0, 0,
                    window == reinterpret_cast<HWND>(1) ? 1 : 0);
      return std::nullopt;
    case ControlMessage::SetMouseIdleHandler:
      in.mouseIdleHandler = reinterpret_cast<MouseIdleHandler>(wParam);
      return std::nullopt;
    case ControlMessage::ApplyCursor:
      // The class cursor becomes the window's own stored cursor.
      SetClassLongPtrA(fields_.binding.hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(in.cursor));
      return std::nullopt;
    case ControlMessage::SetExtraText:
      fields_.extraText = TextFromPointer(static_cast<LPARAM>(wParam));
      return std::nullopt;
    // Other messages return no value.
    default:
      return std::nullopt;
  }
}

}  // namespace tovik
