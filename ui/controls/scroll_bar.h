// ScrollBar: the library's windowless vertical scroll bar.
//
// Design
// - A track with an optional arrow button at each end and a thumb whose place shows an integer
//   position in minimum..maximum. The user moves it with the thumb (drag), the arrows and the
//   track (one step at once, then hold-to-repeat: 150 ms, then every 10 ms) and the wheel;
//   every such action reports the position to the change handler. Position() sets it from
//   code and never reports.
// - Geometry is kept in control-relative reals: the track is the whole control, the arrow
//   buttons are arrowLength high at both ends, the thumb lives between them. Layout follows the
//   control's size; PlaceThumb puts the thumb where the position says, except during a drag,
//   where the thumb follows the pointer and the position follows the thumb.
// - A press on a part routes the host's mouse input to the bar (CaptureControlMouse) until the
//   release. The repeat timer ends with the release, and also when the left button turns out to
//   be up at a tick (released outside the host), when the host stops routing the mouse to the
//   bar, when the bar is hidden and when it is destroyed (HoldRepeat).
// - Looks: rounded (capsules) or square (rectangles, framed arrows), colours derived from one
//   base colour or set one by one, any of the four parts drawn from a SkinPainter instead.
//   With autoHide the bar is drawn only while the mouse is over one of its parts, and hover
//   changes fade in. With maximum 1 or less nothing is drawn.
//
// Use from a control that embeds one (the text editor):
//   bar.Create(host, 0x808080, 0, {.parentIndex = self, .left = ..., .height = ...});
//   bar.SetChangeHandler(&OnScroll);           // (host, bar index, new position)
//   bar.SetRange({.minimum = 1, .maximum = n}); bar.Position(p, 1);
//   bar.ScrollByPart(down ? 1 : 0, ScrollAction::Wheel);  // the editor's own wheel
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

#include "graphics/gdiplus_api.h"
#include "graphics/skin_painter.h"
#include "ui/controls/control_base.h"
#include "ui/controls/hold_repeat.h"

namespace tovik {

class Canvas;

// The operations ScrollBar adds after ControlBase's, in order (1-based for MethodCallback);
// their word forms are in scroll_bar_methods.cpp.
enum class ScrollBarSlot : std::int32_t {
  Create = 1, Position, SetRange, PartRects, PartAt, SetChangeHandler, SetThumbLength,
  SetBarHeight, Maximum, Minimum, Layout, PlaceThumb, ArrowLength, SetHoverPart, Draw,
  DeriveColors, SetColors, ScrollByPart, PartRectsDuplicate, PartAtPoint, BeginDrag, EndDrag,
  AnimateRedraw, SetExtraHandler, ClearState, SetImages, SmallStep, LargeStep, WheelStep,
  SetReleaseHandler, Silent, CurrentWheelStep, ThumbLength,
};

enum class ScrollBarPart : std::int32_t {
  None = -1, Thumb = 1, Track = 2, UpArrow = 3, DownArrow = 4,
};

enum class ScrollAction : std::int32_t {
  None = 0, DragThumb = 1, LineUp = 2, LineDown = 3, Page = 4, Wheel = 5,
};

// (host window, control index, new position); the result is ignored.
using ScrollChangeHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, INT_PTR position);

struct ScrollBarOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 14, height = 100;
  std::int32_t minimum = 1, maximum = 100;
  std::int32_t smallStep = 1, largeStep = 10;
  std::int32_t position = 1;  // not clamped at creation
  std::int32_t rounded = 1;
  std::int32_t arrowLength = 15;  // negative: 0, no arrow buttons
  std::int32_t visible = 1;
};

// SetRange: what is not given keeps its value; nothing is clamped, laid out or drawn.
struct ScrollRangeUpdate {
  std::optional<std::int32_t> minimum = std::nullopt;
  std::optional<std::int32_t> maximum = std::nullopt;
  std::optional<std::int32_t> smallStep = std::nullopt;
  std::optional<std::int32_t> largeStep = std::nullopt;
  std::optional<std::int32_t> position = std::nullopt;
  std::optional<std::int32_t> wheelStep = std::nullopt;
};

// Control-relative integer rectangles (left, top, right, bottom), each value truncated.
struct ScrollBarPartRects {
  RECT track{}, upArrow{}, downArrow{}, thumb{};
};

// The bar's 23 ARGB colours; kScrollBarColorOrder is the order SetColors takes them in.
struct ScrollBarColors {
  ARGB trackBorderColor = 0, trackFillColor = 0;
  ARGB thumbHotFillColor = 0, thumbHotGradientStart = 0, thumbHotGradientEnd = 0;
  ARGB thumbFillColor = 0, thumbGradientStart = 0, thumbGradientEnd = 0;  // never derived
  ARGB thumbBorderColor = 0;
  ARGB upPressedGradientStart = 0, upPressedGradientEnd = 0;
  ARGB upHotGradientStart = 0, upHotGradientEnd = 0, upHotBorderColor = 0;
  ARGB upFillColor = 0, upBorderColor = 0;
  ARGB downPressedGradientStart = 0, downPressedGradientEnd = 0;
  ARGB downHotGradientStart = 0, downHotGradientEnd = 0, downHotBorderColor = 0;
  ARGB downFillColor = 0, downBorderColor = 0;
};
inline constexpr std::size_t kScrollBarColorCount = 23;
inline constexpr ARGB ScrollBarColors::* kScrollBarColorOrder[kScrollBarColorCount] = {
    &ScrollBarColors::trackBorderColor,       &ScrollBarColors::trackFillColor,
    &ScrollBarColors::thumbHotFillColor,      &ScrollBarColors::thumbHotGradientStart,
    &ScrollBarColors::thumbHotGradientEnd,    &ScrollBarColors::thumbFillColor,
    &ScrollBarColors::thumbGradientStart,     &ScrollBarColors::thumbGradientEnd,
    &ScrollBarColors::thumbBorderColor,       &ScrollBarColors::upPressedGradientStart,
    &ScrollBarColors::upPressedGradientEnd,   &ScrollBarColors::upHotGradientStart,
    &ScrollBarColors::upHotGradientEnd,       &ScrollBarColors::upHotBorderColor,
    &ScrollBarColors::upFillColor,            &ScrollBarColors::upBorderColor,
    &ScrollBarColors::downPressedGradientStart, &ScrollBarColors::downPressedGradientEnd,
    &ScrollBarColors::downHotGradientStart,   &ScrollBarColors::downHotGradientEnd,
    &ScrollBarColors::downHotBorderColor,     &ScrollBarColors::downFillColor,
    &ScrollBarColors::downBorderColor,
};
// SetColors: the colours given, in kScrollBarColorOrder; the others keep their value.
using ScrollBarColorsUpdate = std::array<std::optional<ARGB>, kScrollBarColorCount>;

// The bar's own fields (copied with the object; a copy has no running timer).
struct ScrollBarFields {
  HWND hostWindow = nullptr;
  std::int32_t dragReferenceY = 0;
  std::int32_t dragging = 0;
  std::int32_t pressed = 0;
  ScrollAction pressedAction = ScrollAction::None;
  std::int32_t pageDirection = 0;
  COLORREF baseColor = 0;
  std::int32_t minimum = 1;
  std::int32_t maximum = 100;
  std::int32_t position = 1;
  std::int32_t smallStep = 1;
  std::int32_t largeStep = 10;
  RectF trackRect{};
  RectF thumbRect{};
  RectF upArrowRect{};
  RectF downArrowRect{};
  ScrollChangeHandler changeHandler = nullptr;
  std::int32_t hoverPart = -1;
  std::int32_t lastHoverPart = 0;
  HoldRepeat repeat;  // the hold-to-repeat timer (repeatTimer)
  std::int32_t placingThumb = 0;
  std::int32_t autoHide = 0;
  std::int32_t wheelStep = 1;
  HDC bufferDc = nullptr;  // the buffer as last rebuilt; the record owns it
  std::int32_t rounded = 1;
  std::int32_t arrowLength = 15;
  std::int32_t redrawing = 0;
  SkinPainter upArrowSkin, downArrowSkin, trackSkin, thumbSkin;
  NotifyHandler releaseHandler = nullptr;
  Routine extraHandler = nullptr;  // stored, never called
  std::int32_t silent = 0;
  ScrollBarColors colors;
};

class ScrollBar : public ControlBase, protected ScrollBarFields {
 public:
  ScrollBar() = default;
  ScrollBar(const ScrollBar& other);
  ScrollBar& operator=(const ScrollBar& other);
  ~ScrollBar() override;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Mode 9 shows the result, 0 leaves it to the host's next composition.
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;
  void OnControlTimer(HWND window, UINT message, UINT_PTR id, DWORD time) override;
  // Layout, then Redraw(9).
  void Refresh() override;

  // The new control's index, 0 when the window is no library host.
  std::int32_t Create(HWND host, COLORREF baseColor, std::int32_t autoHide,
                      const ScrollBarOptions& options = {});
  // Returns the position. A given value is clamped into minimum..maximum and the thumb placed;
  // the bar is shown again when refresh is non-zero and it is visible. A given `silent` is
  // stored first (and then swallows the next user action's report). Never reports.
  std::int32_t Position(std::optional<std::int32_t> value = std::nullopt,
                        std::int32_t refresh = 1,
                        std::optional<std::int32_t> silent = std::nullopt);
  std::int32_t SetRange(const ScrollRangeUpdate& update);
  ScrollBarPartRects PartRects() const;
  ScrollBarPartRects PartRectsDuplicate() const { return PartRects(); }
  // The part under a control-relative point; PartAtPoint takes host coordinates.
  ScrollBarPart PartAt(std::int32_t x, std::int32_t y) const;
  ScrollBarPart PartAtPoint(std::int32_t x, std::int32_t y);
  std::int32_t SetChangeHandler(ScrollChangeHandler routine);
  void SetReleaseHandler(NotifyHandler routine) { releaseHandler = routine; }
  void SetExtraHandler(Routine routine) { extraHandler = routine; }
  // Neither places nor redraws the thumb; a length below 10 becomes 10 at the next draw.
  std::int32_t SetThumbLength(std::int32_t length);
  std::int32_t ThumbLength() const { return static_cast<std::int32_t>(thumbRect.Height); }
  // The control's height and the track's; laid out, not redrawn.
  std::int32_t SetBarHeight(std::int32_t height);
  std::int32_t Maximum() const { return maximum; }
  std::int32_t Minimum() const { return minimum; }
  std::int32_t ArrowLength() const { return arrowLength; }
  std::int32_t CurrentWheelStep() const { return wheelStep; }
  // Each stores a given value and returns the field.
  std::int32_t SmallStep(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t LargeStep(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t WheelStep(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t Silent(std::optional<std::int32_t> value = std::nullopt);

  void Layout();
  void PlaceThumb();
  void SetHoverPart(ScrollBarPart part);
  // Paints the bar on a canvas; with canvasBound 0 the canvas is begun on the buffer here and
  // the result shown.
  void Draw(Canvas& canvas, std::int32_t canvasBound);
  void AnimateRedraw();
  void DeriveColors();
  void SetColors(const ScrollBarColorsUpdate& update, std::int32_t refresh = 0);
  const ScrollBarColors& Colors() const { return colors; }
  // One user action. pointOrDirection is a mouse lparam (host coordinates) for a drag or when
  // no action is given, else the direction (0: towards minimum). 0 when a drag step left the
  // position alone or the position ends at the maximum, else 1.
  std::int32_t ScrollByPart(LPARAM pointOrDirection,
                            std::optional<ScrollAction> action = std::nullopt);
  std::int32_t BeginDrag(LPARAM lParam);
  void EndDrag() { dragging = 0; }
  void ClearState();
  // Copies of the painters; an unset one gives its part the vector look back. Redraws.
  void SetImages(const SkinPainter& track, const SkinPainter& thumb, const SkinPainter& upArrow,
                 const SkinPainter& downArrow);

  // For tests and embedding controls.
  const ScrollBarFields& BarFields() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  void OnPress(LPARAM lParam);
  void OnRelease();
  // Ends a press the bar will hear no release of: no timer, no routing, at rest.
  void AbandonPress();
  // The picture (mode != 0: shown) on `target`: the buffer, or a fade image when fading.
  void Paint(HDC target, bool show, bool fadeImage);
  std::int32_t FreeTrack() const;
};

// Adds one closed vertical capsule: half circles of the width's diameter at both ends.
void AddVerticalCapsulePath(GpPath* path, REAL x, REAL y, REAL width, REAL height);

}  // namespace tovik
