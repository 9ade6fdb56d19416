#include "app/notice_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"
#include "tests/app/app_fixture.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// What a timer saw while the notice was up; the timer runs inside the notice's wait.
struct Seen {
  HWND window = nullptr;
  RECT rect{};
  LONG_PTR exStyle = 0;
  bool visible = false;
  Text label;
  bool picture = false;
  FontSpec labelFont;
  Text labelAfterSecond;
  FontSpec labelFontAfterSecond;
  int windowsAfterSecond = 0;
  ULONGLONG secondEndedAt = 0;
  HWND active = nullptr;
  HWND focus = nullptr;
};
Seen g_seen;
bool g_askSecond = false;

// The notice's line as a timer saw it while the second notice was under way.
struct LineSample {
  Text line;
  bool visible = false;
  ULONGLONG at = 0;
};
std::vector<LineSample> g_samples;

void CALLBACK SampleNoticeLine(HWND, UINT, UINT_PTR, DWORD) {
  App& app = TheApp();
  LineSample sample;
  sample.line = app.noticeLabels.Caption();
  sample.visible = NoticeShowing(app) == 1;
  // Read after the line: a line that had changed cannot carry a time before its change.
  sample.at = GetTickCount64();
  g_samples.push_back(sample);
}

// Other test processes share the desktop and may show notices of their own.
BOOL CALLBACK CountNoticeSized(HWND window, LPARAM counter) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  RECT r = {};
  GetWindowRect(window, &r);
  if (IsWindowVisible(window) && r.right - r.left == 320 && r.bottom - r.top == 120) {
    ++*reinterpret_cast<int*>(counter);
  }
  return TRUE;
}

int NoticeWindowCount() {
  int count = 0;
  EnumWindows(&CountNoticeSized, reinterpret_cast<LPARAM>(&count));
  return count;
}

void CALLBACK LookAtNotice(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  App& app = TheApp();
  g_seen.window = app.noticeWindow->WindowHandle();
  GetWindowRect(g_seen.window, &g_seen.rect);
  g_seen.exStyle = GetWindowLongPtrA(g_seen.window, GWL_EXSTYLE);
  g_seen.visible = NoticeShowing(app) == 1;
  g_seen.label = app.noticeLabels.Caption();
  g_seen.picture = !app.noticePictures.PictureBytes().empty();
  g_seen.labelFont = app.noticeLabels.Font();
  g_seen.active = GetActiveWindow();
  g_seen.focus = GetFocus();
  if (!g_askSecond) return;
  // A font the second notice would overwrite if it ran the font steps again.
  app.noticeLabels.SetFont({.name = Text("marker"), .size = 9});
  const UINT_PTR sampler = SetTimer(nullptr, 0, 30, &SampleNoticeLine);
  ShowNotice(app, "second");
  KillTimer(nullptr, sampler);
  g_seen.secondEndedAt = GetTickCount64();
  g_seen.labelAfterSecond = app.noticeLabels.Caption();
  g_seen.labelFontAfterSecond = app.noticeLabels.Font();
  g_seen.windowsAfterSecond = NoticeWindowCount();
}

class NoticeWindowTest : public AppFixture {
 protected:
  void SetUp() override {
    g_seen = {};
    g_askSecond = false;
    g_samples.clear();
    AppFixture::SetUp();
  }
};

TEST_F(NoticeWindowTest, ShowsItsLineForOneAndAHalfSecondsAndGoes) {
  App& app = TheApp();
  SetTimer(nullptr, 0, 200, &LookAtNotice);
  const DWORD start = GetTickCount();
  ShowNotice(app, "当前倒计时时间，已修改成功");
  EXPECT_GE(GetTickCount() - start, 1500u);
  ASSERT_NE(g_seen.window, nullptr);
  EXPECT_TRUE(g_seen.visible);
  EXPECT_EQ(g_seen.rect.right - g_seen.rect.left, 320);
  EXPECT_EQ(g_seen.rect.bottom - g_seen.rect.top, 120);
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_NEAR(g_seen.rect.left - work.left, work.right - g_seen.rect.right, 1);
  EXPECT_NEAR(g_seen.rect.top - work.top, work.bottom - g_seen.rect.bottom, 1);
  EXPECT_TRUE(g_seen.exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(g_seen.exStyle & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(g_seen.exStyle & WS_EX_LAYERED);
  EXPECT_EQ(g_seen.label, "当前倒计时时间，已修改成功");
  EXPECT_TRUE(g_seen.picture);
  EXPECT_EQ(g_seen.labelFont.size, 15);
  EXPECT_EQ(g_seen.labelFont.color, 0xFFFFFFu);
  EXPECT_EQ(g_seen.labelFont.style, 1);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(g_seen.window); }));
  EXPECT_EQ(NoticeShowing(app), 0);
}

// A handler run inside a notice's wait (a save that failed meanwhile, say) asks for another:
// both are on screen, each for its whole time, in the one window.
TEST_F(NoticeWindowTest, ASecondNoticeShowsAfterTheFirstsTimeInTheSameWindow) {
  App& app = TheApp();
  g_askSecond = true;
  SetTimer(nullptr, 0, 200, &LookAtNotice);
  const ULONGLONG firstAsked = GetTickCount64();
  ShowNotice(app, "你输入的时间不规范请重试");
  const ULONGLONG firstsTimeOver = firstAsked + kNoticeMilliseconds;
  // The clocks of the wait and of GetTickCount64 may differ by their granularity.
  constexpr ULONGLONG kClockSlackMs = 20;
  bool secondSeen = false;
  for (const LineSample& sample : g_samples) {
    if (sample.line != "second") {
      EXPECT_EQ(sample.line, "你输入的时间不规范请重试");
      continue;
    }
    EXPECT_GE(sample.at + kClockSlackMs, firstsTimeOver) << "the first lost the rest of its time";
    secondSeen = secondSeen || sample.visible;
  }
  EXPECT_TRUE(secondSeen) << g_samples.size() << " samples";
  // Its own time came after the rest of the first's.
  EXPECT_GE(g_seen.secondEndedAt + kClockSlackMs, firstsTimeOver + kNoticeMilliseconds);
  // One window, built once: the second set no font.
  EXPECT_EQ(g_seen.labelAfterSecond, "second");
  EXPECT_EQ(g_seen.labelFontAfterSecond.name, "marker");
  EXPECT_EQ(g_seen.windowsAfterSecond, 1);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(g_seen.window); }));
  EXPECT_EQ(NoticeShowing(app), 0);
  // A later notice builds its window afresh.
  g_askSecond = false;
  SetTimer(nullptr, 0, 200, &LookAtNotice);
  ShowNotice(app, "毛玻璃效果已取消，重启生效");
  EXPECT_TRUE(g_seen.visible);
  EXPECT_EQ(g_seen.label, "毛玻璃效果已取消，重启生效");
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(g_seen.window); }));
}

// A handler that says two things in a row: the first's window only has its close posted when
// the second is asked for.
TEST_F(NoticeWindowTest, ANoticeRightAfterAnotherIsOnScreenForItsTime) {
  App& app = TheApp();
  ShowNotice(app, "你输入的时间不规范请重试");
  const UINT_PTR sampler = SetTimer(nullptr, 0, 30, &SampleNoticeLine);
  ShowNotice(app, "second");
  KillTimer(nullptr, sampler);
  bool secondSeen = false;
  for (const LineSample& sample : g_samples) {
    secondSeen = secondSeen || (sample.visible && sample.line == "second");
  }
  EXPECT_TRUE(secondSeen) << g_samples.size() << " samples";
  const HWND window = app.noticeWindow->WindowHandle();
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
}

TEST_F(NoticeWindowTest, TheWindowInUseKeepsTheActivationAndTheKeyboard) {
  App& app = TheApp();
  const HWND edit = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                    200, 60, nullptr, nullptr, GetModuleHandleA(nullptr),
                                    nullptr);
  ASSERT_NE(edit, nullptr);
  SetForegroundWindow(edit);
  SetFocus(edit);
  ASSERT_EQ(GetFocus(), edit);
  SetTimer(nullptr, 0, 200, &LookAtNotice);
  ShowNotice(app, "你输入的时间不规范请重试");
  ASSERT_NE(g_seen.window, nullptr);
  EXPECT_TRUE(g_seen.visible);
  EXPECT_TRUE(g_seen.exStyle & WS_EX_NOACTIVATE);
  EXPECT_EQ(g_seen.active, edit);
  EXPECT_EQ(g_seen.focus, edit);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(g_seen.window); }));
  EXPECT_EQ(GetActiveWindow(), edit);
  EXPECT_EQ(GetFocus(), edit);
  DestroyWindow(edit);
}

TEST_F(NoticeWindowTest, LineBreaksAreDroppedFromTheLine) {
  App& app = TheApp();
  SetTimer(nullptr, 0, 200, &LookAtNotice);
  ShowNotice(app, "第一行\r\n第二行\n");
  EXPECT_EQ(g_seen.label, "第一行第二行");
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(g_seen.window); }));
}

}  // namespace
}  // namespace tovik::test
