// ControlBase: the windowless control every control class extends.
//
// Design
// - A control has no window. It is a ControlRecord in its host's WindowRecord, addressed as
//   (host window, 1-based index); messages reach the object through the stub stored for that
//   index (SendToControl). Every class's HandleMessage ends in CallDefaultHandler, whose
//   default handling (HandleDefaultMessage) answers the standard messages and the private
//   ControlMessage requests every control understands.
// - State lives twice and is kept in step: the object (geometry relative to the parent, visible
//   and disabled flags, own font, background) and the record (host rectangle, effective
//   visibility, visual state, record font, drawing buffer), which is all the host reads.
// - Options structs stand for the original given-flags: a std::nullopt is "not given".
// - The drawing buffer is a memory DC that owns its DIB (OwnedBufferDc); the record holds it.
// - A copy of a control object copies its values but is no control of any host, owns no stubs
//   and never destroys the cursor of the original; assigning to a control keeps which control
//   of which host it is.
// - A control object that dies while it is still a control of a host detaches first: its
//   teardown runs with the base handling, and no stub of its index outlives it. A class that
//   holds more than its members release must release it in its own destructor.
// - Fades, method stubs and the fade timer belong to the object alone (ControlResources): a
//   copy starts without them, so no DC, stub or timer is ever freed twice.
// - Binding re-points the object's home handle; an address is accepted only when it is a live
//   element (IsLiveElement), never by probing memory.
// - Snapshots: a control's picture is either cut from its host's composition, or asked of the
//   class's own drawing (picture mode): the snapshot store then holds the request mark 0x01,
//   and a class whose Redraw sees it (PictureRequested) draws onto NewPictureBitmap instead of
//   its buffer, leaves the screen alone and hands the picture back with StorePicture.
// - Timers a control started and did not stop are stopped at teardown: their procedure is the
//   control's stub, which goes with the host's record.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "graphics/gdiplus_holders.h"
#include "graphics/skin_painter.h"
#include "services/array.h"
#include "services/bytes.h"
#include "ui/controls/fade_animation.h"
#include "ui/core/fontspec.h"
#include "ui/core/ui_element.h"
#include "ui/core/window_registry.h"

namespace tovik {

class Canvas;

// The order of the operations ControlBase adds after UiElement's.
enum class ControlSlot : int {
  HandleDefaultMessage = kUiSlotCount + 1, UserTag, SetUserTag, SetFont, SetFontDefaultFace,
  SetBackground, Font, Move, SetBounds, Refresh, Attach, BackColor, BackAlpha, HasFocus,
  TakeFocus, IsHovered, BackAlphaValue, CallDefaultHandler, ClipOutChildrenGdiplus,
  ClipOutChildren, ResetFields, Destroy, Teardown, UpdateOnScreen, CreateBufferDc, Create,
  StartTimer, StopTimer, FindFinishedFade, FindFade, StartFade, DrawFadeFrame, FinishFades,
  ToLocalX, ToLocalY, HostHasUpdateRegion, MessageCallback, HookMessageCallback,
  ControlTimerCallback, AnimationTimerCallback, SpareHookCallback, RedrawCallback,
  RebuildBuffer, SetCursor, BindToIndex, BindToObject, MethodCallback, SetUserMark,
  ClearUserMark, UserMark, ParentControl, SetSkin, RefreshBuffer, Snapshot, HitTestMode,
  SetZOrder, PaintDc, CommitPaintDc, SnapshotData, SetBoundsDeferred, Topmost, RegistryIndex,
  BorrowControl, EndBorrow,
};

// What Snapshot makes; what is not given: PNG at the control's own size.
struct ControlSnapshotOptions {
  Text format = {};  // an encoder's image format GUID text; empty = PNG
  std::optional<std::int32_t> width = std::nullopt;
  std::optional<std::int32_t> height = std::nullopt;
  std::int32_t fromPaint = 0;  // non-zero: ask the class's own drawing for its picture
};

// The snapshot store's one-byte request mark (picture mode).
inline constexpr std::uint8_t kPictureRequestMark = 0x01;

// What ControlBase::Create takes; the defaults are what a caller that gives nothing gets.
struct ControlCreateOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;  // relative to the parent (the host's client area for 0)
  std::int32_t width = 100, height = 60;
  Text caption = {};
  std::int32_t backColor = -1;  // -1 = no background
  std::int32_t backAlpha = 0;
  std::int32_t tabStop = 0;
  std::int32_t visible = 1;
  std::int32_t disabled = 0;
  const SkinPainter* skin = nullptr;  // copied in; none = an unset painter
  std::int32_t type = 0;              // a ControlType code; any code may be given
  std::int32_t childClipInset = 0;
  std::int32_t childClipRadius = 0;
};

// Placing a control; what is not given keeps its current value.
struct BoundsUpdate {
  std::optional<std::int32_t> left = std::nullopt;
  std::optional<std::int32_t> top = std::nullopt;
  std::optional<std::int32_t> width = std::nullopt;
  std::optional<std::int32_t> height = std::nullopt;
  std::optional<std::int32_t> show = std::nullopt;
  std::optional<std::int32_t> redraw = std::nullopt;
};

struct DeferredBoundsUpdate {
  std::optional<std::int32_t> left = std::nullopt;
  std::optional<std::int32_t> top = std::nullopt;
  std::optional<std::int32_t> width = std::nullopt;
  std::optional<std::int32_t> height = std::nullopt;
  std::int32_t tellHost = 0;       // ControlMessage::Redraw to the host afterwards
  std::int32_t children = 1;       // the subtree recomputes its host positions too
};

// A control's own font; what is not given keeps the field (the face: see SetFont).
struct FontUpdate {
  std::optional<Text> name = std::nullopt;
  std::optional<COLORREF> color = std::nullopt;
  std::optional<std::int32_t> size = std::nullopt;
  std::optional<std::int32_t> style = std::nullopt;
  std::optional<std::int32_t> glow = std::nullopt;
  std::optional<COLORREF> glowColor = std::nullopt;
  std::optional<std::int32_t> glowRadius = std::nullopt;
};

// The fields ControlBase adds to UiElement's (copied with the object, see the class note).
struct ControlBaseFields {
  INT_PTR userTag = 0;  // the application's; may hold a pointer
  Text fontName;
  COLORREF fontColor = 0;
  std::int32_t fontSize = 0;
  std::int32_t fontStyle = 0;
  std::int32_t fontGlow = 0;
  COLORREF fontGlowColor = 0;
  std::int32_t fontGlowRadius = 0;
  std::int32_t backColor = 0;  // -1 = none (what Create gives when no colour is given)
  std::int32_t backAlpha = 0;
  WNDPROC savedHostProc = nullptr;  // the host's "Fc_hProc" when the control was created
  std::int32_t tabStop = 0;
  HCURSOR cursor = nullptr;
  bool cursorOwned = false;  // true only for a cursor this control made (and may destroy)
  INT_PTR userMark = 0;  // the application's; may hold a pointer
  Text captionCopy;
  Text nameCopy;
  Text className;  // the ControlType as decimal text
  Array<std::int32_t> childListCopy;
  std::int32_t wheelToParent = 0;
  std::int32_t pixelHitTest = 0;
  std::int32_t mousePassThrough = 0;
  std::int32_t zOrderCode = 0;
  Bytes snapshotData;  // the request mark, or the last picture a class stored
};

// How SetCursor gets its cursor; the first form given wins (handle, then file, then bytes, then
// the standard number). None given: the control forgets its cursor.
struct CursorSource {
  std::optional<std::int32_t> standard = std::nullopt;  // a StandardCursor number
  std::optional<Text> fileName = std::nullopt;
  std::optional<Bytes> bytes = std::nullopt;  // 1 byte: a StandardCursor number; else a .cur file
  HCURSOR handle = nullptr;                   // the caller keeps ownership
};

// What a control owns that is never copied with it.
struct ControlResources {
  std::vector<FadeAnimation> fades;
  UINT_PTR fadeTimer = 0;
  std::vector<MethodCallbackEntry> methodCallbacks;
  // What text, byte and rectangle results of method stubs handed out, by operation: each
  // lives until the same operation's next result on this control.
  std::vector<std::pair<const void*, Bytes>> stubResults;
  UiElement* borrowedFrom = nullptr;
  std::vector<UINT_PTR> timers;  // started by StartTimer and not stopped yet
};

class ControlBase : public UiElement, protected ControlBaseFields {
 public:
  ControlBase() = default;
  ControlBase(const ControlBase& other);
  ControlBase& operator=(const ControlBase& other);
  // A control that is still a control of its host tears itself down first (as Destroy does,
  // with the base handling only: the class's part is gone by then).
  ~ControlBase() override;

  // Creation (control_base.cpp).
  std::int32_t Create(HWND host, const ControlCreateOptions& options = {});
  virtual std::int32_t Attach(HWND host, std::int32_t type, const RECT& rectInHost,
                              std::int32_t parentIndex, const NewControlOptions& options = {});

  // Default message handling (control_base_messages.cpp).
  virtual LRESULT HandleDefaultMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CallDefaultHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The frame of a class's HandleMessage. PreviewMessage runs the message filter's before
  // call and then the hook: true when the hook took the message, which then ends with 0.
  // FinishMessage runs the filter's after call and answers with the default handling.
  bool PreviewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT FinishMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Geometry and visibility (control_base_geometry.cpp). `show` given and not 1: the buffer is
  // redrawn but the screen is not updated.
  std::int32_t Left(std::optional<std::int32_t> value) override { return Left(value, {}); }
  std::int32_t Left(std::optional<std::int32_t> value, std::optional<std::int32_t> show);
  std::int32_t Top(std::optional<std::int32_t> value) override { return Top(value, {}); }
  std::int32_t Top(std::optional<std::int32_t> value, std::optional<std::int32_t> show);
  std::int32_t Width(std::optional<std::int32_t> value) override { return Width(value, {}); }
  std::int32_t Width(std::optional<std::int32_t> value, std::optional<std::int32_t> show);
  std::int32_t Height(std::optional<std::int32_t> value) override { return Height(value, {}); }
  std::int32_t Height(std::optional<std::int32_t> value, std::optional<std::int32_t> show);
  std::int32_t Disabled(std::optional<std::int32_t> value) override;
  std::int32_t Visible(std::optional<std::int32_t> value) override { return Visible(value, {}); }
  std::int32_t Visible(std::optional<std::int32_t> value, std::optional<std::int32_t> redraw);
  // The second value is the redraw flag here (default 1); the caption is stored in any case.
  Text Caption(std::optional<Text> text = std::nullopt,
               std::optional<std::int32_t> redraw = std::nullopt) override;
  // Show defaults to 0 and redraw to show here.
  virtual std::int32_t Move(const BoundsUpdate& update = {});
  virtual void SetBounds(const BoundsUpdate& update = {});
  void SetBoundsDeferred(const DeferredBoundsUpdate& update = {});
  std::int32_t ToLocalX(std::int32_t hostX);
  std::int32_t ToLocalY(std::int32_t hostY);
  std::int32_t HostHasUpdateRegion();

  // Fonts (control_base_fonts.cpp).
  virtual void SetFont(const FontUpdate& update = {});
  virtual void SetFontDefaultFace(const FontUpdate& update = {});
  virtual FontSpec Font();

  // Background, focus and hover (control_base.cpp).
  virtual std::int32_t SetBackground(std::optional<std::int32_t> color,
                                     std::optional<std::int32_t> alpha);
  virtual std::int32_t BackColor(std::optional<std::int32_t> value = std::nullopt,
                                 std::optional<std::int32_t> refresh = std::nullopt);
  virtual std::int32_t BackAlpha(std::optional<std::int32_t> value = std::nullopt,
                                 std::optional<std::int32_t> refresh = std::nullopt);
  std::int32_t BackAlphaValue() { return backAlpha; }
  // The class's Redraw with state 9.
  virtual void Refresh();
  // The class's Redraw with state 0: the buffer is painted again but not shown.
  void RefreshBuffer();
  std::int32_t HasFocus();
  std::int32_t IsHovered();
  std::int32_t TakeFocus(std::int32_t activate);
  void SetCloseHandler(NotifyHandler handler) override;
  std::int32_t ParentControl() { return ParentIndex(); }
  std::int32_t RegistryIndex();
  // Pixel and pass-through hit testing; refused (0) for a control with a background colour
  // unless the mouse is to pass through.
  std::int32_t HitTestMode(std::optional<std::int32_t> pixel,
                           std::optional<std::int32_t> passThrough);

  // Teardown (control_base.cpp).
  void Destroy();
  virtual void Teardown();
  virtual void ResetFields();

  // Drawing buffer and screen update (control_base_buffer.cpp).
  HDC CreateBufferDc();
  HDC RebuildBuffer(int updateScreen);
  virtual void UpdateOnScreen();
  HDC PaintDc(std::int32_t newDc = 0);
  std::int32_t CommitPaintDc(HDC dc, std::int32_t mode = 0);
  void ClipOutChildrenGdiplus(Canvas& canvas);
  void ClipOutChildren(HDC dc);

  // Draw order and z-order (control_base_zorder.cpp).
  std::int32_t SetZOrder(std::int32_t code);
  std::int32_t Topmost(std::optional<std::int32_t> add = std::nullopt);

  // Fades (control_base_fades.cpp). The DC passes to the control in every case.
  std::int32_t StartFade(HDC dc, const FadeOptions& options = {});
  void FinishFades(std::optional<std::int32_t> id = std::nullopt);
  std::int32_t DrawFadeFrame(int position);
  int FindFinishedFade() const;
  int FindFade(std::int32_t id) const;
  void OnAnimationTimer(HWND window, UINT message, UINT_PTR id, DWORD time) override;

  // Timers, stubs, cursor, user words and binding (control_base_callbacks.cpp).
  UINT_PTR StartTimer(UINT interval);
  std::int32_t StopTimer(UINT_PTR id);
  void* MessageCallback();
  void* ControlTimerCallback();
  void* AnimationTimerCallback();
  void* SpareHookCallback();
  void* RedrawCallback();
  void* HookMessageCallback();
  // A stub calling the class's own operation n (1-based, see OwnMethodEntry) with
  // argumentCount words; made once per n and kept until teardown. 0 when there is none.
  void* MethodCallback(std::int32_t n, std::int32_t argumentCount);
  // Keeps a stub's result for `operation` (replacing its previous one) and returns its address.
  const std::uint8_t* KeepStubResult(const void* operation, Bytes bytes);
  std::int32_t SetCursor(const CursorSource& source = {});
  UiElement* BindToIndex(HWND host, INT_PTR n);
  std::int32_t BindToObject(UiElement* object);
  UiElement* BorrowControl(HWND host, INT_PTR n);
  std::int32_t EndBorrow(std::int32_t fallbackIndex);
  INT_PTR UserTag() const { return userTag; }
  void SetUserTag(INT_PTR value) { userTag = value; }
  INT_PTR UserMark() const { return userMark; }
  void SetUserMark(INT_PTR value) { userMark = value; }
  void ClearUserMark() { userMark = 0; }

  // Skin and snapshots (control_base_snapshot.cpp).
  // Replaces the skin (the old one reset first unless keepOld) and redraws: shown when redraw
  // is non-zero, the buffer only otherwise.
  void SetSkin(const SkinPainter& newSkin, std::int32_t redraw = 1, std::int32_t keepOld = 0);
  // The control's image as encoded bytes; empty when there is none or no encoder for the format.
  Bytes Snapshot(const ControlSnapshotOptions& options = {});
  // Set: stores a copy and answers nothing. Read: what is stored when shorter than two bytes
  // (nothing, or the request mark), else the single byte 0x00 (a picture is stored).
  Bytes SnapshotData(const std::optional<Bytes>& bytes = std::nullopt);
  // For a class's Redraw: a picture is asked of this drawing.
  bool PictureRequested();
  // A new 32-bit ARGB bitmap of the control's size to draw the picture on.
  GdiplusPtr<GpImage> NewPictureBitmap();
  // The picture as PNG bytes into the snapshot store.
  void StorePicture(GpImage* picture);

  // For the host and tests.
  const ControlBaseFields& ControlFields() const { return *this; }
  const ControlResources& Resources() const { return resources_; }
  ControlRecord* Record();

 protected:
  // The module-wide scratch rectangle of an operation, handed to the control by address.
  LRESULT SendToSelf(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // The rectangle the parent answers GetRectInHost with; nullopt when it gives none.
  std::optional<RECT> ParentRectInHost();
  // Stores the rectangle (what is not given keeps its value) in the record and the element,
  // and tells the control when its size changed. Both bounds setters start with it.
  void PlaceInHost(std::optional<std::int32_t> left, std::optional<std::int32_t> top,
                   std::optional<std::int32_t> width, std::optional<std::int32_t> height);
  // The method-table trampoline of the class's own operation n (1-based), 0 when it has none.
  // A trampoline gets the stub's handle cell (void**) and then the words.
  virtual std::uintptr_t OwnMethodEntry(std::int32_t n);

 private:
  LRESULT HandleStandardMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                bool& handled);
  LRESULT HandleRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  void RaiseEvent(ControlEvent event);
  void TellScreenAfterResize();
  void ReloadFontFromRecord();
  void InsertIntoDrawOrder(WindowRecord& window, std::int32_t index, std::int32_t parent);
  void DropFades();
  void ApplyCursor();
  void ReplaceCursor(HCURSOR next, bool owned);
  void* StoredThunk(Array<CallbackThunk> WindowRecord::*list);
  // A copy is no control of any host.
  void ForgetAttachment();
  // The live record this object is the control of, or nullptr.
  ControlRecord* OwnRecord();

  ControlResources resources_;
};

// The window procedure a control puts into its host's "Fc_hProc" while it holds the focus.
LRESULT CALLBACK FocusWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The rectangle a GetRectInHost or GetRectInParent request was answered with: only the
// library's reply buffer carries one. Any other answer (0, -1, or the 1 of a class that does
// not chain to the default handling) is no rectangle.
std::optional<RECT> RectFromAnswer(LRESULT answer);
// A copy of the spec with its gaps filled from the library default.
FontSpec CompleteFontSpec(const FontSpec& spec);
// 1 for "真" and "1", else 0.
int TextIsTrue(const Text& text);

}  // namespace tovik
