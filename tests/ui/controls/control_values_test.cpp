// Values a caller keeps on an element or control come back whole, pointers included.
#include <gtest/gtest.h>

#include "tests/ui/controls/test_control.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

using ControlValuesTest = ControlTest;

class ValueControl : public TestControl {
 public:
  INT_PTR First() const { return userValue1; }
  INT_PTR Second() const { return userValue2; }
};

// An address of the program: above 4 GB in the 64-bit build.
const INT_PTR kAddress = reinterpret_cast<INT_PTR>(&EventLog);

TEST_F(ControlValuesTest, EveryKeptValueHoldsAPointer) {
  ValueControl control;
  ASSERT_EQ(control.Create(window), 1);
  control.SetUserTag(kAddress);
  control.SetUserMark(kAddress + 1);
  control.UserValue(kAddress + 2);
  control.SetUserValues(kAddress + 3, -kAddress);
  EXPECT_EQ(SendToControl(1, window, ToMessage(ControlMessage::SetExtraValue),
                          static_cast<WPARAM>(kAddress + 4)),
            1);
  EXPECT_EQ(control.UserTag(), kAddress);
  EXPECT_EQ(control.UserMark(), kAddress + 1);
  EXPECT_EQ(control.UserValue(), kAddress + 2);
  EXPECT_EQ(control.First(), kAddress + 3);
  EXPECT_EQ(control.Second(), -kAddress);
  EXPECT_EQ(SendToControl(1, window, ToMessage(ControlMessage::GetExtraValue)), kAddress + 4);
  EXPECT_EQ(RecordOf(1).extraValue, kAddress + 4);
}

}  // namespace
}  // namespace tovik::test
