// The show effects' drawing loops: what reaches the layered window per frame, the style of a
// plain window around the animation, and the once-only show on the first paint.
#include <gtest/gtest.h>

#include "tests/ui/controls/leak_measure.h"
#include "tests/ui/window/effect_recorder.h"
#include "ui/window/flip3d_geometry.h"
#include "ui/window/show_effect_frames.h"

namespace tovik {
namespace {

using test::EffectRecorder;
using test::WindowRectOf;

// Opaque blue in ARGB order, which is the order the recorder's sampled pixels are compared in.
constexpr std::uint32_t kBlue = 0xFF0000FF;

class ShowEffectsTest : public test::ComposeFixture {
 protected:
  // A hidden 200 x 100 host at (10, 10) filled by one blue control.
  HostWindow& BlueHost(int layered) {
    // Plain(200, 100, layered) gives the hidden host. The single control covers the whole client
    // area, so every drawn pixel of a full frame is kBlue.
    HostWindow& host = MakeHost(Plain(200, 100, layered));
    AddControl(host.State().binding.hwnd, {0, 0, 200, 100}, kBlue);
    return host;
  }
};

// Effects 1 to 9 are the scaling effects. Each one pushes ten frames, and the frames must equal
// ShowEffectFrames for the window's starting rectangle.
TEST_F(ShowEffectsTest, EachScalingEffectPushesItsFrameTable) {
  HostWindow& host = BlueHost(1);
  const HWND window = host.State().binding.hwnd;
  const RECT start = WindowRectOf(window);
  for (int effect = 1; effect <= 9; ++effect) {
    // The recorder samples the pushed image at the listed points. Here those are the middle and
    // the bottom-right pixel of the 200 x 100 image.
    EffectRecorder recorder({{100, 50}, {199, 99}});
    host.PlayShowEffect(effect);
    const auto expected = ShowEffectFrames(effect, start);
    EXPECT_EQ(recorder.Frames(), expected) << effect;
    for (std::size_t i = 0; i < recorder.pushes.size(); ++i) {
      const EffectFrame& f = expected[i];
      // Frames of zero or negative size are not checked against the window rectangle.
      if (f.width <= 0 || f.height <= 0) continue;
      const RECT& at = recorder.pushes[i].windowRect;  // the push moved and sized the window
      EXPECT_EQ(at.left, f.x) << effect << " frame " << i + 1;
      EXPECT_EQ(at.top, f.y) << effect << " frame " << i + 1;
      EXPECT_EQ(at.right - at.left, f.width) << effect << " frame " << i + 1;
      EXPECT_EQ(at.bottom - at.top, f.height) << effect << " frame " << i + 1;
    }
    // The last frame is the whole image; the window is back at its own rectangle.
    ASSERT_EQ(recorder.pushes.size(), 10u);
    // Both sample points are blue on the tenth push, so the last frame covers the whole image.
    EXPECT_EQ(recorder.pushes[9].pixels, (std::vector<std::uint32_t>{kBlue, kBlue})) << effect;
    EXPECT_TRUE(EqualRect(&start, &recorder.pushes[9].windowRect)) << effect;
  }
}

TEST_F(ShowEffectsTest, FramesAreTheImageScaledIntoTheTopLeftCorner) {
  HostWindow& host = BlueHost(1);
  EffectRecorder recorder({{73, 36}, {74, 37}});
  // With frame 1 at 74 x 37, point (73, 36) falls inside the scaled image and (74, 37) falls just
  // outside it. The outside point reads 0, which shows the image is scaled into the top-left
  // corner rather than centred.
  host.PlayShowEffect(1);  // ZoomIn: frame 1 is 74 x 37
  ASSERT_FALSE(recorder.pushes.empty());
  EXPECT_EQ(recorder.pushes[0].pixels, (std::vector<std::uint32_t>{kBlue, 0u}));
}

TEST_F(ShowEffectsTest, APlainWindowIsLayeredOnlyForTheAnimation) {
  // The same checks run for a plain host and a layered host.
  for (int layered : {0, 1}) {
    HostWindow& host = BlueHost(layered);
    const HWND window = host.State().binding.hwnd;
    EffectRecorder recorder;
    host.PlayShowEffect(2);
    ASSERT_EQ(recorder.pushes.size(), 10u);
    for (const auto& push : recorder.pushes) EXPECT_TRUE(push.exStyle & WS_EX_LAYERED);
    // Afterwards WS_EX_LAYERED stays only on the host that was created layered. The plain one gets
    // its own style back.
    EXPECT_EQ((GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0, layered == 1);
  }
}

TEST_F(ShowEffectsTest, WithoutANumberFadeInPlaysAndOtherNumbersOnlyRefresh) {
  HostWindow& host = BlueHost(0);
  {
    EffectRecorder recorder;
    host.PlayShowEffect();
    // With no number given, the frames equal those of effect 2.
    EXPECT_EQ(recorder.Frames(), ShowEffectFrames(2, WindowRectOf(host.State().binding.hwnd)));
  }
  // Effects 0, 12 and -1 push and sleep nothing and only mark a repaint.
  for (int effect : {0, 12, -1}) {
    // paintPending is cleared first, so the 1 read afterwards shows that this call set it.
    host.State().paint.paintPending = 0;
    EffectRecorder recorder;
    host.PlayShowEffect(effect);
    EXPECT_TRUE(recorder.pushes.empty()) << effect;
    EXPECT_TRUE(recorder.sleeps.empty()) << effect;
    EXPECT_EQ(host.State().paint.paintPending, 1) << effect;  // repainted from what it has
  }
}

TEST_F(ShowEffectsTest, InstantPushesOnceAndLeavesAPlainWindowsStyle) {
  HostWindow& host = BlueHost(0);
  const HWND window = host.State().binding.hwnd;
  const RECT rect = WindowRectOf(window);
  EffectRecorder recorder({{199, 99}});
  host.PlayShowEffect(11);
  // Effect 11 pushes one frame: the window's own place, 200 x 100, at alpha 255.
  EXPECT_EQ(recorder.Frames(), (std::vector<EffectFrame>{{rect.left, rect.top, 200, 100, 255, 0}}));
  EXPECT_TRUE(recorder.sleeps.empty());
  EXPECT_EQ(recorder.pushes[0].pixels[0], kBlue);
  EXPECT_FALSE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(ShowEffectsTest, TheFlipTurnsInThenShowsTheWholeImage) {
  HostWindow& host = BlueHost(1);
  EffectRecorder recorder({{100, 50}, {10, 5}});
  host.PlayShowEffect(10);
  // The flip pushes 20 animation frames and then the whole image, 21 pushes in all.
  ASSERT_EQ(recorder.pushes.size(), 21u);
  std::vector<DWORD> sleeps;
  for (DWORD i = 1; i <= 20; ++i) sleeps.push_back(i);
  // The recorded sleeps grow by one per frame, from 1 to 20.
  EXPECT_EQ(recorder.sleeps, sleeps);
  // Nearly face-on at its first frame, at the strip alpha 84.
  EXPECT_EQ(recorder.pushes[0].pixels[0] >> 24, 84u);
  // At the tenth push the sampled pixel is fully empty.
  EXPECT_EQ(recorder.pushes[9].pixels[0], 0u);  // edge-on: nothing
  // Face-on at 80 %: the middle is drawn, the margin is not.
  EXPECT_EQ(recorder.pushes[19].pixels, (std::vector<std::uint32_t>{kBlue, 0u}));
  // Then the whole image at the window's own place and size.
  const auto& last = recorder.pushes[20];
  EXPECT_FALSE(last.options.x || last.options.width || last.options.alpha);
  EXPECT_EQ(last.pixels, (std::vector<std::uint32_t>{kBlue, kBlue}));
}

TEST_F(ShowEffectsTest, OnlyLibraryHostsFlipAndAPlainOneIsHandedBack) {
  HostWindow& plain = BlueHost(0);
  const HWND window = plain.State().binding.hwnd;
  {
    EffectRecorder recorder;
    plain.PlayShowEffect(10);
    // A plain host gets the 20 animation frames but no final image, and its style loses
    // WS_EX_LAYERED again afterwards.
    EXPECT_EQ(recorder.pushes.size(), 20u);  // no final image: its own paint shows it
    EXPECT_TRUE(recorder.pushes[0].exStyle & WS_EX_LAYERED);
    EXPECT_FALSE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED);
  }
  // With the CK_Fcck property removed, the flip neither pushes nor sleeps.
  RemovePropA(window, "CK_Fcck");
  EffectRecorder recorder;
  plain.PlayShowEffect(10);
  EXPECT_TRUE(recorder.pushes.empty());
  EXPECT_TRUE(recorder.sleeps.empty());
  // The property is put back with the value 1 that the test sets.
  SetPropA(window, "CK_Fcck", reinterpret_cast<HANDLE>(1));
}

TEST_F(ShowEffectsTest, ZoomBounceOfANonHostAnimatesTheDcLeftForItAndTakesIt) {
  HostWindow& host = BlueHost(1);
  const HWND window = host.State().binding.hwnd;
  // With CK_Fcck removed, the image comes from the DC stored under CK_Ggcj instead of from the
  // blue controls.
  RemovePropA(window, "CK_Fcck");
  HDC dc = CreateCompatibleDC(nullptr);
  // The green bitmap is selected into the DC and filled, so a green sample proves the animation
  // drew from this DC.
  BitmapHandle green = CreateDib32(200, 100);
  HGDIOBJ previous = SelectObject(dc, green.get());
  test::Fill(dc, 0xFF00FF00);
  SetPropA(window, "CK_Ggcj", dc);
  EffectRecorder recorder({{199, 99}});
  host.PlayShowEffect(3);
  ASSERT_EQ(recorder.pushes.size(), 10u);
  // The last of the ten zoom-bounce frames shows the green image, not kBlue.
  EXPECT_EQ(recorder.pushes[9].pixels[0], 0xFF00FF00u);
  EXPECT_EQ(GetPropA(window, "CK_Ggcj"), nullptr);   // no deleted DC stays behind
  // An object type of 0 means the DC handle no longer exists.
  EXPECT_EQ(GetObjectType(dc), 0u);                  // the effect deleted it
  (void)previous;
  SetPropA(window, "CK_Fcck", reinterpret_cast<HANDLE>(1));
}

TEST_F(ShowEffectsTest, TheShowEffectPlaysOnlyOnTheFirstPaint) {
  HostWindow& host = BlueHost(1);
  const HWND window = host.State().binding.hwnd;
  HostPaintState& paint = host.State().paint;
  // Effect 2 is requested, with the first show marked as pending.
  paint.showEffect = 2;
  paint.firstShowPending = 1;
  EffectRecorder recorder;
  host.OnPaint(window, nullptr);
  EXPECT_EQ(recorder.pushes.size(), 10u);
  // After the first paint has played the effect, the two properties read 1.
  EXPECT_EQ(GetPropA(window, "Ck_Txyzr"), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(GetPropA(window, "Fc_Ckscxswc"), reinterpret_cast<HANDLE>(1));
  recorder.Clear();
  host.OnPaint(window, nullptr);  // a later paint
  paint.firstShowPending = 1;     // shown again after a hide
  host.OnPaint(window, nullptr);
  // The later paint, even with firstShowPending raised again, neither pushes nor sleeps.
  EXPECT_TRUE(recorder.pushes.empty());
  EXPECT_TRUE(recorder.sleeps.empty());
}

TEST_F(ShowEffectsTest, RepeatedEffectsGiveEverythingBack) {
  HostWindow& host = BlueHost(1);
  EffectRecorder recorder;
  // One cycle runs the flip, the zoom bounce and the instant show. Clearing the recorder inside
  // the cycle keeps its stored pushes from counting as growth between cycles.
  auto cycle = [&] {
    host.PlayShowEffect(10);
    host.PlayShowEffect(3);
    host.PlayShowEffect(11);
    recorder.Clear();
  };
  test::ExpectCyclesGiveEverythingBack(cycle);
}

}  // namespace
}  // namespace tovik
