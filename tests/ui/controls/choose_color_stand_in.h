// Puts a stand-in in the system colour dialog's place for the holder's lifetime.
#pragma once

#include "ui/controls/common_dialogs.h"

namespace tovik::test {

class ChooseColorStandIn {
 public:
  explicit ChooseColorStandIn(ChooseColorFunction standIn)
      : previous_(SetChooseColorFunction(standIn)) {}
  ~ChooseColorStandIn() { SetChooseColorFunction(previous_); }
  ChooseColorStandIn(const ChooseColorStandIn&) = delete;
  ChooseColorStandIn& operator=(const ChooseColorStandIn&) = delete;

 private:
  ChooseColorFunction previous_;
};

}  // namespace tovik::test
