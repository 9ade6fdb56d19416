// The scroll bar's operations that a stub can call: those taking and giving plain words.
#include "ui/controls/scroll_bar.h"

#include "ui/core/word_entry.h"

namespace tovik {

std::uintptr_t ScrollBar::OwnMethodEntry(std::int32_t n) {
  using C = ScrollBar;
  using S = ScrollBarSlot;
  switch (static_cast<S>(n)) {
    case S::Position: return WordEntry<&C::Position>();
    case S::PartAt: return WordEntry<&C::PartAt>();
    case S::SetChangeHandler: return WordEntry<&C::SetChangeHandler>();
    case S::SetThumbLength: return WordEntry<&C::SetThumbLength>();
    case S::SetBarHeight: return WordEntry<&C::SetBarHeight>();
    case S::Maximum: return WordEntry<&C::Maximum>();
    case S::Minimum: return WordEntry<&C::Minimum>();
    case S::Layout: return WordEntry<&C::Layout>();
    case S::PlaceThumb: return WordEntry<&C::PlaceThumb>();
    case S::ArrowLength: return WordEntry<&C::ArrowLength>();
    case S::SetHoverPart: return WordEntry<&C::SetHoverPart>();
    case S::DeriveColors: return WordEntry<&C::DeriveColors>();
    case S::ScrollByPart: return WordEntry<&C::ScrollByPart>();
    case S::PartAtPoint: return WordEntry<&C::PartAtPoint>();
    case S::BeginDrag: return WordEntry<&C::BeginDrag>();
    case S::EndDrag: return WordEntry<&C::EndDrag>();
    case S::AnimateRedraw: return WordEntry<&C::AnimateRedraw>();
    case S::SetExtraHandler: return WordEntry<&C::SetExtraHandler>();
    case S::ClearState: return WordEntry<&C::ClearState>();
    case S::SmallStep: return WordEntry<&C::SmallStep>();
    case S::LargeStep: return WordEntry<&C::LargeStep>();
    case S::WheelStep: return WordEntry<&C::WheelStep>();
    case S::SetReleaseHandler: return WordEntry<&C::SetReleaseHandler>();
    case S::Silent: return WordEntry<&C::Silent>();
    case S::CurrentWheelStep: return WordEntry<&C::CurrentWheelStep>();
    case S::ThumbLength: return WordEntry<&C::ThumbLength>();
    default: return 0;
  }
}

}  // namespace tovik
