// A control's default message handling: the standard messages (destruction, placement,
// visibility, focus, keys, wheel, hover) and the private requests every control answers.
// Whatever matches nothing answers 1.
#include "ui/controls/control_base.h"
#include "ui/core/control_message.h"
#include "ui/core/event_handlers.h"
#include "ui/core/input_helpers.h"
#include "ui/core/library_startup.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_queries.h"

namespace tovik {
namespace {

// Normal and system key messages are treated alike; only the down or up direction is told apart.
bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP ||
         message == WM_SYSKEYUP;
}

// Replies are addresses cast to LRESULT. The text overload points into the given Text's buffer,
// which stays valid only while that Text lives unchanged, which is why the handlers return member
// copies.
LRESULT Address(const void* address) { return reinterpret_cast<LRESULT>(address); }
LRESULT Address(const Text& text) { return reinterpret_cast<LRESULT>(text.c_str()); }
// Narrows a WPARAM to 32 bits for message arguments that carry plain numbers.
std::int32_t Word(WPARAM value) { return static_cast<std::int32_t>(value); }

}  // namespace

// Put in the host window's "Fc_hProc" property while a child window of the host has focus; it only
// forwards to DefWindowProcA.
LRESULT CALLBACK FocusWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT ControlBase::CallDefaultHandler(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
  return HandleDefaultMessage(window, message, wParam, lParam);
}

// The message filter runs with stage 0 before the hook; the result is true only when HookMessage
// answers exactly 1.
bool ControlBase::PreviewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunMessageFilter(messageFilter, messageFilterTiming, 0, window, controlIndex, message, wParam,
                   lParam);
  return HookMessage(window, message, wParam, lParam) == 1;
}

// The filter runs with stage 1, then default handling; the default handler's result is returned.
LRESULT ControlBase::FinishMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunMessageFilter(messageFilter, messageFilterTiming, 1, window, controlIndex, message, wParam,
                   lParam);
  return CallDefaultHandler(window, message, wParam, lParam);
}

void ControlBase::RaiseEvent(ControlEvent event) {
  // An event without a registered handler is ignored.
  if (Routine routine = EventHandler(static_cast<int>(event))) {
    FromRoutine<NotifyHandler>(routine)(windowHandle, controlIndex);
  }
}

LRESULT ControlBase::HandleDefaultMessage(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  // Filled in lazily, so handlers that read registryIndex work even when it was never set.
  if (registryIndex < 1) registryIndex = RegistryIndexOf(windowHandle);
  bool handled = false;
  // Standard messages go first: a number that matches both sets is handled only as a standard
  // message.
  LRESULT result = HandleStandardMessage(window, message, wParam, lParam, handled);
  if (handled) return result;
  result = HandleRequest(window, message, wParam, lParam, handled);
  return handled ? result : 1;
}

LRESULT ControlBase::HandleStandardMessage(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam, bool& handled) {
  handled = true;
  // Key messages go to the key-down or key-up handler with the key code and KeyFlags; with no
  // handler the answer is 1.
  if (IsKeyMessage(message)) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const Routine routine =
        EventHandler(static_cast<int>(down ? ControlEvent::KeyDown : ControlEvent::KeyUp));
    if (!routine) return 1;
    return FromRoutine<KeyHandler>(routine)(windowHandle, controlIndex, wParam, KeyFlags());
  }
  switch (message) {
    case WM_DESTROY:
      // The event is raised before cleanup, so its handler still sees the cursor and the control
      // intact; Teardown comes last.
      RaiseEvent(ControlEvent::Destroyed);
      // Only a cursor this control made is destroyed, and only once.
      if (cursor && cursorOwned) DestroyCursor(cursor);
      cursor = nullptr;
      cursorOwned = false;
      Teardown();
      return 1;
    case WM_MOVE:
      // wParam 3 is the notice Move sends after SetBounds. It goes, with the control index and the
      // rect address, only to a child-tracking container parent, and nothing is re-placed.
      if (wParam == 3) {
        if (ParentIndex() >= 1 &&
            ControlTypeAt(windowHandle, ParentIndex()) ==
                static_cast<std::int32_t>(ControlType::ChildTrackingContainer)) {
          SendToControl(ParentIndex(), windowHandle, ToMessage(ControlMessage::ChildPlaced),
                        static_cast<WPARAM>(controlIndex), lParam);
        }
        return 1;
      } else {
        // Other wParam values: 2 shows, 0 and 4 don't redraw, and 1 redraws without showing. With
        // lParam 0 the current bounds are reapplied.
        BoundsUpdate update{.show = wParam == 2 ? 1 : 0,
                            .redraw = wParam != 0 && wParam != 4 ? 1 : 0};
        if (lParam) {
          const RECT rect = *reinterpret_cast<const RECT*>(lParam);
          update.left = rect.left;
          update.top = rect.top;
          update.width = rect.right - rect.left;
          update.height = rect.bottom - rect.top;
        }
        SetBounds(update);
      }
      return 1;
    case WM_SIZE:
    case WM_PAINT:
      Redraw(0);
      return 1;
    case WM_SHOWWINDOW: {
      // Only exactly 1 counts in each word, matching what Visible packs.
      const std::int32_t redraw = LOWORD(lParam) == 1 ? 1 : 0;
      const std::int32_t fromAncestor = HIWORD(lParam) == 1 ? 1 : 0;
      // Read before Shown changes the state, for the comparison that follows.
      const std::int32_t before = Visible(std::nullopt);
      Shown(wParam == 1 ? 1 : 0, redraw, fromAncestor);
      if (before != redraw) SendToSelf(ToMessage(ControlMessage::ShownChanged), wParam, lParam);
      return 1;
    }
    case WM_SETFOCUS: {
      const HWND focus = GetFocus();
      // When a child window of the host holds focus and FocusWindowProc is not already the saved
      // procedure, it is installed in the host's property.
      if (savedHostProc != &FocusWindowProc && focus != window && focus &&
          GetParent(focus) == window) {
        SetPropA(windowHandle, "Fc_hProc", reinterpret_cast<HANDLE>(&FocusWindowProc));
      }
      // The host window takes both keyboard focus and the foreground.
      SetFocus(windowHandle);
      SetForegroundWindow(windowHandle);
      RaiseEvent(ControlEvent::GotFocus);
      return 1;
    }
    case WM_KILLFOCUS:
      // The saved procedure, if any, is put back into the property that WM_SETFOCUS may have
      // replaced.
      if (savedHostProc) SetPropA(windowHandle, "Fc_hProc", reinterpret_cast<HANDLE>(savedHostProc));
      RaiseEvent(ControlEvent::LostFocus);
      // These control types look different with focus, so they are redrawn when they lose it.
      if (RegistryIndexOf(windowHandle) >= 1) {
        const std::int32_t type = ControlTypeAt(windowHandle, controlIndex);
        if (type == static_cast<std::int32_t>(ControlType::FocusRedrawn) ||
            type == static_cast<std::int32_t>(ControlType::CheckBox)) {
          Redraw(9);
        }
      }
      return 1;
    case WM_MOUSEWHEEL:
      // Forwarded only when the flag is exactly 1 and a parent control exists; otherwise the wheel
      // is swallowed.
      if (wheelToParent == 1 && ParentControl() >= 1) {
        SendToControl(ParentControl(), windowHandle, WM_MOUSEWHEEL, wParam, lParam);
      }
      return 1;
    case WM_MOUSEHOVER:
      // The control's cursor is set on the window class only when the host handler answers 0 to
      // HostHasCursor.
      if (cursor && CallRegisteredHandler(windowHandle, ToMessage(ControlMessage::HostHasCursor)) == 0) {
        SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
      }
      RaiseEvent(ControlEvent::MouseEnter);
      return 1;
    case WM_MOUSELEAVE:
      // On leave, the cursor kept in the window's "Ck_YGbzz" property, if any, is restored to the
      // class.
      if (HANDLE hostCursor = GetPropA(window, "Ck_YGbzz")) {
        SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(hostCursor));
      }
      RaiseEvent(ControlEvent::MouseLeave);
      return 1;
    default:
      handled = false;
      return 1;
  }
}

LRESULT ControlBase::HandleRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   bool& handled) {
  handled = true;
  // Every rect reply shares one library-wide buffer; the next rect request overwrites it, so a
  // caller must copy the rect before sending another.
  RECT& reply = LibraryGlobals().rectReplyBuffer;
  // May be null; the extra-value and extra-text cases check it and answer 1 or 0 without a record.
  ControlRecord* record = Record();
  switch (static_cast<ControlMessage>(message)) {
    case ControlMessage::SetControlBackground: SetBackground(Word(wParam), static_cast<std::int32_t>(lParam)); return 1;
    case ControlMessage::GetControlBackColor: return BackColor();
    case ControlMessage::GetControlBackAlpha: return BackAlphaValue();
    case ControlMessage::AddChildControl: AddChild(Word(wParam)); return 1;
    case ControlMessage::GetRectInHost: reply = RectInHost(); return Address(&reply);
    case ControlMessage::GetVisibleFlag: return VisibleFlag() != 0 ? 1 : 0;
    case ControlMessage::RemoveChildControl: RemoveChild(Word(wParam)); return 1;
    case ControlMessage::GetRectInParent: reply = RectInParent(); return Address(&reply);
    case ControlMessage::UpdateOnScreen:
    case ControlMessage::UpdateOnScreenNow: UpdateOnScreen(); return 1;
    case ControlMessage::CaptionChanged: FinishFades(); return 1;
    case ControlMessage::SetStandardCursor: SetCursor({.standard = Word(wParam)}); return 1;
    case ControlMessage::SetCursorFile:
      // The file name arrives as a text pointer in wParam, not lParam.
      SetCursor({.fileName = TextFromPointer(static_cast<LPARAM>(wParam))});
      return 1;
    case ControlMessage::GetMethodCallback:
    case ControlMessage::QueryMethodCallback:
      return Address(MethodCallback(Word(wParam), static_cast<std::int32_t>(lParam)));
    case ControlMessage::GetWidth: return Width(std::nullopt);
    case ControlMessage::GetHeight: return Height(std::nullopt);
    case ControlMessage::DestroyControl:
      // WM_DESTROY is sent first so the event, the cursor cleanup and Teardown run before Destroy.
      SendToSelf(WM_DESTROY, 0, 0);
      Destroy();
      return 1;
    case ControlMessage::GetChildList:
      // The list is copied into a member so the returned address stays valid after the handler
      // returns.
      ChildIndices(childListCopy);
      return Address(&childListCopy);
    // Width comes in wParam and height in lParam; position and the other fields keep their current
    // values through Move.
    case ControlMessage::ResizeControl: Move({.width = Word(wParam), .height = static_cast<std::int32_t>(lParam)}); return 1;
    case ControlMessage::QueryHasWindow: return HasWindow();
    case ControlMessage::SetCaption: Caption(TextFromPointer(static_cast<LPARAM>(wParam)), std::nullopt); return 1;
    case ControlMessage::SetControlBackColor: BackColor(Word(wParam)); return 1;
    // Copied into a member so the returned pointer stays valid until the next GetCaption.
    case ControlMessage::GetCaption: captionCopy = Caption(std::nullopt, std::nullopt); return Address(captionCopy);
    case ControlMessage::SetVisible: Visible(wParam != 0 ? 1 : 0, 1); return 1;
    case ControlMessage::GetName: nameCopy = Name(); return Address(nameCopy);
    case ControlMessage::SetName: Name(TextFromPointer(static_cast<LPARAM>(wParam))); return 1;
    case ControlMessage::SetExtraValue: if (record) record->extraValue = static_cast<INT_PTR>(wParam); return 1;
    case ControlMessage::GetExtraValue: return record ? record->extraValue : 0;
    case ControlMessage::GetCursor: return Address(cursor);
    case ControlMessage::GetExtraText: return record ? Address(record->extraText) : 0;
    case ControlMessage::SetExtraText: if (record) record->extraText = TextFromPointer(static_cast<LPARAM>(wParam)); return 1;
    case ControlMessage::GetExtraText2: return record ? Address(record->extraText2) : 0;
    case ControlMessage::SetExtraText2: if (record) record->extraText2 = TextFromPointer(static_cast<LPARAM>(wParam)); return 1;
    case ControlMessage::GetExtraText3: return record ? Address(record->extraText3) : 0;
    case ControlMessage::SetExtraText3: if (record) record->extraText3 = TextFromPointer(static_cast<LPARAM>(wParam)); return 1;
    case ControlMessage::SetControlBackAlpha: BackAlpha(Word(wParam)); return 1;
    case ControlMessage::ClassName:
      // A non-zero lParam reads the class name; otherwise wParam's text replaces it.
      if (lParam != 0) return Address(className);
      className = TextFromPointer(static_cast<LPARAM>(wParam));
      return 1;
    case ControlMessage::SetTopAndHeight: Move({.top = Word(wParam), .height = static_cast<std::int32_t>(lParam)}); return 1;
    case ControlMessage::SetLeftAndWidth: Move({.left = Word(wParam), .width = static_cast<std::int32_t>(lParam)}); return 1;
    case ControlMessage::SetHeight: Move({.height = Word(wParam)}); return 1;
    case ControlMessage::SetWidth: Move({.width = Word(wParam)}); return 1;
    case ControlMessage::Redraw: Refresh(); return 1;
    case ControlMessage::SetLeft:
      Left(Word(wParam));
      // A positive lParam also refreshes after the move.
      if (lParam > 0) Refresh();
      return 1;
    case ControlMessage::SetTop: Top(Word(wParam)); return 1;
    case ControlMessage::IsVisible: return Visible(std::nullopt) == 1 ? 1 : 0;
    case ControlMessage::QueryBackColor: return BackColor();
    case ControlMessage::QueryBackAlpha: return BackAlpha();
    case ControlMessage::GetLeft: return Left(std::nullopt);
    case ControlMessage::GetTop: return Top(std::nullopt);
    case ControlMessage::GetEventHandler: return reinterpret_cast<LRESULT>(EventHandler(Word(wParam)));
    case ControlMessage::SetShown:
      // Acts only when the requested state differs from the current visibility; lParam selects
      // redraw.
      if (IsOne(Word(wParam)) != Visible(std::nullopt)) {
        Shown(IsOne(Word(wParam)), IsOne(static_cast<std::int32_t>(lParam)), 0);
      }
      return 1;
    case ControlMessage::SetWheelToParent: wheelToParent = wParam != 0 ? 1 : 0; return 1;
    case ControlMessage::PixelHitTest:
      // lParam 1 reads the setting; any other value sets it from wParam.
      if (lParam == 1) return pixelHitTest;
      pixelHitTest = IsOne(Word(wParam));
      return 1;
    case ControlMessage::TakeFocus: TakeFocus(IsOne(Word(wParam))); return 1;
    case ControlMessage::GetSolidHitTest: return mousePassThrough;
    case ControlMessage::CustomDraw:
      // A non-zero wParam installs the routine and its timing in the object and the record. A
      // window argument equal to 1 marks propagation: each child is sent the same message with
      // that marker, so the whole subtree gets the routine.
      if (wParam != 0) {
        customDraw = reinterpret_cast<Routine>(wParam);
        customDrawTiming = IsOne(static_cast<std::int32_t>(lParam));
        if (record) {
          record->customDraw = customDraw;
          record->customDrawTiming = customDrawTiming;
        }
        if (reinterpret_cast<INT_PTR>(window) == 1) {
          Array<std::int32_t> children;
          ChildIndices(children);
          for (std::int32_t child : children) {
            SendToControl(child, windowHandle, message, wParam, lParam,
                          reinterpret_cast<HWND>(static_cast<INT_PTR>(1)));
          }
        }
        return 1;
      }
      // Reading: lParam 0 returns the routine, any other value returns the timing.
      return lParam == 0 ? reinterpret_cast<LRESULT>(customDraw) : customDrawTiming;
    case ControlMessage::GetObjectPointer: return Address(ObjectPointer());
    case ControlMessage::GetVariableAddress: return Address(VariableAddress());
    case ControlMessage::ReadObjectPointer: return Address(ReadObjectPointer());
    case ControlMessage::GetVariableAddressCopy: return Address(VariableAddressCopy());
    // For each deferred setter, a non-zero lParam makes the control tell the host afterwards.
    case ControlMessage::DeferredSetLeft: SetBoundsDeferred({.left = Word(wParam), .tellHost = lParam != 0}); return 1;
    case ControlMessage::DeferredSetTop: SetBoundsDeferred({.top = Word(wParam), .tellHost = lParam != 0}); return 1;
    case ControlMessage::DeferredSetWidth: SetBoundsDeferred({.width = Word(wParam), .tellHost = lParam != 0}); return 1;
    case ControlMessage::DeferredSetHeight: SetBoundsDeferred({.height = Word(wParam), .tellHost = lParam != 0}); return 1;
    case ControlMessage::DeferredRelayout:
      // wParam says whether to tell the host, and lParam whether to relayout the children too.
      SetBoundsDeferred({.tellHost = wParam != 0, .children = lParam != 0 ? 1 : 0});
      return 1;
    case ControlMessage::CreateBufferDc: return Address(CreateBufferDc());
    case ControlMessage::FontChanged: ReloadFontFromRecord(); return 1;
    case ControlMessage::GetPaintDc: return Address(PaintDc(IsOne(Word(wParam))));
    case ControlMessage::CommitPaintDc:
      return CommitPaintDc(reinterpret_cast<HDC>(wParam), static_cast<std::int32_t>(lParam));
    case ControlMessage::Checked:
      // A non-zero wParam sets the state from lParam and refreshes; zero reads it.
      if (wParam != 0) {
        SetChecked(lParam != 0 ? 1 : 0);
        Refresh();
        return 1;
      }
      return IsChecked();
    case ControlMessage::ApplyCursor:
      SetClassLongPtrA(windowHandle, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
      return 1;
    case ControlMessage::MoveControl:
      // show 1 also forces a redraw inside Move.
      Move({.left = Word(wParam), .top = static_cast<std::int32_t>(lParam), .show = 1});
      return 1;
    default:
      handled = false;
      return 1;
  }
}

}  // namespace tovik
