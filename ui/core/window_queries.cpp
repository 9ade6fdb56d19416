/*
 * Helpers that work from window handles. CallRegisteredHandler looks up a window's record and
 * calls either its object's handler or its stored procedure stub straight away. It marks that call
 * in thread-local state, which TakeDirectCall consumes once, so a handler can tell the program's
 * own call from a message arriving through the window procedure. The other helpers query styles
 * and visibility and read state effects from the registry. They also walk direct children in
 * z-order to clip them out of a DC, broadcast a background change or refresh frames recursively.
 */
#include "ui/core/window_queries.h"
#include "ui/core/window_property.h"

#include <string>

#include "services/fatal_error.h"
#include "ui/core/control_message.h"
#include "ui/core/ui_element.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

bool IsLibraryChildHost(HWND window) { return Property(window, "Fc_Cjwzj") == 1; }

bool IsActive(const StateEffectBlock& effect) {
  // An effect counts only with a positive size and, in outline mode, a non-zero normal colour;
  // size 3, mode 0 and normal colour 0 is inactive.
  if (effect.size <= 0 || (effect.mode == 0 && effect.colors[0] == 0)) return false;
  // Mode 1 also needs a normal-state image; any other mode is active once past the first test.
  return effect.mode != 1 || !effect.images[0].empty();
}

// Direct children in z-order.
template <typename Visit>
void ForEachChild(HWND window, Visit visit) {
  for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(window, child, nullptr, nullptr)) {
    visit(child);
  }
}

}  // namespace

namespace {
struct PendingDirectCall {
  HWND window = nullptr;
  UINT message = 0;
  bool active = false;
};
// Kept per thread, so a call marked on one thread is never taken by a handler running on another.
thread_local PendingDirectCall pendingDirectCall;

// Marks the one call about to be made; restores what an outer call had marked.
class DirectCallScope {
 public:
  // Saving the outer mark lets nested calls each see their own, and the outer mark returns when
  // the inner scope ends.
  DirectCallScope(HWND window, UINT message) : saved_(pendingDirectCall) {
    pendingDirectCall = {window, message, true};
  }
  ~DirectCallScope() { pendingDirectCall = saved_; }

 private:
  PendingDirectCall saved_;
};
}  // namespace

bool TakeDirectCall(HWND window, UINT message) {
  PendingDirectCall& call = pendingDirectCall;
  // Both the first argument and the message must match; a mismatch leaves the mark in place for
  // the handler it was meant for.
  if (!call.active || call.window != window || call.message != message) return false;
  call.active = false;  // messages handled inside this one are not direct calls
  return true;
}

LRESULT CallRegisteredHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              std::optional<HWND> firstWord) {
  WindowRecord* record = WindowRecordOf(window);
  if (!record) return -1;
  // The mark uses the substituted first argument, since that is what the handler receives and
  // passes to TakeDirectCall.
  const HWND first = firstWord.value_or(window);
  const DirectCallScope scope(first, message);
  // An attached object takes precedence over the procedure stub; with neither, the result is -1,
  // as for an unknown window.
  if (record->object) return record->object->HandleMessage(first, message, wParam, lParam);
  if (record->windowProcThunk) {
    return record->windowProcThunk.As<WNDPROC>()(first, message, wParam, lParam);
  }
  return -1;
}

int HasStateEffect(int registryIndex, int controlIndex) {
  WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
  if (!record) return 0;
  const ControlRecord* control = record->Control(controlIndex);
  return IsActive(control ? control->stateEffect : record->stateEffect) ? 1 : 0;
}

int DeleteDcIfSet(HDC dc) {
  if (!dc) return 0;
  DeleteDC(dc);
  return 1;
}

int DeleteDcIfSet(MemoryDc& dc) {
  if (!dc) return 0;
  dc.Reset();
  return 1;
}

int WindowIsVisible(HWND window) { return IsWindowVisible(window) ? 1 : 0; }

HWND ParentOrAncestor(HWND window, UINT flags) {
  return flags != 0 ? GetAncestor(window, flags) : GetParent(window);
}

LONG_PTR WindowLongByKind(HWND window, int kind) {
  static constexpr int kIndices[] = {GWL_EXSTYLE, GWLP_HINSTANCE, GWLP_ID, GWL_STYLE,
                                     GWLP_WNDPROC, GWLP_HWNDPARENT, -26};
  // Kinds 1 to 7 select kIndices[kind - 1], so kind 4 reads GWL_STYLE and kind 1 reads
  // GWL_EXSTYLE.
  if (kind < 1 || kind > 7) FatalError("窗口信息类型无效: " + std::to_string(kind));
  return GetWindowLongPtrA(window, kIndices[kind - 1]);
}

int HasTransparentStyle(HWND window) {
  return (WindowLongByKind(window, 1) & WS_EX_TRANSPARENT) ? 1 : 0;
}

int HasDialogFrame(HWND window) { return (WindowLongByKind(window, 4) & WS_DLGFRAME) ? 1 : 0; }

HDC ClipOutChildWindows(HWND window, HDC dc) {
  if (!dc) dc = GetDC(window);
  ForEachChild(window, [dc](HWND child) {
    if (!IsWindowVisible(child)) return;
    RECT r = ChildRectInParent(child);
    // Parts to the left of or above the client origin are cut off, and an inverted rectangle
    // collapses to empty, so only the overlap with the client area is excluded.
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  });
  return dc;
}

RECT ChildRectInParent(HWND child) {
  HWND parent = GetAncestor(child, GA_PARENT);
  POINT origin = {0, 0};
  // Subtracting the parent's client origin on screen converts the window rectangle: a child at
  // screen (150, 120) in a parent whose client origin is (100, 100) gives left 50, top 20.
  ClientToScreen(parent, &origin);
  RECT rect = {};
  GetWindowRect(child, &rect);
  OffsetRect(&rect, -origin.x, -origin.y);
  return rect;
}

void BroadcastBackgroundChanged(HWND window) {
  ForEachChild(window, [](HWND child) {
    if (!IsWindowVisible(child) || !IsLibraryChildHost(child)) return;
    SendMessageA(child, ToMessage(ControlMessage::BackgroundChanged), 0, 0);
    // Recurses into each host, so hosts nested inside hosts are reached depth first.
    BroadcastBackgroundChanged(child);
  });
}

void RefreshChildFrames(HWND window, bool skipChildHosts) {
  ForEachChild(window, [skipChildHosts](HWND child) {
    if (!IsWindowVisible(child)) return;
    // Any non-zero value skips a child here, not only the value 1 that IsLibraryChildHost tests.
    if (skipChildHosts && Property(child, "Fc_Cjwzj") != 0) return;
    SendMessageA(child, WM_NCACTIVATE, 1, 0);
    InvalidateRect(child, nullptr, TRUE);
    // Deeper levels pass false, so skipping applies to the first level only.
    RefreshChildFrames(child, false);
  });
}

}  // namespace tovik
