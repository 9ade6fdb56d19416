// Pointer answers of private requests are trusted only when they come from the default handling.
#include <gtest/gtest.h>

#include "tests/ui/controls/test_control.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

using ControlAnswersTest = ControlTest;

// A class that answers every message itself with 1, never chaining to the default handling.
class SelfContainedControl : public ControlBase {
 public:
  LRESULT HandleMessage(HWND, UINT, WPARAM, LPARAM) override { return 1; }
};

TEST_F(ControlAnswersTest, AnAnswerOfOneIsNoRectangle) {
  EXPECT_EQ(RectFromAnswer(1), std::nullopt);
  EXPECT_EQ(RectFromAnswer(0), std::nullopt);
  EXPECT_EQ(RectFromAnswer(-1), std::nullopt);
  TestControl plain;
  ASSERT_EQ(plain.Create(window, {.left = 3, .top = 4, .width = 20, .height = 10}), 1);
  const auto rect =
      RectFromAnswer(SendToControl(1, window, ToMessage(ControlMessage::GetRectInHost)));
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ(rect->left, 3);
  EXPECT_EQ(rect->bottom, 14);
}

TEST_F(ControlAnswersTest, ParentsAndChildrenThatDoNotChainAreNotReadAsRectangles) {
  SelfContainedControl parent;
  ASSERT_EQ(parent.Create(window, {.left = 40, .top = 30}), 1);
  TestControl child;
  // The parent gives no rectangle: the child is placed relative to the host.
  ASSERT_EQ(child.Create(window, {.parentIndex = 1, .left = 5, .top = 6}), 2);
  EXPECT_EQ(RecordOf(2).rect.left, 5);
  EXPECT_EQ(RecordOf(2).rect.top, 6);

  TestControl holder;
  ASSERT_EQ(holder.Create(window, {.left = 10, .top = 10, .width = 80, .height = 80}), 3);
  SelfContainedControl inner;
  ASSERT_EQ(inner.Create(window, {.parentIndex = 3}), 4);
  // Moving the holder asks each child for its rectangle; the 1 it gets moves nothing.
  holder.SetBounds({.left = 20, .top = 20});
  EXPECT_EQ(RecordOf(3).rect.left, 20);
}

}  // namespace
}  // namespace tovik::test
