// HoldRepeat: the control timer behind a press-and-hold (scroll bar arrows and track, spin
// button parts), and the test that the press still goes on.
//
// A control hears the release only while the mouse is over its host; a press that ends
// elsewhere would leave the timer running for good. So each tick first asks whether the left
// button is still down, and the control ends the press when it is not. Tests that press by
// message, with the real button up, replace the question (LeftButtonDownQuery).
#pragma once

#include <windows.h>

namespace tovik {

class ControlBase;

class HoldRepeat {
 public:
  HoldRepeat() = default;
  // A copy belongs to another object: it has no timer of its own.
  HoldRepeat(const HoldRepeat&) {}
  HoldRepeat& operator=(const HoldRepeat&) { return *this; }

  // Replaces a running timer by a new one of the interval (a control timer of `owner`).
  void Start(ControlBase& owner, UINT interval);
  void Stop(ControlBase& owner);
  bool Running() const { return timer_ != 0; }
  UINT_PTR TimerId() const { return timer_; }
  // The interval the running timer was started with; 0 when none runs.
  UINT Interval() const { return timer_ != 0 ? interval_ : 0; }

 private:
  UINT_PTR timer_ = 0;
  UINT interval_ = 0;
};

using ButtonDownQuery = bool (*)();
// The question every tick asks; by default the physical state of the logical left button.
ButtonDownQuery& LeftButtonDownQuery();
bool LeftButtonIsDown();

}  // namespace tovik
