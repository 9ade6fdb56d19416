// Slider: the library's windowless track bar.
//
// Design
// - An integer position between a minimum and a maximum, shown as a thumb on a horizontal or
//   vertical 4-pixel track band. The control is made `margin` pixels longer than the track at
//   both ends. Every change keeps the position within minimum..maximum, and no undefined
//   quotient (zero range, zero travel, a track shorter than its thumb) ever reaches it.
// - Arrow keys and the wheel step by `step` and report through the change handler (even when
//   nothing changed); dragging the thumb and presses on the track report through the mouse
//   change handler, a drag only when the position changed.
// - Track presses: in seek mode the thumb jumps to the press point (the track maps onto
//   minimum - 1 .. maximum); without it a press on the track changes nothing, so that only a
//   drag of the thumb reaches the mouse change handler. The page keys (no point) move the
//   position by `page` (towards the minimum for Page Up).
// - Drawn by DrawSlider (slider_painter.h) in a vector look or from four part images.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "graphics/skin_painter.h"
#include "ui/controls/control_base.h"

namespace tovik {

// The operations Slider adds after ControlBase's, in order (1-based for MethodCallback); their
// word forms are in slider_methods.cpp.
enum class SliderSlot : std::int32_t {
  Create = 1, DrawBody, Position, Maximum, Minimum, SetMaximum, SetMinimum, SetChangeHandler,
  LayoutThumb, LayoutTrack, SetPartImages, PartAtPoint, ValueAtOffset, RoundUp, DragThumb,
  SetMouseChangeHandler, Step, SeekToPoint, SetColors, FillOffset, FillAmount, ClearState,
};

enum class SliderPart : std::int32_t { None = 0, Thumb = 1, TrackBefore = 2, TrackAfter = 3 };

// (host window, control index, new position); the result is ignored.
using SliderChangeHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, INT_PTR position);

struct SliderOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;      // of the track; the control reaches `margin` further
  std::int32_t width = 100, height = 16;
  std::int32_t vertical = 0;
  std::int32_t minimum = 1, maximum = 10;
  std::optional<std::int32_t> position = std::nullopt;  // the minimum
  std::int32_t step = 1, page = 5;
  std::int32_t framed = 0, seekMode = 0;
  std::int32_t fillOffset = 0, fillAmount = 0;
  std::int32_t thumbWidth = 0, thumbHeight = 0;  // below 1: 12
  COLORREF thumbEdgeColor = 0x808080, trackColor = 0x000000;
  COLORREF valueColor = 0xDDCA22, fillBandColor = 0xFFFFFF;
  std::int32_t trackThickness = 4, valueThickness = 4, thumbDiameter = 10;
  std::optional<std::int32_t> hoverThumbDiameter = std::nullopt;  // 12; given: also the thumb size
  std::int32_t margin = 15;
};

// The part images of SetPartImages (PNG bytes); a hot image not given is the normal one.
struct SliderPartImages {
  Bytes thumb;
  std::optional<Bytes> thumbHot = std::nullopt;
  Bytes track;
  std::optional<Bytes> trackHot = std::nullopt;
  Bytes value;
  std::optional<Bytes> valueHot = std::nullopt;
  Bytes fillBand = {};
  std::optional<Bytes> fillBandHot = std::nullopt;
  std::int32_t keepImageGrid = 0;  // bit 0: no stretch rectangle of the slider's own
};

struct SliderColors {
  std::optional<COLORREF> thumbEdge = std::nullopt;
  std::optional<COLORREF> track = std::nullopt;
  std::optional<COLORREF> value = std::nullopt;
  std::optional<COLORREF> fillBand = std::nullopt;
};

struct SliderFields {
  std::int32_t position = 0, maximum = 0, minimum = 0, step = 0, page = 0;
  std::int32_t thumbWidth = 0, thumbHeight = 0;
  std::int32_t vertical = 0, framed = 0;
  SliderChangeHandler changeHandler = nullptr;
  std::int32_t imageMode = 0;
  SkinPainter trackPainter, thumbPainter, valuePainter, fillBandPainter;
  RECT trackRect{};  // along start, across start, along end, across end
  RECT thumbRect{};
  std::int32_t hover = 0, pressed = 0;
  std::int32_t pressX = 0, pressY = 0;
  SliderPart pressPart = SliderPart::None;
  COLORREF thumbEdgeColor = 0, trackColor = 0, valueColor = 0, fillBandColor = 0;
  HDC bufferDc = nullptr;  // the buffer as last rebuilt; the record owns it
  std::int32_t drawing = 0;
  std::int32_t seekMode = 0, fillOffset = 0, fillAmount = 0;
  SliderChangeHandler mouseChangeHandler = nullptr;
  std::int32_t pressPosition = 0;
  std::int32_t margin = 0;
  std::int32_t trackThickness = 0, valueThickness = 0, thumbDiameter = 0, hoverThumbDiameter = 0;
};

class Slider : public ControlBase, protected SliderFields {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // States 0 and 9 draw (9 also shows); a redraw inside a redraw returns at once.
  void Redraw(int state, INT_PTR value1 = 0, INT_PTR value2 = 0) override;

  // The control index (an existing control's without change), 0 when the window is no host.
  std::int32_t Create(HWND host, const SliderOptions& options = {});
  void DrawBody(Canvas& canvas);
  // A given value that differs is clamped, laid out and shown; no handler is called.
  std::int32_t Position(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t Maximum() const { return maximum; }
  std::int32_t Minimum() const { return minimum; }
  // Stored only: the next layout of the thumb brings the rest into line.
  void SetMaximum(std::int32_t value) { maximum = value; }
  void SetMinimum(std::int32_t value) { minimum = value; }
  void SetChangeHandler(SliderChangeHandler handler) { changeHandler = handler; }
  void LayoutThumb();
  void LayoutTrack();
  std::int32_t SetPartImages(const SliderPartImages& images);
  // Host-window coordinates.
  SliderPart PartAtPoint(std::int32_t x, std::int32_t y);
  static std::int32_t ValueAtOffset(double offset, double lengthEnd, double lengthStart,
                                    double minimum, double maximum);
  // The next whole number up, a value at most 1e-7 above a whole number counting as it.
  static std::int32_t RoundUp(float x);
  void DragThumb(LPARAM lParam, std::int32_t mouse = 0);
  void SetMouseChangeHandler(SliderChangeHandler handler) { mouseChangeHandler = handler; }
  // down: towards the minimum.
  void Step(std::int32_t down);
  void SeekToPoint(std::int32_t down, std::optional<POINT> point = std::nullopt,
                   std::int32_t mouse = 0);
  void SetColors(const SliderColors& colors);
  std::int32_t FillOffset(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t FillAmount(std::optional<std::int32_t> value = std::nullopt);
  void ClearState();

  const SliderFields& SliderState() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  std::int32_t Clamp(double value) const;
  void Report(std::int32_t mouse);
  void OnButtonDown(LPARAM lParam);
};

// v truncated towards zero to 32 bits; NaN gives 0, values past the range its ends.
std::int32_t TruncateToInt(double v);

}  // namespace tovik
