// Creating, attaching and tearing down a control; background, focus and hover properties.
#include "ui/controls/control_base.h"

#include <string>

#include "ui/core/owned_dc.h"
#include "ui/controls/z_order_lists.h"
#include "ui/core/control_message.h"
#include "ui/core/library_startup.h"
#include "ui/core/send_to_control.h"
#include "ui/core/stub_memory.h"
#include "ui/core/window_queries.h"

namespace tovik {

namespace {

// While a control object is being destroyed its class's part is already gone: messages its
// teardown sends to itself reach the base handling only.
LRESULT BaseMessageEntry(void** handle, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The handle cell holds the object as a UiElement; the double cast gets the ControlBase back
  // from it.
  auto* self = static_cast<ControlBase*>(static_cast<UiElement*>(*handle));
  return self->HandleDefaultMessage(window, message, wParam, lParam);
}

}  // namespace

// The values are copied and the attachment then dropped, so the copy has index 0 and no host;
// resources_ is default-constructed, so no fade, stub or timer is shared.
ControlBase::ControlBase(const ControlBase& other)
    : UiElement(other), ControlBaseFields(other) {
  cursorOwned = false;  // the original alone may destroy it
  ForgetAttachment();
}

ControlBase& ControlBase::operator=(const ControlBase& other) {
  // Self-assignment returns at once; otherwise the attachment saved here is put back after the
  // copy.
  if (this == &other) return *this;
  // The values are copied; which control of which host this object is stays its own.
  const HWND host = windowHandle;
  const std::int32_t index = controlIndex, parent = parentIndex, registry = registryIndex;
  Array<std::int32_t> children = childIndices;
  UiElement::operator=(other);
  ControlBaseFields::operator=(other);
  cursorOwned = false;
  windowHandle = host;
  controlIndex = index;
  parentIndex = parent;
  registryIndex = registry;
  childIndices = children;
  return *this;
}

ControlBase::~ControlBase() {
  // A copy, an object never created, and one whose record is released or taken by another object
  // have no own record, and then nothing is done.
  ControlRecord* record = OwnRecord();
  if (!record) return;
  const HWND host = windowHandle;
  const std::int32_t index = controlIndex;
  WindowRecord& window = *WindowRecordOf(host);
  // Re-pointed before the event and the teardown, since both may send messages to this index.
  window.messageThunks[index] = CallbackThunk(
      this, reinterpret_cast<std::uintptr_t>(&BaseMessageEntry), {.argumentWords = 4});
  // Destroyed handlers run while the record is still live.
  RaiseEvent(ControlEvent::Destroyed);
  // Qualified so the base teardown runs, not an override of the class part already destroyed.
  ControlBase::Teardown();
  // No stub of this index may outlive the object it calls.
  if (WindowRecord* again = WindowRecordOf(host); again && index <= again->ControlCount()) {
    FreeControlThunks(*again, index);
    // The object pointer is cleared only if the record still names this object.
    if (ControlRecord* left = again->Control(index); left && left->object == this) {
      left->object = nullptr;
    }
  }
}

void ControlBase::ForgetAttachment() {
  windowHandle = nullptr;
  controlIndex = 0;
  parentIndex = 0;
  registryIndex = 0;
  childIndices.Clear();
}

ControlRecord* ControlBase::OwnRecord() {
  if (controlIndex < 1 || !windowHandle) return nullptr;
  ControlRecord* record = ControlRecordAt(windowHandle, controlIndex);
  // released 1 marks a torn-down record; a record naming another object means the index was
  // reused.
  if (!record || record->released == 1 || record->object != this) return nullptr;
  return record;
}

ControlRecord* ControlBase::Record() {
  // Unlike OwnRecord, this returns the record at this index through the registry without checking
  // that it is live or belongs to this object.
  WindowRecord* window = WindowRegistry::Instance().Find(RegistryIndex());
  return window ? window->Control(controlIndex) : nullptr;
}

LRESULT ControlBase::SendToSelf(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendToControl(controlIndex, windowHandle, message, wParam, lParam);
}

std::optional<RECT> ControlBase::ParentRectInHost() {
  if (parentIndex < 1) return std::nullopt;
  return RectFromAnswer(SendToControl(parentIndex, windowHandle,
                                      ToMessage(ControlMessage::GetRectInHost), 0, 0));
}

std::optional<RECT> RectFromAnswer(LRESULT answer) {
  const RECT& reply = LibraryGlobals().rectReplyBuffer;
  // Only an answer equal to the reply buffer's address carries a rectangle; it is copied out
  // before the next request can overwrite the shared buffer.
  if (answer != reinterpret_cast<LRESULT>(&reply)) return std::nullopt;
  return reply;
}

std::int32_t ControlBase::Create(HWND host, const ControlCreateOptions& o) {
  // An attached object returns its index unchanged, and no option applies.
  if (controlIndex >= 1) return controlIndex;
  registryIndex = RegistryIndexOf(host);
  WindowRecord* window = WindowRegistry::Instance().Find(registryIndex);
  if (registryIndex <= 0 || !window) return 0;
  std::int32_t parent = o.parentIndex;
  // An out-of-range parent, such as 9 on a host with 5 controls, is treated as 0, and the control
  // sits straight on the host.
  if (parent < 0 || parent > window->ControlCount()) parent = 0;

  SetWindowHandle(host);
  Name(Text("0"));
  std::int32_t x = o.left, y = o.top;
  parentIndex = parent;  // the parent is asked for its rectangle through this index
  // Example: a parent at host (40, 30) with left 5 and top 8 gives host position (45, 38).
  if (auto parentRect = ParentRectInHost()) {
    x += parentRect->left;
    y += parentRect->top;
  }
  // Reset to 0 at once; Attach sets the real parent index.
  parentIndex = 0;
  const RECT rectInHost = {x, y, x + o.width, y + o.height};
  const SkinPainter unset;
  // layoutMode is on only for a set skin.
  const SkinPainter& skinGiven = o.skin ? *o.skin : unset;
  SetGeometry({.hostX = x, .hostY = y, .left = o.left, .top = o.top, .width = o.width,
               .height = o.height, .layoutMode = skinGiven.IsSet(), .skin = &skinGiven,
               .visible = o.visible, .disabled = o.disabled,
               .childClipInset = o.childClipInset, .childClipRadius = o.childClipRadius});
  SetCaptionText(o.caption);
  SetBackground(o.backColor, o.backAlpha);

  // 0 from Attach means no record was made, and nothing below runs.
  const std::int32_t index =
      Attach(host, o.type, rectInHost, parent,
             {.tabStop = o.tabStop, .childClipInset = o.childClipInset,
              .childClipRadius = o.childClipRadius});
  if (index <= 0) return 0;
  // Attach added a record to the window, so the window and the record are looked up afresh rather
  // than through the earlier pointer.
  window = WindowRegistry::Instance().Find(registryIndex);
  ControlRecord& record = *window->Control(index);
  record.shown = o.visible;
  record.shownRequested = o.visible;
  record.disabled = o.disabled;
  className = std::to_string(o.type);

  // Done before the index joins the parent's children on the next line, so it is placed after the
  // parent's last existing child.
  InsertIntoDrawOrder(*window, index, parent);
  if (parent >= 1) window->Control(parent)->children.Append(index);
  tabStop = o.tabStop;

  if (o.visible == 0) {
    // Only a control created invisible is marked as hidden by the user.
    record.hiddenByUser = 1;
  } else if (parent >= 1 && window->Control(parent)->shown == 0) {
    // Shown together with the parent later: not hidden by the user.
    record.shown = 0;
    SetVisibleFlag(0);
  }
  // Whatever the host holds under "Fc_hProc" at creation is kept; a missing property gives null.
  savedHostProc = reinterpret_cast<WNDPROC>(GetPropA(host, "Fc_hProc"));
  if (parent >= 1) {
    SendToControl(parent, host, ToMessage(ControlMessage::AddChildControl),
                  static_cast<WPARAM>(index), 0);
  }
  // The first paint waits until the record, draw order and parent links are all in place.
  Refresh();
  return index;
}

void ControlBase::InsertIntoDrawOrder(WindowRecord& window, std::int32_t index,
                                      std::int32_t parent) {
  Array<std::int32_t>& order = window.drawOrder;
  if (parent < 1) {
    order.Append(index);
    return;
  }
  const Array<std::int32_t>& siblings = window.Control(parent)->children;
  // siblings[Count()] is the last sibling (the Array counts from 1). Example: parent 4 with
  // children [5, 7] and draw order [4, 5, 7, 9] puts 10 after 7, giving [4, 5, 7, 10, 9]; an
  // anchor missing from the order appends the index.
  const std::int32_t after = siblings.Empty() ? parent : siblings[siblings.Count()];
  int position = 0;
  if (FindWordInList(order, after, position)) {
    order.Insert(position + 1, index);
  } else {
    order.Append(index);
  }
}

std::int32_t ControlBase::Attach(HWND host, std::int32_t type, const RECT& rectInHost,
                                 std::int32_t parent, const NewControlOptions& options) {
  // An unregistered host gives 0 with no record made.
  if (RegistryIndexOf(host) <= 0) return 0;
  const int index = NewControlRecord(host, type, rectInHost, parent, options);
  if (index <= 0) return 0;
  // The object takes its parent and index before its stubs are written.
  SetParentIndex(parent);
  SetControlIndex(index);
  WindowRecord& window = *WindowRecordOf(host);
  window.Control(index)->object = ObjectPointer();
  {
    StubWriteBatch stubs;
    // A reused index may still hold the stubs of the control that had it: free them first.
    FreeControlThunks(window, index);
    StoreControlThunks(window, index, *this);
  }
  // Only a ChildTrackingContainer parent is told where the child sits, through a module-wide
  // scratch rectangle that is valid only during the call.
  if (parent >= 1 &&
      ControlTypeAt(host, parent) == static_cast<std::int32_t>(ControlType::ChildTrackingContainer)) {
    RECT& scratch = LibraryGlobals().childPlacedRect;
    scratch = RectInParent();
    SendToControl(parent, host, ToMessage(ControlMessage::ChildPlaced),
                  static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&scratch));
  }
  return index;
}

std::int32_t ControlBase::RegistryIndex() {
  // A cached index that is 0 or no longer valid is looked up again from the host handle, so a host
  // that is gone can give 0.
  if (registryIndex <= 0 || !WindowRegistry::Instance().IsValidIndex(registryIndex)) {
    registryIndex = RegistryIndexOf(windowHandle);
  }
  return registryIndex;
}

std::int32_t ControlBase::SetBackground(std::optional<std::int32_t> color,
                                        std::optional<std::int32_t> alpha) {
  // Each value is set only when given; the result is the alpha after the change.
  if (color) backColor = *color;
  if (alpha) backAlpha = *alpha;
  return backAlpha;
}

std::int32_t ControlBase::BackColor(std::optional<std::int32_t> value,
                                    std::optional<std::int32_t> refresh) {
  // Reading returns the colour; setting returns 0 and refreshes unless refresh is given as 0.
  if (!value) return backColor;
  SetBackground(*value, std::nullopt);
  if (refresh.value_or(1) != 0) Refresh();
  return 0;
}

std::int32_t ControlBase::BackAlpha(std::optional<std::int32_t> value,
                                    std::optional<std::int32_t> refresh) {
  if (!value) return backAlpha;
  SetBackground(std::nullopt, *value);
  if (refresh.value_or(1) != 0) Refresh();
  return 0;
}

void ControlBase::Refresh() { Redraw(9); }
void ControlBase::RefreshBuffer() { Redraw(0); }

std::int32_t ControlBase::HasFocus() {
  if (controlIndex < 1) return 0;
  // The host's registered handler answers with the index that has focus, which is compared with
  // this control's.
  return CallRegisteredHandler(windowHandle, ToMessage(ControlMessage::GetFocusedControl)) ==
                 controlIndex
             ? 1
             : 0;
}

std::int32_t ControlBase::IsHovered() {
  if (controlIndex < 1) return 0;
  return CallRegisteredHandler(windowHandle, ToMessage(ControlMessage::GetHoveredControl)) ==
                 controlIndex
             ? 1
             : 0;
}

std::int32_t ControlBase::TakeFocus(std::int32_t activate) {
  const ControlMessage request =
      activate == 1 ? ControlMessage::ActivateControl : ControlMessage::FocusControl;
  // activate 1 asks for activation, any other value for plain focus; only a handler answer of
  // exactly 1 counts as success.
  return CallRegisteredHandler(windowHandle, ToMessage(request),
                               static_cast<WPARAM>(controlIndex), 0) == 1
             ? 1
             : 0;
}

void ControlBase::SetCloseHandler(NotifyHandler handler) {
  SetHandler(ControlEvent::Destroyed, ToRoutine(handler));
}

std::int32_t ControlBase::HitTestMode(std::optional<std::int32_t> pixel,
                                      std::optional<std::int32_t> passThrough) {
  // Example: with background 0xFFFFFF, HitTestMode(1, nullopt) returns 0 and stores nothing; with
  // passThrough 1 both given values are stored.
  if (backColor != -1 && passThrough.value_or(0) == 0) return 0;
  if (pixel) pixelHitTest = *pixel;
  if (passThrough) mousePassThrough = *passThrough;
  return pixelHitTest;
}

// Sent through the control's own stub, so the class's HandleMessage gets WM_DESTROY like any other
// message.
void ControlBase::Destroy() { SendToSelf(WM_DESTROY, 0, 0); }

void ControlBase::Teardown() {
  if (!windowHandle) return;
  // Only a cursor this control made is destroyed; a handle it was given is only forgotten.
  if (cursor && cursorOwned) DestroyCursor(cursor);
  cursor = nullptr;
  cursorOwned = false;
  const HWND host = windowHandle;
  const std::int32_t parent = ParentIndex();
  const std::int32_t index = controlIndex;
  // A top-level control is hidden; a child is taken out of its parent instead.
  if (parent < 1) Visible(0);
  if (parent >= 1) {
    SendToControl(parent, host, ToMessage(ControlMessage::RemoveChildControl),
                  static_cast<WPARAM>(index), 0);
  }
  // The children are copied into a local array first, because each child's teardown removes it
  // from this control's child lists while the loop runs.
  Array<std::int32_t> children;
  ChildIndices(children);
  for (std::int32_t child : children) SendToControl(child, host, WM_DESTROY, 0, 0);

  DropFades();
  // A tick after this would enter a stub that goes with the host's record.
  for (UINT_PTR id : resources_.timers) KillTimer(nullptr, id);
  resources_.timers.clear();
  WindowRecord* window = WindowRecordOf(host);
  ControlRecord* record = window ? window->Control(index) : nullptr;
  if (record) {
    // The buffer DC is freed and the record's handle cleared, so nothing draws into it afterwards.
    DeleteOwnedDc(record->bufferDc);
    record->bufferDc = nullptr;
  }
  if (parent >= 1 &&
      ControlTypeAt(host, parent) == static_cast<std::int32_t>(ControlType::ChildTrackingContainer)) {
    SendToControl(parent, host, ToMessage(ControlMessage::ChildRemoved),
                  static_cast<WPARAM>(index), 0);
  }
  // Looked up again, since the messages sent above may have changed the host's records.
  window = WindowRecordOf(host);
  record = window ? window->Control(index) : nullptr;
  if (record) {
    // From here on OwnRecord refuses this record.
    record->released = 1;
    record->parentIndex = 0;
    record->index = 0;
    RemoveFirstWord(window->topmostControls, index);
    int position = 0;
    // The parent's child list and the descendants are unlinked only when the index is still in the
    // draw order.
    if (FindWordInList(window->drawOrder, index, position)) {
      if (ControlRecord* parentRecord = window->Control(parent)) {
        RemoveFirstWord(parentRecord->children, index);
      }
      window->drawOrder.Remove(position);
      DropDescendantsFromDrawOrder(*window, index, 0);
    }
    record->methodCallbacks.clear();
  }
  // The object's fields are reset last, after every use of host, parent and index above.
  ResetFields();
}

void ControlBase::ResetFields() {
  DropFades();  // nothing left by teardown; a direct reset must not leave a tick running
  resources_.methodCallbacks.clear();
  resources_.stubResults.clear();
  static_cast<ControlBaseFields&>(*this) = ControlBaseFields();
  UiElement::Reset();
  registryIndex = 0;
}

}  // namespace tovik
