// The main window under a user's hands, with the real pointer and keyboard: typing while a
// notice shows, the caret of a digit box the focus left during one, and fast clicks on the
// start button. Judged from the screen's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "tests/e2e/notices.h"
#include "tests/e2e/real_input.h"
#include "tests/e2e/screen_pixels.h"
#include "tests/e2e/tovik_process.h"

namespace tovik::e2e {
namespace {

// Main window client areas (900 x 600): the hours and minutes boxes, the change-time button
// (shown while a digit box has the focus), the upper half of the start button's face, the
// reset link and a plain background point.
constexpr RECT kHoursBox = {180, 240, 330, 360};
constexpr RECT kMinutesBox = {375, 240, 525, 360};
constexpr RECT kChangeTimeButton = {380, 200, 520, 240};
constexpr RECT kStartFaceTop = {425, 450, 475, 478};
constexpr POINT kStartButton = {450, 480};
constexpr RECT kResetLink = {355, 468, 400, 492};
constexpr POINT kResetLinkMiddle = {378, 480};
constexpr POINT kBackground = {40, 300};

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The white of the digits: a box with no digits has next to none (its caret is grey).
int DigitInk(const std::vector<DWORD>& pixels) {
  int count = 0;
  for (DWORD p : pixels) {
    if (((p >> 16) & 0xFF) >= 235 && ((p >> 8) & 0xFF) >= 235 && (p & 0xFF) >= 235) ++count;
  }
  return count;
}
constexpr int kNoDigits = 200;

class InputE2e : public ::testing::Test {
 protected:
  bool Start() {
    if (!tovik.Start()) return false;
    main = tovik.WaitForMainWindow();
    if (!main || !MovePointer(main, kBackground)) return false;
    // The first frame is complete once the screen stops changing.
    std::vector<DWORD> last;
    return PollUntil([&] {
      std::vector<DWORD> now = Capture(main, {0, 0, 900, 600});
      const bool same = now == last;
      last = std::move(now);
      return same;
    }, 15000);
  }
  // Clicks into a digit box until the change-time button shows: the box has the focus and the
  // main window the keyboard.
  bool FocusDigitBox(const RECT& box) {
    const std::vector<DWORD> hidden = Capture(main, kChangeTimeButton);
    for (int attempt = 0; attempt < 5; ++attempt) {
      RealClick(main, Middle(box));
      if (PollUntil([&] { return Capture(main, kChangeTimeButton) != hidden; }, 3000)) {
        return PollUntil([&] { return GetForegroundWindow() == main; }, 3000);
      }
    }
    return false;
  }
  // The pointer onto the reset link until it lights: every input made before has been handled.
  bool InputHandled() {
    MovePointer(main, kBackground);
    const std::vector<DWORD> rest = Capture(main, kResetLink);
    MovePointer(main, kResetLinkMiddle);
    return PollUntil([&] { return Capture(main, kResetLink) != rest; }, 10000);
  }

  AppDataFolder appData;
  TovikProcess tovik;
  HWND main = nullptr;
};

TEST_F(InputE2e, KeysTypedWhileANoticeShowsReachTheBox) {
  ASSERT_TRUE(Start());
  ASSERT_GT(DigitInk(Capture(main, kMinutesBox)), 1000);  // "00"
  ASSERT_TRUE(FocusDigitBox(kMinutesBox));
  ASSERT_TRUE(PressWith(VK_CONTROL, 'A'));
  ASSERT_TRUE(PressKeys({'9', '9'}));
  ASSERT_TRUE(PollUntil([&] { return VisibleNotice(tovik.Id()) != nullptr; }, 10000));
  // The notice did not take the keyboard: these go to the box.
  EXPECT_EQ(GetForegroundWindow(), main);
  ASSERT_TRUE(PressKeys({VK_BACK, VK_BACK}));
  EXPECT_TRUE(PollUntil([&] { return VisibleNotice(tovik.Id()) == nullptr; }, 10000));
  EXPECT_TRUE(PollUntil([&] { return DigitInk(Capture(main, kMinutesBox)) < kNoDigits; }, 5000));
  EXPECT_EQ(GetForegroundWindow(), main);
}

TEST_F(InputE2e, ABoxTheFocusLeftDuringANoticeKeepsNoCaret) {
  ASSERT_TRUE(Start());
  const std::vector<DWORD> buttonHidden = Capture(main, kChangeTimeButton);
  ASSERT_TRUE(FocusDigitBox(kHoursBox));
  ASSERT_TRUE(PressWith(VK_CONTROL, 'A'));
  ASSERT_TRUE(PressKeys({'9', '1'}));  // 91 hours: the notice shows
  ASSERT_TRUE(PollUntil([&] { return VisibleNotice(tovik.Id()) != nullptr; }, 10000));
  RealClick(main, kBackground);
  // The box lost the focus: the change-time button went.
  EXPECT_TRUE(PollUntil([&] { return Capture(main, kChangeTimeButton) == buttonHidden; }, 10000));
  EXPECT_TRUE(PollUntil([&] { return VisibleNotice(tovik.Id()) == nullptr; }, 10000));
  ASSERT_TRUE(InputHandled());
  const std::vector<DWORD> left = Capture(main, kHoursBox);
  ASSERT_GT(DigitInk(left), 1000);  // "91"
  // A fresh unfocused drawing of the same box: focused and left again by plain clicks.
  ASSERT_TRUE(FocusDigitBox(kHoursBox));
  RealClick(main, kBackground);
  ASSERT_TRUE(PollUntil([&] { return Capture(main, kChangeTimeButton) == buttonHidden; }, 10000));
  EXPECT_TRUE(PollUntil([&] { return Capture(main, kHoursBox) == left; }, 3000));
}

TEST_F(InputE2e, ADoubleClickOnStartTogglesTwice) {
  ASSERT_TRUE(Start());
  const std::vector<DWORD> playFace = Capture(main, kStartFaceTop);
  ASSERT_TRUE(RealClick(main, kStartButton, true));
  ASSERT_TRUE(InputHandled());
  // Started and paused again: the play face at rest, not the pause face of a running count.
  EXPECT_TRUE(PollUntil([&] { return Capture(main, kStartFaceTop) == playFace; }, 15000));
}

}  // namespace
}  // namespace tovik::e2e
