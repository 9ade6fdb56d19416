// The scroll bar's operations as a stub calls them, in the word form of method_words.h.
// Layouts beyond the signature's own:
//   Create    (host, parent, left, top, width, height, minimum, maximum, smallStep, largeStep,
//              position, baseColor, autoHide, rounded, arrowLength, visible): 16 words
//   SetRange  (minimum, maximum, smallStep, largeStep, position, wheelStep), each (value,
//              given): 12 words
//   SetColors (23 colours in the order of kScrollBarColorOrder, refresh): 24 words, every
//              colour given; as (value, given) pairs they would take 47, past a stub's 31
//   SetImages (track, thumb, up arrow, down arrow): painter addresses, 0 = an unset painter
//   Draw      (canvas address, canvasBound)
//   PartRects, PartRectsDuplicate: a new record of the process heap that the caller frees
#include "ui/controls/scroll_bar.h"

#include "graphics/canvas.h"
#include "ui/controls/method_words.h"

namespace tovik {
namespace {

using method_words::Decode;

// Reaches the ScrollBar behind a stub's handle through method_words::Self.
ScrollBar& BarOf(void** handle) { return *method_words::Self<ScrollBar>::Of(handle); }

// Narrows each word to 32 bits, except host and baseColor, which become a window handle and a
// COLORREF. The parameters follow the 16-word Create layout, and the designated initialisers must
// keep the declaration order of the options struct or the code will not compile.
INT_PTR CreateEntry(void** handle, INT_PTR host, INT_PTR parent, INT_PTR left, INT_PTR top,
                    INT_PTR width, INT_PTR height, INT_PTR minimum, INT_PTR maximum,
                    INT_PTR smallStep, INT_PTR largeStep, INT_PTR position, INT_PTR baseColor,
                    INT_PTR autoHide, INT_PTR rounded, INT_PTR arrowLength, INT_PTR visible) {
  auto i = [](INT_PTR w) { return static_cast<std::int32_t>(w); };
  return BarOf(handle).Create(
      reinterpret_cast<HWND>(host), static_cast<COLORREF>(baseColor), i(autoHide),
      {.parentIndex = i(parent), .left = i(left), .top = i(top), .width = i(width),
       .height = i(height), .minimum = i(minimum), .maximum = i(maximum),
       .smallStep = i(smallStep), .largeStep = i(largeStep), .position = i(position),
       .rounded = i(rounded), .arrowLength = i(arrowLength), .visible = i(visible)});
}

INT_PTR SetRangeEntry(void** handle, INT_PTR w0, INT_PTR w1, INT_PTR w2, INT_PTR w3, INT_PTR w4,
                      INT_PTR w5, INT_PTR w6, INT_PTR w7, INT_PTR w8, INT_PTR w9, INT_PTR w10,
                      INT_PTR w11) {
  // The words are copied into one array so that Decode can walk them through a single pointer.
  const INT_PTR words[] = {w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11};
  const INT_PTR* at = words;
  using Value = std::optional<std::int32_t>;
  ScrollRangeUpdate update;
  // Each Decode call fills one optional from a (value, given) pair and moves at past that pair.
  // The six calls must therefore stay in the layout's order: minimum, maximum, smallStep,
  // largeStep, position, wheelStep.
  update.minimum = Decode<Value>(at);
  update.maximum = Decode<Value>(at);
  update.smallStep = Decode<Value>(at);
  update.largeStep = Decode<Value>(at);
  update.position = Decode<Value>(at);
  update.wheelStep = Decode<Value>(at);
  // SetRange's result goes back to the stub as the call's word.
  return BarOf(handle).SetRange(update);
}

// Every colour is given, so no pairs are decoded. Each word is cast to a 32-bit ARGB in the order
// of kScrollBarColorOrder and refresh is narrowed to 32 bits. The call always returns 0.
INT_PTR SetColorsEntry(void** handle, INT_PTR c1, INT_PTR c2, INT_PTR c3, INT_PTR c4, INT_PTR c5,
                       INT_PTR c6, INT_PTR c7, INT_PTR c8, INT_PTR c9, INT_PTR c10, INT_PTR c11,
                       INT_PTR c12, INT_PTR c13, INT_PTR c14, INT_PTR c15, INT_PTR c16,
                       INT_PTR c17, INT_PTR c18, INT_PTR c19, INT_PTR c20, INT_PTR c21,
                       INT_PTR c22, INT_PTR c23, INT_PTR refresh) {
  const INT_PTR colors[kScrollBarColorCount] = {c1,  c2,  c3,  c4,  c5,  c6,  c7,  c8,
                                                c9,  c10, c11, c12, c13, c14, c15, c16,
                                                c17, c18, c19, c20, c21, c22, c23};
  ScrollBarColorsUpdate update;
  for (std::size_t i = 0; i < kScrollBarColorCount; ++i) update[i] = static_cast<ARGB>(colors[i]);
  BarOf(handle).SetColors(update, static_cast<std::int32_t>(refresh));
  return 0;
}

// Address 0 yields one function-local, default-constructed painter that all calls share. Any other
// address is read as a SkinPainter, which must stay alive for the call.
const SkinPainter& PainterAt(INT_PTR address) {
  static const SkinPainter unset;
  return address != 0 ? *reinterpret_cast<const SkinPainter*>(address) : unset;
}

// Each of the four images goes through PainterAt on its own, so a 0 for one image gives the unset
// painter for that image alone.
INT_PTR SetImagesEntry(void** handle, INT_PTR track, INT_PTR thumb, INT_PTR upArrow,
                       INT_PTR downArrow) {
  BarOf(handle).SetImages(PainterAt(track), PainterAt(thumb), PainterAt(upArrow),
                          PainterAt(downArrow));
  return 0;
}

// A canvas address of 0 draws nothing and returns 0. Otherwise the address is read as a Canvas and
// canvasBound is narrowed to 32 bits.
INT_PTR DrawEntry(void** handle, INT_PTR canvas, INT_PTR canvasBound) {
  if (canvas == 0) return 0;
  BarOf(handle).Draw(*reinterpret_cast<Canvas*>(canvas), static_cast<std::int32_t>(canvasBound));
  return 0;
}

}  // namespace

// Gives the entry address for slot n. Slots whose arguments fit the plain word form go through
// CallWordEntry on the member itself. Create, SetRange, SetColors, SetImages and Draw have their
// own layouts, so they go through WordsEntry on the adapters above.
std::uintptr_t ScrollBar::OwnMethodEntry(std::int32_t n) {
  using C = ScrollBar;
  using S = ScrollBarSlot;
  switch (static_cast<S>(n)) {
    case S::Create: return WordsEntry(&CreateEntry);
    case S::Position: return CallWordEntry<&C::Position>();
    case S::SetRange: return WordsEntry(&SetRangeEntry);
    case S::PartRects: return CallWordEntry<&C::PartRects>();
    case S::PartAt: return CallWordEntry<&C::PartAt>();
    case S::SetChangeHandler: return CallWordEntry<&C::SetChangeHandler>();
    case S::SetThumbLength: return CallWordEntry<&C::SetThumbLength>();
    case S::SetBarHeight: return CallWordEntry<&C::SetBarHeight>();
    case S::Maximum: return CallWordEntry<&C::Maximum>();
    case S::Minimum: return CallWordEntry<&C::Minimum>();
    case S::Layout: return CallWordEntry<&C::Layout>();
    case S::PlaceThumb: return CallWordEntry<&C::PlaceThumb>();
    case S::ArrowLength: return CallWordEntry<&C::ArrowLength>();
    case S::SetHoverPart: return CallWordEntry<&C::SetHoverPart>();
    case S::Draw: return WordsEntry(&DrawEntry);
    case S::DeriveColors: return CallWordEntry<&C::DeriveColors>();
    case S::SetColors: return WordsEntry(&SetColorsEntry);
    case S::ScrollByPart: return CallWordEntry<&C::ScrollByPart>();
    case S::PartRectsDuplicate: return CallWordEntry<&C::PartRectsDuplicate>();
    case S::PartAtPoint: return CallWordEntry<&C::PartAtPoint>();
    case S::BeginDrag: return CallWordEntry<&C::BeginDrag>();
    case S::EndDrag: return CallWordEntry<&C::EndDrag>();
    case S::AnimateRedraw: return CallWordEntry<&C::AnimateRedraw>();
    case S::SetExtraHandler: return CallWordEntry<&C::SetExtraHandler>();
    case S::ClearState: return CallWordEntry<&C::ClearState>();
    case S::SetImages: return WordsEntry(&SetImagesEntry);
    case S::SmallStep: return CallWordEntry<&C::SmallStep>();
    case S::LargeStep: return CallWordEntry<&C::LargeStep>();
    case S::WheelStep: return CallWordEntry<&C::WheelStep>();
    case S::SetReleaseHandler: return CallWordEntry<&C::SetReleaseHandler>();
    case S::Silent: return CallWordEntry<&C::Silent>();
    case S::CurrentWheelStep: return CallWordEntry<&C::CurrentWheelStep>();
    case S::ThumbLength: return CallWordEntry<&C::ThumbLength>();
  }
  // Any number that names none of the listed slots falls out of the switch and gets 0.
  return 0;
}

}  // namespace tovik
