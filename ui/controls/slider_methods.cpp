// The slider's operations as a stub calls them, in the word form of method_words.h.
// Layouts beyond the signature's own:
//   Create        (host, parent, left, top, width, height, vertical, minimum, maximum,
//                  position, position given, step, page, framed, seekMode, fillOffset,
//                  fillAmount, thumbWidth, thumbHeight, thumbEdgeColor, trackColor, valueColor,
//                  fillBandColor, trackThickness, valueThickness, thumbDiameter,
//                  hoverThumbDiameter, its given flag, margin): 29 words
//   DrawBody      (canvas address)
//   SetPartImages (thumb, thumb hot (address, given), track, track hot (address, given), value,
//                  value hot (address, given), fill band, fill band hot (address, given),
//                  keepImageGrid): counted image bytes, 13 words
//   SeekToPoint   (down, x (value, given), y (value, given), mouse): the point is given when
//                  both are
//   SetColors     (thumbEdge, track, value, fillBand), each (value, given): 8 words
//   ValueAtOffset five doubles, two words each; RoundUp one float's bit pattern
#include "ui/controls/slider.h"

#include "graphics/canvas.h"
#include "ui/controls/method_words.h"

namespace tovik {
namespace {

using method_words::Decode;

Slider& SliderOf(void** handle) { return *method_words::Self<Slider>::Of(handle); }

INT_PTR CreateEntry(void** handle, INT_PTR w0, INT_PTR w1, INT_PTR w2, INT_PTR w3, INT_PTR w4,
                    INT_PTR w5, INT_PTR w6, INT_PTR w7, INT_PTR w8, INT_PTR w9, INT_PTR w10,
                    INT_PTR w11, INT_PTR w12, INT_PTR w13, INT_PTR w14, INT_PTR w15, INT_PTR w16,
                    INT_PTR w17, INT_PTR w18, INT_PTR w19, INT_PTR w20, INT_PTR w21, INT_PTR w22,
                    INT_PTR w23, INT_PTR w24, INT_PTR w25, INT_PTR w26, INT_PTR w27,
                    INT_PTR w28) {
  const INT_PTR words[] = {w0,  w1,  w2,  w3,  w4,  w5,  w6,  w7,  w8,  w9,
                           w10, w11, w12, w13, w14, w15, w16, w17, w18, w19,
                           w20, w21, w22, w23, w24, w25, w26, w27, w28};
  const INT_PTR* at = words;
  auto next = [&] { return static_cast<std::int32_t>(*at++); };
  const HWND host = Decode<HWND>(at);
  SliderOptions o;
  o.parentIndex = next();
  o.left = next();
  o.top = next();
  o.width = next();
  o.height = next();
  o.vertical = next();
  o.minimum = next();
  o.maximum = next();
  o.position = Decode<std::optional<std::int32_t>>(at);
  o.step = next();
  o.page = next();
  o.framed = next();
  o.seekMode = next();
  o.fillOffset = next();
  o.fillAmount = next();
  o.thumbWidth = next();
  o.thumbHeight = next();
  o.thumbEdgeColor = static_cast<COLORREF>(next());
  o.trackColor = static_cast<COLORREF>(next());
  o.valueColor = static_cast<COLORREF>(next());
  o.fillBandColor = static_cast<COLORREF>(next());
  o.trackThickness = next();
  o.valueThickness = next();
  o.thumbDiameter = next();
  o.hoverThumbDiameter = Decode<std::optional<std::int32_t>>(at);
  o.margin = next();
  return SliderOf(handle).Create(host, o);
}

INT_PTR DrawBodyEntry(void** handle, INT_PTR canvas) {
  if (canvas != 0) SliderOf(handle).DrawBody(*reinterpret_cast<Canvas*>(canvas));
  return 0;
}

INT_PTR SetPartImagesEntry(void** handle, INT_PTR w0, INT_PTR w1, INT_PTR w2, INT_PTR w3,
                           INT_PTR w4, INT_PTR w5, INT_PTR w6, INT_PTR w7, INT_PTR w8,
                           INT_PTR w9, INT_PTR w10, INT_PTR w11, INT_PTR w12) {
  const INT_PTR words[] = {w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12};
  const INT_PTR* at = words;
  using Hot = std::optional<Bytes>;
  SliderPartImages images;
  images.thumb = Decode<Bytes>(at);
  images.thumbHot = Decode<Hot>(at);
  images.track = Decode<Bytes>(at);
  images.trackHot = Decode<Hot>(at);
  images.value = Decode<Bytes>(at);
  images.valueHot = Decode<Hot>(at);
  images.fillBand = Decode<Bytes>(at);
  images.fillBandHot = Decode<Hot>(at);
  images.keepImageGrid = static_cast<std::int32_t>(*at);
  return SliderOf(handle).SetPartImages(images);
}

INT_PTR SeekToPointEntry(void** handle, INT_PTR down, INT_PTR x, INT_PTR xGiven, INT_PTR y,
                         INT_PTR yGiven, INT_PTR mouse) {
  std::optional<POINT> point;
  if (xGiven != 0 && yGiven != 0) point = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  SliderOf(handle).SeekToPoint(static_cast<std::int32_t>(down), point,
                               static_cast<std::int32_t>(mouse));
  return 0;
}

INT_PTR SetColorsEntry(void** handle, INT_PTR w0, INT_PTR w1, INT_PTR w2, INT_PTR w3, INT_PTR w4,
                       INT_PTR w5, INT_PTR w6, INT_PTR w7) {
  const INT_PTR words[] = {w0, w1, w2, w3, w4, w5, w6, w7};
  const INT_PTR* at = words;
  using Color = std::optional<COLORREF>;
  SliderColors colors;
  colors.thumbEdge = Decode<Color>(at);
  colors.track = Decode<Color>(at);
  colors.value = Decode<Color>(at);
  colors.fillBand = Decode<Color>(at);
  SliderOf(handle).SetColors(colors);
  return 0;
}

}  // namespace

std::uintptr_t Slider::OwnMethodEntry(std::int32_t n) {
  using C = Slider;
  using S = SliderSlot;
  switch (static_cast<S>(n)) {
    case S::Create: return WordsEntry(&CreateEntry);
    case S::DrawBody: return WordsEntry(&DrawBodyEntry);
    case S::Position: return CallWordEntry<&C::Position>();
    case S::Maximum: return CallWordEntry<&C::Maximum>();
    case S::Minimum: return CallWordEntry<&C::Minimum>();
    case S::SetMaximum: return CallWordEntry<&C::SetMaximum>();
    case S::SetMinimum: return CallWordEntry<&C::SetMinimum>();
    case S::SetChangeHandler: return CallWordEntry<&C::SetChangeHandler>();
    case S::LayoutThumb: return CallWordEntry<&C::LayoutThumb>();
    case S::LayoutTrack: return CallWordEntry<&C::LayoutTrack>();
    case S::SetPartImages: return WordsEntry(&SetPartImagesEntry);
    case S::PartAtPoint: return CallWordEntry<&C::PartAtPoint>();
    case S::ValueAtOffset: return CallWordEntry<&C::ValueAtOffset>();
    case S::RoundUp: return CallWordEntry<&C::RoundUp>();
    case S::DragThumb: return CallWordEntry<&C::DragThumb>();
    case S::SetMouseChangeHandler: return CallWordEntry<&C::SetMouseChangeHandler>();
    case S::Step: return CallWordEntry<&C::Step>();
    case S::SeekToPoint: return WordsEntry(&SeekToPointEntry);
    case S::SetColors: return WordsEntry(&SetColorsEntry);
    case S::FillOffset: return CallWordEntry<&C::FillOffset>();
    case S::FillAmount: return CallWordEntry<&C::FillAmount>();
    case S::ClearState: return CallWordEntry<&C::ClearState>();
  }
  return 0;
}

}  // namespace tovik
