// Creating, using and destroying each picture and shape control many times leaves no GDI
// object, timer, window record or memory behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/leak_cycles.h"
#include "tests/support/started_timers.h"
#include "tests/ui/controls/picture_control_fixture.h"
#include "ui/controls/gif_player.h"
#include "ui/controls/link_label.h"
#include "ui/controls/picture_slideshow.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/shape_box.h"
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"
#include "tests/ui/controls/leak_measure.h"

namespace tovik::test {
namespace {

// Installed as the link opener for these tests, so the label's click in LinkCycle opens no
// address.
void OpenNothing(const Text&) {}

// One cycle: create on the host, use, destroy; false when something was left running.
using Cycle = std::function<bool(HWND host)>;

// Creation must return index 1, the host's first control, and after Destroy the box must report
// index 0. The gradient and snapshot calls put those drawing paths inside each cycle as well.
bool ShapeCycle(HWND host) {
  // Static, so the PNG is built on the first call, during the unmeasured warm-up, and never counts
  // as growth.
  static const Bytes picture = SolidPng(12, 12, 0xFF00FF00);
  ShapeBox box;
  if (box.Create(host, {.left = 5, .top = 5, .width = 60, .height = 40, .picture = picture,
                        .placement = 4, .kind = 1, .lineColor = RGB(255, 0, 0),
                        .borderStyle = 9, .glowColor = RGB(0, 0, 255)}) != 1) {
    return false;
  }
  box.SetGradient({.mode = 5, .color1 = 0xFF, .alpha1 = 200, .color2 = 0xFF00, .alpha2 = 90,
                   .refresh = 1});
  box.Snapshot({.fromPaint = 1});
  box.Destroy();
  return box.ControlIndex() == 0;
}

bool LinkCycle(HWND host) {
  LinkLabel label;
  if (label.Create(host, {.left = 5, .top = 5, .caption = "链接", .address = "https://a.test/",
                          .frame = 1}) != 1) {
    return false;
  }
  // Index 1 is the label just created. Hover, click and leave go through the host, with the
  // do-nothing opener receiving the click.
  SendToControl(1, host, WM_MOUSEHOVER);
  SendToControl(1, host, ToMessage(ControlMessage::Click));
  SendToControl(1, host, WM_MOUSELEAVE);
  label.Destroy();
  return label.ControlIndex() == 0;
}

bool SlideshowCycle(HWND host) {
  static const Bytes red = SolidPng(30, 20, 0xFFFF0000), blue = SolidPng(30, 20, 0xFF0000FF);
  PictureSlideshow show;
  if (show.Create(host, {.left = 5, .top = 5, .width = 60, .height = 40, .picture = red,
                         .placement = 2}) != 1) {
    return false;
  }
  show.AddPicture(red);
  show.AddPicture(blue);
  show.Start(1000, 1);
  // Three fade ticks leave the fade partway, so the switch tick and Destroy meet a fade still in
  // progress.
  for (int i = 0; i < 3; ++i) {
    show.OnControlTimer(host, WM_TIMER, show.SlideshowFields().fadeTimer, 0);
  }
  show.OnControlTimer(host, WM_TIMER, show.SlideshowFields().switchTimer, 0);
  show.Rotation(15);
  show.Destroy();
  // Destroy has to zero both timer ids and drop both device contexts, not just unregister the
  // control.
  return show.ControlIndex() == 0 && show.SlideshowFields().fadeTimer == 0 &&
         show.SlideshowFields().switchTimer == 0 && show.BackgroundDc() == nullptr &&
         show.PreparedDc() == nullptr;
}

bool GifCycle(HWND host) {
  static const Bytes gif = MakeGif(8, 6, {{1, 10}, {2, 10}});
  GifPlayer player;
  if (player.CreateFromBytes(host, {.left = 5, .top = 5, .width = 20, .height = 20,
                                    .picture = gif}) != 1) {
    return false;
  }
  player.Play();
  // One tick by hand advances playback without waiting for the message loop.
  player.OnControlTimer(host, WM_TIMER, player.PlayerFields().timerId, 0);
  player.Rotation(10);
  player.Destroy();
  return player.ControlIndex() == 0 && player.PlayerFields().timerId == 0;
}

bool ProgressCycle(HWND host) {
  ProgressBar bar;
  if (bar.Create(host, {.left = 5, .top = 5, .value = 30, .showText = 1, .barShape = 2,
                        .glowStyle = 1}) != 1) {
    return false;
  }
  bar.Value(60);
  // Each timer is fired once by hand, so both have run before Destroy must stop them.
  bar.OnControlTimer(host, WM_TIMER, bar.BarFields().cycleTimer, 0);
  bar.OnControlTimer(host, WM_TIMER, bar.BarFields().glowTimer, 0);
  bar.Destroy();
  return bar.ControlIndex() == 0 && bar.BarFields().cycleTimer == 0 &&
         bar.BarFields().glowTimer == 0 && bar.GlowPicture() == nullptr;
}

// startsTimers marks the cycles that must be seen starting at least one timer.
struct CycleCase {
  const char* name;
  Cycle cycle;
  bool startsTimers = false;
};

class PictureControlCycles : public PictureControlTest,
                             public ::testing::WithParamInterface<CycleCase> {
 protected:
  void SetUp() override {
    PictureControlTest::SetUp();
    // Keeps the opener that was in place, so TearDown can put it back.
    previous_ = SetLinkOpener(&OpenNothing);
  }
  void TearDown() override {
    SetLinkOpener(previous_);
    PictureControlTest::TearDown();
  }
  LinkOpener previous_ = nullptr;
};

TEST_P(PictureControlCycles, CyclesLeaveNothing) {
  const Cycle& cycle = GetParam().cycle;
  StartedTimers timers;  // before the heap is measured: its list is one block
  // Without the hook installed, the timer counts below would prove nothing.
  ASSERT_TRUE(timers.Installed());
  // Ten warm-up cycles before measuring put one-time costs, such as the static pictures built on
  // first call, into the baseline.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(cycle(window));
  // Lets messages posted during the warm-up be handled before the counts are taken.
  PumpFor(20);
  const unsigned gdiObjects = GdiObjectsInUse();
  const SIZE_T memory = HeapBytesInUse();
  const long blocks = BusyHeapBlocks();
  const int controls = Record().ControlCount();
  // The cycle number is streamed, so a failure names the iteration.
  for (int i = 0; i < kLeakCycles; ++i) ASSERT_TRUE(cycle(window)) << i;
  EXPECT_LE(GdiObjectsInUse(), gdiObjects);
  EXPECT_EQ(Record().ControlCount(), controls);
  // Some 8 KB of allocator noise; half a kilobyte kept per cycle is more.
  ASSERT_NE(memory, 0u);
  // Total heap growth across all measured cycles must stay under 16 KB.
  EXPECT_LT(HeapBytesInUse(), memory + 16u * 1024);
  EXPECT_LE(BusyHeapBlocks(), blocks);
  // Every timer a cycle started has stopped, the two-second glow cycle's too.
  if (GetParam().startsTimers) {
    // Proves the hook saw this control's timers, so the zero below cannot come from timers never
    // being counted.
    EXPECT_GT(timers.Started(), 0);
  }
  EXPECT_EQ(timers.StillRunning(), 0) << "of " << timers.Started();
}

// The name lambda turns each case's name into the test suffix, such as ShapeBox.
INSTANTIATE_TEST_SUITE_P(Each, PictureControlCycles,
                         ::testing::Values(CycleCase{"ShapeBox", &ShapeCycle},
                                           CycleCase{"LinkLabel", &LinkCycle},
                                           CycleCase{"PictureSlideshow", &SlideshowCycle, true},
                                           CycleCase{"GifPlayer", &GifCycle, true},
                                           CycleCase{"ProgressBar", &ProgressCycle, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovik::test
