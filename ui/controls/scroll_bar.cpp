// Creating a scroll bar, its properties, geometry and scroll actions.
#include "ui/controls/scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "graphics/geometry.h"
#include "ui/core/control_types.h"

namespace tovik {
namespace {

// Differences within 1e-7 count as equal, so Below and Above are true only when the gap exceeds
// that margin.
constexpr double kTolerance = 1e-7;
bool Below(double a, double b) { return a - b < -kTolerance; }
bool Above(double a, double b) { return a - b > kTolerance; }

// Every edge counts as inside, within the tolerance, so a point exactly on the right or bottom
// edge (x == X + Width) still hits. Where two rectangles touch, the order of the caller's tests
// decides which one wins.
bool Contains(const RectF& r, double x, double y) {
  return x - r.X >= -kTolerance && x - (r.X + r.Width) <= kTolerance && y - r.Y >= -kTolerance &&
         y - (r.Y + r.Height) <= kTolerance;
}

// Each edge is truncated toward zero on its own. For example, X 1.7 and Width 11.6 give left 1 and
// right 13, from 13.3.
RECT Truncated(const RectF& r) {
  return RECT{static_cast<LONG>(r.X), static_cast<LONG>(r.Y), static_cast<LONG>(r.X + r.Width),
              static_cast<LONG>(r.Y + r.Height)};
}

// Gives the action that a press on each part starts. ScrollBarPart::None, or any other value,
// gives ScrollAction::None, which ScrollByPart treats as no movement and no report.
ScrollAction ActionOf(ScrollBarPart part) {
  switch (part) {
    case ScrollBarPart::Thumb: return ScrollAction::DragThumb;
    case ScrollBarPart::Track: return ScrollAction::Page;
    case ScrollBarPart::UpArrow: return ScrollAction::LineUp;
    case ScrollBarPart::DownArrow: return ScrollAction::LineDown;
    default: return ScrollAction::None;
  }
}

// A mouse lparam packs 16-bit coordinates. Going through int16_t keeps negative values for points
// left of or above the host, so 0xFFFF becomes -1, not 65535.
std::int32_t SignedLow(LPARAM value) { return static_cast<std::int16_t>(LOWORD(value)); }
std::int32_t SignedHigh(LPARAM value) { return static_cast<std::int16_t>(HIWORD(value)); }

}  // namespace

ScrollBar::ScrollBar(const ScrollBar& other) = default;
ScrollBar& ScrollBar::operator=(const ScrollBar& other) = default;

// The timer's procedure enters this object: it must not tick after the object is gone.
ScrollBar::~ScrollBar() { repeat.Stop(*this); }

std::int32_t ScrollBar::Create(HWND host, COLORREF base, std::int32_t autoHideFlag,
                               const ScrollBarOptions& o) {
  // A second Create on an object that already has a control returns that index and changes no
  // setting.
  if (controlIndex > 0) return controlIndex;
  baseColor = base;
  const SkinPainter unset;
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .tabStop = 0, .visible = o.visible, .disabled = 0,
             .skin = &unset, .type = static_cast<std::int32_t>(ControlType::ScrollBar)});
  // Only baseColor has been stored when creation fails; every other field keeps its earlier value.
  if (index == 0) return 0;
  hostWindow = host;
  // A negative arrow length is stored as 0. PartAt and Draw then treat the bar as having no arrow
  // buttons.
  arrowLength = std::max(o.arrowLength, 0);
  minimum = o.minimum;
  maximum = o.maximum;
  smallStep = o.smallStep;
  largeStep = o.largeStep;
  position = o.position;
  wheelStep = 1;
  autoHide = autoHideFlag;
  hoverPart = static_cast<std::int32_t>(ScrollBarPart::None);
  rounded = o.rounded;
  // This is the thumb length until SetThumbLength is called; Draw raises any length below 10.
  thumbRect.Height = 30;
  // The order matters. DeriveColors reads baseColor and rounded, so both are set first. Layout
  // sizes the rectangles from the control's rectangle. PlaceThumb needs upArrowRect and
  // trackRect.Height from Layout.
  DeriveColors();
  Topmost(1);
  Layout();
  PlaceThumb();
  return index;
}

std::int32_t ScrollBar::Position(std::optional<std::int32_t> value, std::int32_t refresh,
                                 std::optional<std::int32_t> silentFlag) {
  if (!value) return position;
  if (silentFlag) silent = *silentFlag;
  // Minimum 1 and maximum 100: a value of 150 becomes 100, and -3 becomes 1. The minimum test
  // comes first, so it wins if minimum exceeds maximum.
  position = *value < minimum ? minimum : std::min(*value, maximum);
  PlaceThumb();
  // Visible(std::nullopt) only reads the visibility. A hidden bar gets its thumb placed but is not
  // drawn.
  if (refresh != 0 && ControlBase::Visible(std::nullopt) != 0) Refresh();
  return position;
}

std::int32_t ScrollBar::SetRange(const ScrollRangeUpdate& u) {
  if (u.minimum) minimum = *u.minimum;
  if (u.maximum) maximum = *u.maximum;
  if (u.smallStep) smallStep = *u.smallStep;
  if (u.largeStep) largeStep = *u.largeStep;
  // A position outside the new range stays as given until the next Position call or user action
  // clamps it.
  if (u.position) position = *u.position;
  if (u.wheelStep) wheelStep = *u.wheelStep;
  return 1;
}

std::int32_t ScrollBar::SmallStep(std::optional<std::int32_t> value) {
  if (value) smallStep = *value;
  return smallStep;
}
std::int32_t ScrollBar::LargeStep(std::optional<std::int32_t> value) {
  if (value) largeStep = *value;
  return largeStep;
}
std::int32_t ScrollBar::WheelStep(std::optional<std::int32_t> value) {
  if (value) wheelStep = *value;
  return wheelStep;
}
std::int32_t ScrollBar::Silent(std::optional<std::int32_t> value) {
  if (value) silent = *value;
  return silent;
}

std::int32_t ScrollBar::SetChangeHandler(ScrollChangeHandler routine) {
  changeHandler = routine;
  return 1;
}

std::int32_t ScrollBar::SetThumbLength(std::int32_t length) {
  thumbRect.Height = static_cast<REAL>(length);
  return 1;
}

std::int32_t ScrollBar::SetBarHeight(std::int32_t barHeight) {
  // The track height is set directly, then SetGeometry resizes the control. Layout reads the
  // control's rectangle back, so trackRect takes whatever size the control really got.
  trackRect.Height = static_cast<REAL>(barHeight);
  SetGeometry({.height = barHeight});
  Layout();
  return 1;
}

ScrollBarPartRects ScrollBar::PartRects() const {
  return {Truncated(trackRect), Truncated(upArrowRect), Truncated(downArrowRect),
          Truncated(thumbRect)};
}

void ScrollBar::Layout() {
  const RECT rect = RectInHost();
  trackRect.Width = static_cast<REAL>(rect.right - rect.left);
  trackRect.Height = static_cast<REAL>(rect.bottom - rect.top);
  const auto arrow = static_cast<REAL>(arrowLength);
  upArrowRect = RectF(0, 0, trackRect.Width, arrow);
  // The down arrow sits one pixel above the bottom. With height 100 and arrows 15 long, it starts
  // at Y 84.
  downArrowRect = RectF(0, trackRect.Height - arrow - 1, trackRect.Width, arrow);
  // The thumb is inset one pixel on each side. Its Y comes from PlaceThumb or a drag, and its
  // height from SetThumbLength or Draw's minimum.
  thumbRect.X = 1;
  thumbRect.Width = trackRect.Width - 2;
}

std::int32_t ScrollBar::FreeTrack() const {
  // This is how far the thumb's top can travel. For example, height 100, arrows 15 and thumb 30
  // give 100 - 30 - 30 = 40. The result is zero or negative when the arrows and thumb fill the
  // track.
  return static_cast<std::int32_t>(trackRect.Height - 2.0 * arrowLength - thumbRect.Height);
}

void ScrollBar::PlaceThumb() {
  // The placingThumb flag makes a nested call return at once instead of placing the thumb twice.
  if (placingThumb) return;
  placingThumb = 1;
  const double top = arrowLength + 1;
  // Equal bounds would divide by zero below, so the thumb simply rests just under the up arrow.
  if (maximum == minimum) {
    thumbRect.Y = static_cast<REAL>(top);
  } else {
    // Counted from position - 1, not from the minimum: the two agree for the usual minimum 1.
    const double k = static_cast<double>(FreeTrack()) / (static_cast<double>(maximum) - minimum);
    // Free track 40, minimum 1 and maximum 101 give k 0.4. Position 51 gives b = floor(50 * 0.4) =
    // 20 and y = 0 + 15 + 20 - 1 = 34. Position 1 gives y 14, which is below top 16, so the thumb
    // sits at 16.
    const double b = std::floor((static_cast<double>(position) - 1) * k);
    const double y = upArrowRect.Y + upArrowRect.Height + b - 1;
    thumbRect.Y = static_cast<REAL>(Below(y, top) ? top : y);
  }
  placingThumb = 0;
}

ScrollBarPart ScrollBar::PartAt(std::int32_t x, std::int32_t y) const {
  // The thumb is tested first, so it wins where it overlaps an arrow. The arrows come before the
  // track because the track covers the whole control.
  if (Contains(thumbRect, x, y)) return ScrollBarPart::Thumb;
  // Without arrow buttons their empty rectangles at the ends are no part.
  if (arrowLength > 0) {
    if (Contains(upArrowRect, x, y)) return ScrollBarPart::UpArrow;
    if (Contains(downArrowRect, x, y)) return ScrollBarPart::DownArrow;
  }
  if (Contains(trackRect, x, y)) return ScrollBarPart::Track;
  return ScrollBarPart::None;
}

ScrollBarPart ScrollBar::PartAtPoint(std::int32_t x, std::int32_t y) {
  return PartAt(ToLocalX(x), ToLocalY(y));
}

std::int32_t ScrollBar::BeginDrag(LPARAM lParam) {
  // This is the pointer's control-relative y. Each drag step in ScrollByPart moves the thumb by
  // the distance from here, then stores its own y as the new reference.
  dragReferenceY = ToLocalY(SignedHigh(lParam));
  return dragReferenceY;
}

std::int32_t ScrollBar::ScrollByPart(LPARAM pointOrDirection, std::optional<ScrollAction> given) {
  const ScrollAction action =
      given ? *given
            : ActionOf(PartAtPoint(SignedLow(pointOrDirection), SignedHigh(pointOrDirection)));
  // raised only lifts to the minimum and lowered only caps at the maximum, because each line or
  // page step moves one way. clamped bounds both sides.
  auto raised = [this](std::int32_t value) { return std::max(value, minimum); };
  auto lowered = [this](std::int32_t value) { return std::min(value, maximum); };
  auto clamped = [&](std::int32_t value) { return value < minimum ? minimum : lowered(value); };
  // Any non-zero value counts as towards the maximum. This includes a packed mouse point when the
  // action comes from a hit test.
  const bool towardsMaximum = pointOrDirection != 0;
  switch (action) {
    case ScrollAction::DragThumb: {
      dragging = 1;
      const std::int32_t free = FreeTrack();
      const std::int32_t y = ToLocalY(SignedHigh(pointOrDirection));
      // The thumb moves by the pointer's change since the last step, not to the pointer itself, so
      // the spot where the thumb was grabbed stays under the pointer.
      thumbRect.Y += static_cast<REAL>(y - dragReferenceY);
      dragReferenceY = y;
      // With height 100, thumb 30 and arrows 15, the thumb's top is kept within 15..55.
      const double bottom = trackRect.Height - thumbRect.Height - arrowLength;
      if (Below(thumbRect.Y, arrowLength)) thumbRect.Y = static_cast<REAL>(arrowLength);
      if (Above(thumbRect.Y, bottom)) thumbRect.Y = static_cast<REAL>(bottom);
      // Without free track the thumb shows no other place: the position stays (in range).
      std::int32_t next = clamped(position);
      if (free > 0) {
        const double ratio = (static_cast<double>(maximum) - minimum + 1) / free;
        // Range 1..100 and free track 40 give ratio 100 / 40 = 2.5. A thumb top at 35 gives (35 -
        // 15) * 2.5 = 50. At 15 the result is 0, which clamped raises to the minimum.
        next = static_cast<std::int32_t>((thumbRect.Y - arrowLength) * ratio);
      }
      // An unchanged drag step returns 0 with no report and no redraw.
      if (next == position) return 0;
      position = clamped(next);
      break;
    }
    case ScrollAction::LineUp:
      // Position 5 with smallStep 10 and minimum 1 gives 1.
      position = raised(position - smallStep);
      PlaceThumb();
      break;
    case ScrollAction::LineDown:
      position = lowered(position + smallStep);
      PlaceThumb();
      break;
    case ScrollAction::Page:
      position = towardsMaximum ? lowered(position + largeStep) : raised(position - largeStep);
      PlaceThumb();
      break;
    case ScrollAction::Wheel:
      position = clamped(towardsMaximum ? position + wheelStep : position - wheelStep);
      PlaceThumb();
      break;
    case ScrollAction::None:
      break;
  }
  // silent swallows one report and is cleared after any real action, but only while a change
  // handler is set. Without a handler it stays set.
  if (changeHandler && action != ScrollAction::None) {
    if (silent == 0) changeHandler(hostWindow, controlIndex, position);
    silent = 0;
  }
  Redraw(9);
  // Returns 0 when the position sits at the maximum or below the minimum, and 1 otherwise,
  // including at the minimum.
  return position < minimum || position == maximum ? 0 : 1;
}

void ScrollBar::DeriveColors() {
  constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000;
  ScrollBarColors& c = colors;
  // thumbFillColor and the thumb's normal gradient colours are not set here, so they keep their
  // defaults or values from SetColors.
  c.trackBorderColor = ToArgb(baseColor, 80);
  c.trackFillColor = ToArgb(baseColor, 40);
  c.thumbHotFillColor = ToArgb(baseColor, 200);
  c.thumbHotGradientStart = ToArgb(kWhite, 100);
  c.thumbHotGradientEnd = ToArgb(kBlack, 30);
  // This reads rounded, so rounded must be set before the call, as Create does.
  c.thumbBorderColor = ToArgb(baseColor, rounded ? 100 : 60);
  // Both arrow buttons share one set of derived colours.
  for (auto [pressedStart, pressedEnd, hotStart, hotEnd, hotBorder, fill, border] :
       {std::tie(c.upPressedGradientStart, c.upPressedGradientEnd, c.upHotGradientStart,
                 c.upHotGradientEnd, c.upHotBorderColor, c.upFillColor, c.upBorderColor),
        std::tie(c.downPressedGradientStart, c.downPressedGradientEnd, c.downHotGradientStart,
                 c.downHotGradientEnd, c.downHotBorderColor, c.downFillColor,
                 c.downBorderColor)}) {
    // std::tie gives tuples of references, so these assignments write into colors. Both arrows get
    // the same values.
    pressedStart = ToArgb(kBlack, 40);
    pressedEnd = ToArgb(kWhite, 250);
    hotStart = ToArgb(kWhite, 250);
    hotEnd = ToArgb(kWhite, 100);
    hotBorder = ToArgb(kBlack, 80);
    fill = ToArgb(kWhite, 100);
    border = ToArgb(kBlack, 60);
  }
}

void ScrollBar::SetColors(const ScrollBarColorsUpdate& update, std::int32_t refresh) {
  for (std::size_t i = 0; i < kScrollBarColorCount; ++i) {
    // Entry i of the update goes to the field that kScrollBarColorOrder[i] points to. An empty
    // entry leaves its field alone.
    if (update[i]) colors.*kScrollBarColorOrder[i] = *update[i];
  }
  // Only exactly 1 refreshes; any other non-zero value does not.
  if (refresh == 1) Refresh();
}

void ScrollBar::SetImages(const SkinPainter& track, const SkinPainter& thumb,
                          const SkinPainter& upArrow, const SkinPainter& downArrow) {
  trackSkin = track;
  thumbSkin = thumb;
  upArrowSkin = upArrow;
  downArrowSkin = downArrow;
  Redraw(9);
}

void ScrollBar::ClearState() {
  // The timer is stopped before the fields it reads are zeroed.
  repeat.Stop(*this);
  hostWindow = nullptr;
  dragReferenceY = dragging = pressed = pageDirection = 0;
  pressedAction = ScrollAction::None;
  baseColor = 0;
  // With maximum 0, Draw paints nothing until a range is set again. rounded, arrowLength, silent,
  // colors, releaseHandler and extraHandler are not reset.
  minimum = maximum = position = smallStep = largeStep = 0;
  trackRect = thumbRect = upArrowRect = downArrowRect = RectF();
  changeHandler = nullptr;
  // wheelStep 0 makes a Wheel action leave the position unchanged.
  hoverPart = lastHoverPart = placingThumb = autoHide = wheelStep = redrawing = 0;
  // The buffer is only forgotten here; its record owns it.
  bufferDc = nullptr;
  for (SkinPainter* painter : {&upArrowSkin, &downArrowSkin, &trackSkin, &thumbSkin}) {
    painter->Reset();
  }
}

}  // namespace tovik
