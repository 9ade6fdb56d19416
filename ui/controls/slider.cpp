// Slider: creation, layout, values and the changes made by keys, wheel, presses and drags.
#include "ui/controls/slider.h"

#include <cmath>
#include <limits>

namespace tovik {
namespace {

// A quotient that is infinite or undefined counts as 0.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

// NaN is tested first because every comparison with NaN is false, so it would otherwise reach the
// cast. Both bounds are exact doubles, so 3e9 gives INT32_MAX. Inside the range the cast truncates
// towards zero, so -2.7 gives -2.
std::int32_t TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// The value is truncated before it is bounded, so 3.9 becomes 3. With minimum 1 and maximum 10, -5
// gives 1 and 12 gives 10.
std::int32_t Slider::Clamp(double value) const {
  const std::int32_t v = TruncateToInt(value);
  if (v < minimum) return minimum;
  if (v > maximum) return maximum;
  return v;
}

std::int32_t Slider::Create(HWND host, const SliderOptions& o) {
  // A second Create on a live control changes nothing and returns the existing index.
  if (controlIndex > 0) return controlIndex;
  // A window that is not a registered host gets 0, and no field is touched.
  if (RegistryIndexOf(host) < 1) return 0;
  std::int32_t left = o.left, top = o.top, w = o.width, h = o.height;
  // Only the along axis grows by the margin. A horizontal track at left 20, width 100, margin 15
  // makes a control at left 5 that is 130 wide.
  if (o.vertical == 0) {
    left -= o.margin;
    w += 2 * o.margin;
  } else {
    top -= o.margin;
    h += 2 * o.margin;
  }
  imageMode = 0;
  vertical = o.vertical;
  minimum = o.minimum;
  maximum = o.maximum;
  // Clamp reads minimum and maximum, so they must be assigned before this line. A missing position
  // means the minimum.
  position = Clamp(o.position.value_or(o.minimum));
  step = o.step;
  page = o.page;
  framed = o.framed;
  seekMode = o.seekMode;
  fillOffset = o.fillOffset;
  fillAmount = o.fillAmount;
  // A thumb size below 1 falls back to 12 in each direction.
  thumbWidth = o.thumbWidth < 1 ? 12 : o.thumbWidth;
  thumbHeight = o.thumbHeight < 1 ? 12 : o.thumbHeight;
  thumbEdgeColor = o.thumbEdgeColor;
  trackColor = o.trackColor;
  valueColor = o.valueColor;
  fillBandColor = o.fillBandColor;
  trackThickness = o.trackThickness;
  valueThickness = o.valueThickness;
  thumbDiameter = o.thumbDiameter;
  margin = o.margin;
  hoverThumbDiameter = o.hoverThumbDiameter.value_or(12);
  // A given hover diameter also overrides both thumb sizes set just above.
  if (o.hoverThumbDiameter) thumbWidth = thumbHeight = *o.hoverThumbDiameter;
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = left, .top = top, .width = w, .height = h,
             .tabStop = 1, .type = static_cast<std::int32_t>(ControlType::Slider)});
  // LayoutThumb reads the trackRect that LayoutTrack writes, so the two must run in this order.
  LayoutTrack();
  LayoutThumb();
  return index;
}

// Only a value that differs from the stored position is clamped, laid out and redrawn. After 50 is
// clamped to a maximum of 10, a second 50 still differs from 10 and is processed again.
std::int32_t Slider::Position(std::optional<std::int32_t> value) {
  if (value && *value != position) {
    position = Clamp(*value);
    LayoutThumb();
    Redraw(9);
  }
  return position;
}

// trackRect holds along/across values, not x/y. For a horizontal 130x16 control in the vector
// look: inset 4, across trunc(12/2) = 6, giving {4, 6, 126, 10}. Image mode drops the inset.
void Slider::LayoutTrack() {
  const std::int32_t length = vertical == 0 ? width : height;
  const std::int32_t thickness = vertical == 0 ? height : width;
  const std::int32_t inset = imageMode != 0 ? 0 : 4;
  const std::int32_t across = TruncateToInt((thickness - 4) / 2.0);
  trackRect = RECT{inset, across, length - inset, across + 4};
}

// This maps position linearly onto the track length minus the thumb. Track 4..126, thumb 12, range
// 1..10 gives scale 110/9 ≈ 12.22, so position 5 starts at trunc(4 + 4*12.22) = 52.
void Slider::LayoutThumb() {
  const double f0 = trackRect.left, f1 = trackRect.top, f2 = trackRect.right;
  const double along = vertical == 0 ? thumbWidth : thumbHeight;
  const double range = static_cast<double>(maximum) - minimum;
  const double scale = range != 0 ? (f2 - f0 - along) / range : 0.0;
  std::int32_t start = TruncateToInt(f0 + (static_cast<double>(position) - minimum) * scale);
  // The minimum pins the thumb to the track start and the maximum pins it to the end. With a zero
  // range both tests hold, and the end wins because it is tested second.
  if (position == minimum || start < f0) start = TruncateToInt(f0);
  if (position >= maximum || start - (f2 - along) > 1e-7) start = TruncateToInt(f2 - along);
  if (vertical == 0) {
    thumbRect.left = start;
    // The thumb is centred across on the track's top edge. With f1 6 and a thumb height of 12, top
    // is 0 and bottom is 12.
    thumbRect.top = TruncateToInt(f1 - thumbHeight / 2.0);
  } else {
    thumbRect.top = start;
    thumbRect.left = TruncateToInt(f1 - thumbWidth / 2.0);
  }
  // Unlike trackRect, thumbRect is in plain x/y.
  thumbRect.right = thumbRect.left + thumbWidth;
  thumbRect.bottom = thumbRect.top + thumbHeight;
}

std::int32_t Slider::SetPartImages(const SliderPartImages& im) {
  trackPainter.SetNineGridMode(im.track, {.hot = im.trackHot.value_or(im.track)});
  valuePainter.SetNineGridMode(im.value, {.hot = im.valueHot.value_or(im.value)});
  // Unless bit 0 is set, the track and value images get a stretch rectangle that leaves 5 pixels
  // fixed at each along end. A horizontal 40x4 image gets {5, 0, 30, 4}.
  if ((im.keepImageGrid & 1) == 0) {
    for (SkinPainter* painter : {&trackPainter, &valuePainter}) {
      const SizeRecord size = painter->NormalImageSize();
      const RectRecord stretch = vertical != 0
                                     ? RectRecord{0, 5, size.width, size.height - 10}
                                     : RectRecord{5, 0, size.width - 10, size.height};
      painter->SetStateRecords(stretch, RectF());
    }
  }
  thumbPainter.SetNineGridMode(im.thumb, {.hot = im.thumbHot.value_or(im.thumb)});
  fillBandPainter.SetNineGridMode(im.fillBand, {.hot = im.fillBandHot.value_or(im.fillBand)});
  // The thumb image's size replaces any thumb size from the options. imageMode 1 makes LayoutTrack
  // drop its 4-pixel inset.
  const SizeRecord thumb = thumbPainter.NormalImageSize();
  thumbWidth = thumb.width;
  thumbHeight = thumb.height;
  imageMode = 1;
  LayoutTrack();
  LayoutThumb();
  Redraw(9);
  return 1;
}

// The point is made local with RectInHost. The thumb test includes the right and bottom edges and
// runs first, so the thumb wins over the track.
SliderPart Slider::PartAtPoint(std::int32_t x, std::int32_t y) {
  const RECT own = RectInHost();
  const std::int32_t localX = x - own.left, localY = y - own.top;
  if (localX >= thumbRect.left && localX <= thumbRect.right && localY >= thumbRect.top &&
      localY <= thumbRect.bottom) {
    return SliderPart::Thumb;
  }
  const std::int32_t a = vertical == 0 ? localX : localY;
  const std::int32_t c = vertical == 0 ? localY : localX;
  const std::int32_t thumbStart = vertical == 0 ? thumbRect.left : thumbRect.top;
  const std::int32_t thumbEnd = vertical == 0 ? thumbRect.right : thumbRect.bottom;
  // A point beside the thumb but outside the track band gives None. With track across 6..10 and
  // thumb 0..12, y 2 counts only on the thumb.
  if (c < trackRect.top || c > trackRect.bottom) return SliderPart::None;
  if (a >= trackRect.left && a < thumbStart) return SliderPart::TrackBefore;
  if (a > thumbEnd && a <= trackRect.right) return SliderPart::TrackAfter;
  return SliderPart::None;
}

// This is a linear map, and a zero length gives slope 0 and so the minimum. For offset 50 over
// 0..110 with range 0..100: 45.45, which RoundUp makes 46.
std::int32_t Slider::ValueAtOffset(double offset, double lengthEnd, double lengthStart,
                                   double minimumValue, double maximumValue) {
  const double v = FiniteOrZero((maximumValue - minimumValue) / (lengthEnd - lengthStart)) *
                       offset + minimumValue;
  return RoundUp(static_cast<float>(v));
}

std::int32_t Slider::RoundUp(float x) {
  const double f = std::floor(static_cast<double>(x));
  // 45.45 floors to 45, which lies more than 1e-7 below it, so the result is 46. 45.0 stays 45,
  // and -2.5 floors to -3 and gives -2.
  return TruncateToInt(f - x < -1e-7 ? f + 1 : f);
}

void Slider::Report(std::int32_t mouse) {
  // The mouse flag selects the handler. With no handler set, nothing is reported.
  const SliderChangeHandler handler = mouse == 1 ? mouseChangeHandler : changeHandler;
  if (handler) handler(windowHandle, controlIndex, position);
}

// The handler is called even when the clamp leaves the position unchanged, for example stepping up
// at the maximum.
void Slider::Step(std::int32_t down) {
  position = Clamp(down != 0 ? static_cast<double>(position) - step
                             : static_cast<double>(position) + step);
  LayoutThumb();
  Report(0);
  Redraw(9);
}

void Slider::SeekToPoint(std::int32_t down, std::optional<POINT> point, std::int32_t mouse) {
  // A press on the track of a slider that does not seek: the user aimed at the thumb and
  // missed, or clicked beside it; moving by a page would change what they did not drag.
  if (seekMode == 0 && point) return;
  // With a point, down is ignored.
  if (point) {
    const double along = vertical == 0 ? ToLocalX(point->x) : ToLocalY(point->y);
    const double f0 = trackRect.left, f2 = trackRect.right;
    // The track is mapped onto minimum-1..maximum. For track 4..126 and range 1..10: scale 10/122,
    // so local 65 gives trunc(61*10/122 + 1 - 1) = 5, and local 4 gives 0, clamped to 1. A
    // zero-length track yields scale 0 and so the minimum.
    const double scale = FiniteOrZero((static_cast<double>(maximum) - minimum + 1) / (f2 - f0));
    position = Clamp(TruncateToInt((along - f0) * scale + minimum - 1));
  } else {
    // The page keys: a page towards the minimum (down) or the maximum.
    position = Clamp(down != 0 ? static_cast<double>(position) - page
                               : static_cast<double>(position) + page);
  }
  LayoutThumb();
  // The report happens whether or not the position moved.
  Report(mouse);
  Redraw(9);
}

void Slider::DragThumb(LPARAM lParam, std::int32_t mouse) {
  // The coordinate is read as signed 16-bit so that a drag past the top or left edge stays
  // negative.
  const std::int32_t now = vertical == 0 ? static_cast<std::int16_t>(LOWORD(lParam))
                                         : static_cast<std::int16_t>(HIWORD(lParam));
  const std::int32_t d = now - (vertical == 0 ? pressX : pressY);
  const double along = vertical == 0 ? thumbWidth : thumbHeight;
  const double unit = (static_cast<double>(trackRect.right) - trackRect.left - along) /
                      (static_cast<double>(maximum) - minimum);
  // No travel, no range or a track shorter than the thumb: the drag moves nothing.
  const double steps = unit > 0 && std::isfinite(unit) ? std::trunc(d / unit) : 0.0;
  const std::int32_t before = position;
  position = Clamp(static_cast<double>(pressPosition) + steps);
  LayoutThumb();
  // A drag reports only a real change, but it redraws every time.
  if (position != before) Report(mouse);
  Redraw(9);
}

void Slider::SetColors(const SliderColors& colors) {
  // Only the colours that are given are replaced, and a redraw follows even when none is given.
  if (colors.thumbEdge) thumbEdgeColor = *colors.thumbEdge;
  if (colors.track) trackColor = *colors.track;
  if (colors.value) valueColor = *colors.value;
  if (colors.fillBand) fillBandColor = *colors.fillBand;
  Redraw(9);
}

// The value is stored without any bound and shown at once. Without a value this only reads.
std::int32_t Slider::FillOffset(std::optional<std::int32_t> value) {
  if (value) {
    fillOffset = *value;
    Redraw(9);
  }
  return fillOffset;
}

// The value is stored without any bound. Only a given value triggers a redraw.
std::int32_t Slider::FillAmount(std::optional<std::int32_t> value) {
  if (value) {
    fillAmount = *value;
    Redraw(9);
  }
  return fillAmount;
}

// This runs on WM_DESTROY. Because minimum and maximum become 0 here, any later Clamp gives 0.
void Slider::ClearState() {
  position = maximum = minimum = step = page = 0;
  thumbWidth = thumbHeight = 0;
  vertical = framed = 0;
  changeHandler = nullptr;
  imageMode = 0;
  hover = pressed = 0;
  pressX = pressY = 0;
  pressPart = SliderPart::None;
  thumbEdgeColor = trackColor = valueColor = 0;
  bufferDc = nullptr;
  drawing = 0;
  seekMode = fillOffset = fillAmount = 0;
  trackPainter.Reset();
  thumbPainter.Reset();
  valuePainter.Reset();
  trackRect = RECT{};
  thumbRect = RECT{};
}

}  // namespace tovik
