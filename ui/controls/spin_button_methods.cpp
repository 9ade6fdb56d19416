// The spin button's operations that a stub can call: those taking and giving plain words.
#include "ui/controls/spin_button.h"

#include "ui/core/word_entry.h"

namespace tovik {

std::uintptr_t SpinButton::OwnMethodEntry(std::int32_t n) {
  using C = SpinButton;
  using S = SpinButtonSlot;
  switch (static_cast<S>(n)) {
    case S::Style: return WordEntry<&C::Style>();
    case S::Layout: return WordEntry<&C::Layout>();
    case S::SetPartSize: return WordEntry<&C::SetPartSize>();
    case S::Gap: return WordEntry<&C::Gap>();
    case S::Draw: return WordEntry<&C::Draw>();
    case S::PartAt: return WordEntry<&C::PartAt>();
    case S::SetSpinHandler: return WordEntry<&C::SetSpinHandler>();
    case S::ClearState: return WordEntry<&C::ClearState>();
    default: return 0;
  }
}

}  // namespace tovik
