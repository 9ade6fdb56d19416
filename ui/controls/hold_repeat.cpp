#include "ui/controls/hold_repeat.h"

#include "ui/controls/control_base.h"

namespace tovik {
namespace {

bool AsyncLeftButtonDown() {
  // GetAsyncKeyState reads the physical buttons: with swapped buttons the left one is VK_RBUTTON.
  const int key = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(key) & 0x8000) != 0;
}

}  // namespace

void HoldRepeat::Start(ControlBase& owner, UINT interval) {
  Stop(owner);
  timer_ = owner.StartTimer(interval);
  interval_ = interval;
}

void HoldRepeat::Stop(ControlBase& owner) {
  // The id goes too: Windows may hand it to another timer once this one is killed.
  if (timer_ != 0) owner.StopTimer(timer_);
  timer_ = 0;
}

ButtonDownQuery& LeftButtonDownQuery() {
  static ButtonDownQuery query = &AsyncLeftButtonDown;
  return query;
}

bool LeftButtonIsDown() {
  const ButtonDownQuery query = LeftButtonDownQuery();
  return query ? query() : AsyncLeftButtonDown();
}

}  // namespace tovik
