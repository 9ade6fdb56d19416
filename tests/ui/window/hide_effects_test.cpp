// Closing with a hide effect: the close query first, then the drawing loops, compared with
// their frame tables.
#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "tests/ui/controls/leak_measure.h"
#include "tests/ui/window/effect_recorder.h"
#include "ui/render/dc_blend.h"
#include "ui/window/hide_effect_frames.h"
#include "ui/window/hide_effects.h"

namespace tovik {
namespace {

using test::EffectRecorder;
using test::WindowRectOf;

// Opaque blue in ARGB form; every pixel of the control shows it, so a probe reading kBlue is still
// showing the window's own picture.
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Shared by the callback and the tests. SetUp clears asked, but answer keeps its value from one
// test to the next, so each test that uses it sets it first.
struct QueryLog {
  static inline LRESULT answer = 1;
  static inline std::vector<HWND> asked;
};
// Logs each window it is asked about and gives back whatever answer is set.
LRESULT CALLBACK CloseQuery(HWND window) {
  QueryLog::asked.push_back(window);
  return QueryLog::answer;
}

class HideEffectsTest : public test::ComposeFixture {
 protected:
  void SetUp() override {
    ComposeFixture::SetUp();
    QueryLog::asked.clear();
  }
  // The control fills the whole client area, so every probed pixel starts blue. Layered defaults
  // to 1 and the hide effect to 0.
  HostWindow& BlueHost(int width, int height, int layered = 1, int hideEffect = 0) {
    HostWindow& host = MakeHost(Plain(width, height, layered));
    AddControl(host.State().binding.hwnd, {0, 0, width, height}, kBlue);
    host.State().paint.hideEffect = hideEffect;
    return host;
  }
};

TEST_F(HideEffectsTest, ACloseQueryOtherThanOneCancelsBeforeAnyAnimation) {
  HostWindow& host = BlueHost(200, 100, 1, 3);
  const HWND window = host.State().binding.hwnd;
  host.State().handlers.closeQueryHandler = &CloseQuery;
  EffectRecorder recorder;
  // Only an answer of exactly 1 lets the close go on: 0, 2 and -1 all return 0 from WM_CLOSE and
  // keep the window.
  for (LRESULT answer : {0, 2, -1}) {
    QueryLog::answer = answer;
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0) << answer;
    EXPECT_TRUE(IsWindow(window)) << answer;
  }
  EXPECT_EQ(QueryLog::asked, (std::vector<HWND>{window, window, window}));
  EXPECT_TRUE(recorder.pushes.empty());
  EXPECT_TRUE(recorder.sleeps.empty());

  QueryLog::answer = 1;
  SendMessageA(window, WM_CLOSE, 0, 0);
  // Effect 3 is the fade, so its ten frames are pushed and then the window is destroyed.
  EXPECT_EQ(recorder.pushes.size(), 10u);  // FadeOut
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(HideEffectsTest, WithoutAnEffectTheQueryIsAskedAndTheWindowClosesAtOnce) {
  // Effects 0 and 12 have no animation, so the query is asked once and the window goes without
  // pushing anything.
  for (int effect : {0, 12}) {
    HostWindow& host = BlueHost(100, 80, 1, effect);
    const HWND window = host.State().binding.hwnd;
    host.State().handlers.closeQueryHandler = &CloseQuery;
    QueryLog::answer = 1;
    QueryLog::asked.clear();
    EffectRecorder recorder;
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(QueryLog::asked.size(), 1u) << effect;
    EXPECT_TRUE(recorder.pushes.empty()) << effect;
    EXPECT_FALSE(IsWindow(window)) << effect;
  }
  // Without a query handler, effect 7 runs its ten frames and the window is destroyed.
  HostWindow& unasked = BlueHost(100, 80, 1, 7);  // no query: the close always goes on
  const HWND window = unasked.State().binding.hwnd;
  EffectRecorder recorder;
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(recorder.pushes.size(), 10u);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(HideEffectsTest, EachHideEffectPushesItsFrameTable) {
  for (int effect : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) {
    HostWindow& host = BlueHost(400, 300, 1, effect);
    const HWND window = host.State().binding.hwnd;
    // The rectangle is taken before the effect runs, because the frames are computed from the
    // starting position.
    const RECT start = WindowRectOf(window);
    EffectRecorder recorder;
    host.PlayHideEffect();
    std::vector<EffectFrame> expected;
    // The expected table uses the default start delay; Frames() pairs each push with its recorded
    // sleep.
    for (const HideFrame& f : HideEffectFrames(effect, start)) expected.push_back(f.pushed);
    EXPECT_EQ(recorder.Frames(), expected) << effect;
    // Each host is destroyed before the next effect is tried.
    DestroyWindow(window);
  }
}

TEST_F(HideEffectsTest, CollapsingFramesBlendOverWhatTheEarlierFramesLeft) {
  HostWindow& host = BlueHost(200, 100, 1, 4);  // CollapseToMiddleY: 90, 80, ... pixels high
  EffectRecorder recorder({{100, 85}});
  host.PlayHideEffect();
  ASSERT_EQ(recorder.pushes.size(), 10u);
  // Row 85 lies outside frame 2's 80 rows but keeps frame 1's picture.
  EXPECT_EQ(recorder.pushes[1].pixels[0], kBlue);
}

TEST_F(HideEffectsTest, TvSwitchOffEndsInAWhiteHazeCrossedByTheLightBar) {
  HostWindow& host = BlueHost(400, 300, 1, 11);
  // Frame 8 shows 40 rows: the bar's core row lies at 20 + 2.
  EffectRecorder recorder({{200, 5}, {200, 22}, {200, 150}});
  host.PlayHideEffect();
  ASSERT_EQ(recorder.pushes.size(), 10u);
  EXPECT_EQ(recorder.pushes[0].pixels[2], kBlue);  // frame 1: the squeezed window image
  const auto& eighth = recorder.pushes[7].pixels;
  // The haze pixel has alpha 50, and premultiplied white makes the blue channel equal to the
  // alpha.
  EXPECT_EQ(eighth[0] >> 24, 50u);  // the haze replaces the window image
  EXPECT_EQ(eighth[0] & 0xFF, eighth[0] >> 24);  // white, premultiplied
  EXPECT_EQ(eighth[1], 0xFFFFFFFFu);  // the bar's opaque white core
  // By the last frame the haze alpha has fallen to 10.
  EXPECT_EQ(recorder.pushes[9].pixels[0] >> 24, 10u);
}

TEST_F(HideEffectsTest, FadeOutLayersOnlyAWindowThatIsNotLayeredYet) {
  HostWindow& plain = BlueHost(100, 80, 0, 3);
  {
    EffectRecorder recorder;
    plain.PlayHideEffect();
    ASSERT_EQ(recorder.pushes.size(), 10u);
    EXPECT_TRUE(recorder.pushes[0].exStyle & WS_EX_LAYERED);
  }
  // A window that counts as layered is not restyled by the fade.
  HostWindow& counted = BlueHost(100, 80, 0, 3);
  // Here only the host's state says layered; the real window has no layered style, and the fade
  // leaves it so.
  counted.State().frame.layered = 1;
  EffectRecorder recorder;
  counted.PlayHideEffect();
  ASSERT_EQ(recorder.pushes.size(), 10u);
  EXPECT_FALSE(recorder.pushes[0].exStyle & WS_EX_LAYERED);
}

TEST_F(HideEffectsTest, TheFlipTurnsAwayWithoutAFinalImage) {
  HostWindow& host = BlueHost(200, 100, 1, 10);
  EffectRecorder recorder({{100, 50}});
  host.PlayHideEffect();
  // The flip pushes 20 frames with sleeps counting down from 20 to 1. The centre alpha goes from
  // 246 to 75, as the hide flip frames give.
  ASSERT_EQ(recorder.pushes.size(), 20u);
  std::vector<DWORD> sleeps;
  for (DWORD i = 20; i >= 1; --i) sleeps.push_back(i);
  EXPECT_EQ(recorder.sleeps, sleeps);
  EXPECT_EQ(recorder.pushes[0].pixels[0] >> 24, 246u);
  EXPECT_EQ(recorder.pushes[19].pixels[0] >> 24, 75u);

  const HWND window = host.State().binding.hwnd;
  // Without this window property the flip pushes nothing. The property is set back afterwards.
  RemovePropA(window, "CK_Fcck");
  recorder.Clear();
  host.PlayHideEffect();
  EXPECT_TRUE(recorder.pushes.empty());
  SetPropA(window, "CK_Fcck", reinterpret_cast<HANDLE>(1));
}

// A bare window procedure for a window that is not a host.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(HideEffectsTest, AWindowThatIsNoHostIsCapturedFromTheScreen) {
  // A null window gives empty bytes. A real window gives a BMP file (it starts with 'B' 'M') that
  // decodes to the window's 120 x 70 size.
  EXPECT_TRUE(CaptureWindowImage(nullptr).empty());
  test::TestWindow foreign(&PlainProc, WS_POPUP, 120, 70);
  const HWND window = foreign.handle();
  const Bytes image = CaptureWindowImage(window);
  ASSERT_GE(image.size(), 2u);
  EXPECT_EQ(image[0], 'B');
  EXPECT_EQ(image[1], 'M');
  MemoryDc decoded = CreateDibDc(0, 0, image);
  EXPECT_EQ(DcImageSize(decoded.Get()).cx, 120);
  EXPECT_EQ(DcImageSize(decoded.Get()).cy, 70);

  EffectRecorder recorder({{1, 1}});
  // The collapse also runs on the non-host window, layers it, and pushes the screen copy at full
  // opacity.
  HideCollapseLeft(window);
  ASSERT_EQ(recorder.pushes.size(), 10u);
  EXPECT_TRUE(recorder.pushes[0].exStyle & WS_EX_LAYERED);
  EXPECT_EQ(recorder.pushes[0].pixels[0] >> 24, 255u);  // a screen copy is opaque
}

TEST_F(HideEffectsTest, RepeatedEffectsGiveEverythingBack) {
  HostWindow& host = BlueHost(200, 100, 1);
  EffectRecorder recorder;
  // Each cycle plays the flip, the TV switch-off and the pulse. The recorder is then cleared so
  // its own vectors do not grow from one cycle to the next.
  auto cycle = [&] {
    for (int effect : {10, 11, 2}) {
      host.State().paint.hideEffect = effect;
      host.PlayHideEffect();
    }
    recorder.Clear();
  };
  test::ExpectCyclesGiveEverythingBack(cycle);
}

}  // namespace
}  // namespace tovik
