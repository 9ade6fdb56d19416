// The colour picker's operations as a stub calls them, in the word form of method_words.h.
//   Create (host, parent, left, top, width, height, colour, backColor, backAlpha, bordered,
//           borderColor, skin painter address (0: none), popup position: address of a pair
//           record (0: not given)): 13 words
#include "ui/controls/color_picker.h"

#include "ui/controls/method_words.h"

namespace tovik {
namespace {

INT_PTR CreateEntry(void** handle, INT_PTR host, INT_PTR parent, INT_PTR left, INT_PTR top,
                    INT_PTR width, INT_PTR height, INT_PTR color, INT_PTR backColor,
                    INT_PTR backAlpha, INT_PTR bordered, INT_PTR borderColor, INT_PTR skin,
                    INT_PTR popupPosition) {
  auto i = [](INT_PTR w) { return static_cast<std::int32_t>(w); };
  ColorPickerOptions o{.parentIndex = i(parent), .left = i(left), .top = i(top),
                       .width = i(width), .height = i(height),
                       .color = static_cast<COLORREF>(color), .backColor = i(backColor),
                       .backAlpha = i(backAlpha), .bordered = i(bordered),
                       .borderColor = static_cast<COLORREF>(borderColor),
                       .skin = reinterpret_cast<const SkinPainter*>(skin)};
  if (popupPosition != 0) o.popupPosition = *reinterpret_cast<const PairRecord*>(popupPosition);
  return method_words::Self<ColorPicker>::Of(handle)->Create(reinterpret_cast<HWND>(host), o);
}

}  // namespace

std::uintptr_t ColorPicker::OwnMethodEntry(std::int32_t n) {
  using C = ColorPicker;
  using S = ColorPickerSlot;
  switch (static_cast<S>(n)) {
    case S::PlacePopup: return CallWordEntry<&C::PlacePopup>();
    case S::PickColor: return CallWordEntry<&C::PickColor>();
    case S::Create: return WordsEntry(&CreateEntry);
    case S::LayoutParts: return CallWordEntry<&C::LayoutParts>();
    case S::PartAtPoint: return CallWordEntry<&C::PartAtPoint>();
    case S::Color: return CallWordEntry<&C::Color>();
    case S::SetChangeHandler: return CallWordEntry<&C::SetChangeHandler>();
    case S::ClearState: return CallWordEntry<&C::ClearState>();
    case S::OpensDialog: return CallWordEntry<&C::OpensDialog>();
    case S::ChooseColor: return CallWordEntry<&C::ChooseColor>();
    case S::SetCancelHandler: return CallWordEntry<&C::SetCancelHandler>();
  }
  return 0;
}

}  // namespace tovik
