// The frame around the controls' own message handling: the message filter before or after it,
// and a hook that takes a message away from the control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/test_control.h"
#include "ui/controls/check_box.h"
#include "ui/controls/label.h"
#include "ui/controls/push_button.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/slider.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

constexpr UINT kProbe = WM_APP + 0x321;
constexpr UINT kHooked = WM_APP + 0x322;

std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

LRESULT CALLBACK Filter(HWND, INT_PTR index, UINT message, WPARAM, LPARAM) {
  Heard().push_back(std::to_string(index) + " " + std::to_string(message - WM_APP));
  return 0;
}

// A control whose hook takes one message.
template <typename Control>
class Hooked : public Control {
 public:
  LRESULT HookMessage(HWND, UINT message, WPARAM, LPARAM) override {
    return message == kHooked ? 1 : 0;
  }
};

class MessageFrameTest : public ControlTest {};

TEST_F(MessageFrameTest, FilterRunsInItsPhaseAndTheHookTakesTheMessage) {
  Hooked<CheckBox> box;
  Hooked<PushButton> button;
  Hooked<Slider> slider;
  Hooked<ScrollBar> bar;
  Hooked<Label> label;
  ASSERT_EQ(box.Create(window, {.caption = "选项"}), 1);
  ASSERT_EQ(button.Create(window, {.top = 30, .caption = "按钮"}), 2);
  ASSERT_EQ(slider.Create(window, {.top = 60}), 3);
  ASSERT_EQ(bar.Create(window, 0x808080, 0, {.top = 90}), 4);
  ASSERT_EQ(label.Create(window, {.top = 120, .caption = "文字"}), 5);
  UiElement* controls[] = {&box, &button, &slider, &bar, &label};

  for (int index = 1; index <= 5; ++index) {
    UiElement& control = *controls[index - 1];
    const std::string probe = std::to_string(index) + " " + std::to_string(kProbe - WM_APP);
    for (int timing : {0, 1}) {
      control.SetMessageFilter(&Filter, timing);
      Heard().clear();
      // Nothing of the class answers the probe: the default handling does.
      EXPECT_EQ(SendToControl(index, window, kProbe), 1) << index << " " << timing;
      EXPECT_EQ(Heard(), std::vector<std::string>{probe}) << index << " " << timing;
      Heard().clear();
      EXPECT_EQ(SendToControl(index, window, kHooked), 0) << index << " " << timing;
      // A taken message has seen the filter only if that ran before the hook.
      EXPECT_EQ(Heard().size(), timing == 0 ? 1u : 0u) << index;
    }
    control.SetMessageFilter(nullptr, 0);
  }
}

}  // namespace
}  // namespace tovik::test
