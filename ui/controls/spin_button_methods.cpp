// The spin button's operations as a stub calls them, in the word form of method_words.h.
//   Create   (host, parent, left, top, width, height, vertical, buttonColor, visible): 9 words
//   PartRect (which): a new rectangle of the process heap that the caller frees
#include "ui/controls/spin_button.h"

#include "ui/controls/method_words.h"

namespace tovik {
namespace {

INT_PTR CreateEntry(void** handle, INT_PTR host, INT_PTR parent, INT_PTR left, INT_PTR top,
                    INT_PTR width, INT_PTR height, INT_PTR vertical, INT_PTR buttonColor,
                    INT_PTR visible) {
  auto i = [](INT_PTR w) { return static_cast<std::int32_t>(w); };
  return method_words::Self<SpinButton>::Of(handle)->Create(
      reinterpret_cast<HWND>(host), i(vertical),
      {.parentIndex = i(parent), .left = i(left), .top = i(top), .width = i(width),
       .height = i(height), .buttonColor = static_cast<COLORREF>(buttonColor),
       .visible = i(visible)});
}

}  // namespace

std::uintptr_t SpinButton::OwnMethodEntry(std::int32_t n) {
  using C = SpinButton;
  using S = SpinButtonSlot;
  switch (static_cast<S>(n)) {
    case S::Create: return WordsEntry(&CreateEntry);
    case S::Style: return CallWordEntry<&C::Style>();
    case S::Layout: return CallWordEntry<&C::Layout>();
    case S::SetPartSize: return CallWordEntry<&C::SetPartSize>();
    case S::PartRect: return CallWordEntry<&C::PartRect>();
    case S::Gap: return CallWordEntry<&C::Gap>();
    case S::Draw: return CallWordEntry<&C::Draw>();
    case S::PartAt: return CallWordEntry<&C::PartAt>();
    case S::SetSpinHandler: return CallWordEntry<&C::SetSpinHandler>();
    case S::ClearState: return CallWordEntry<&C::ClearState>();
  }
  return 0;
}

}  // namespace tovik
