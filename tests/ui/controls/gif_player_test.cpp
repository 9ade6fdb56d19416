/*
 * Tests the GIF helpers (byte-type detection, hex helpers, splitting a GIF into PNG frames with
 * delays, single-frame extraction and frame wait times) and the GifPlayer control built on them.
 * Player tests create the control on the fixture's window, paint with Redraw(9), and read control
 * 1's buffer pixels to see which frame is shown. Ticks are sent as WM_TIMER with the player's own
 * timer id, so a timer must be armed first. Further tests cover display modes, rotation, a custom
 * draw routine and a method thunk that lives only as long as the control.
 */
#include "ui/controls/gif_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/image_encoding.h"
#include "graphics/image_holder.h"
#include "tests/ui/controls/picture_control_fixture.h"
#include "ui/controls/gif_frames.h"

namespace tovik::test {
namespace {

// 8 x 6: red for 100 ms, green with no delay, blue for 500 ms.
const Bytes& ThreeFrames() {
  // Built once and kept; each pair is a frame's colour and delay, and with the wait rule below a
  // delay of 10 becomes 100 ms.
  static const Bytes gif = MakeGif(8, 6, {{1, 10}, {2, 0}, {3, 50}});
  return gif;
}

// Decodes a frame and reads the pixel at (4, 3), the middle of the 8 x 6 picture; a failed decode
// gives 0.
ARGB CentreOf(const Bytes& png) {
  ImageHolder image;
  if (image.LoadBytes(png) != Gdiplus::Ok) return 0;
  ARGB colour = 0;
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(image.Image()), 4, 3, &colour);
  return colour;
}

// --- Frames ----------------------------------------------------------------------------------

TEST(GifFrames, TypeOfBytesByTheFirstByte) {
  struct Case {
    Bytes bytes;
    const char* type;
  };
  // A type is chosen from the first byte alone (0xFF, 0x89, 0x47, 0x00, 0x42); any other byte
  // comes back as its two hex digits, and empty input gives "ICO".
  for (const Case& c : {Case{{0xFF, 0xD8}, "JPG"}, Case{{0x89, 'P'}, "PNG"},
                        Case{{0x47, 0x00}, "GIF"}, Case{{0x00, 0x00, 0x01}, "ICO"},
                        Case{{0x42, 'M'}, "BMP"}, Case{{0x4D, 0x4D}, "4D"}, Case{{}, "ICO"},
                        Case{{0x0A}, "0A"}, Case{{0xC3}, "C3"}}) {
    EXPECT_EQ(ImageTypeOfBytes(c.bytes), c.type);
  }
  // The nibble helpers use only the lowest byte, so the 0x1 above it is ignored.
  EXPECT_EQ(HighNibble(0x1AB), 0xA);
  EXPECT_EQ(LowNibble(0x1AB), 0xB);
  EXPECT_EQ(ByteToHex(0x07), "07");
}

class GifSplit : public GraphicsTest {};

TEST_F(GifSplit, AGifGivesEveryFrameInOrderAndItsDelaysWithZeroAsSeven) {
  // Both split modes must give the same frames and delays.
  for (std::int32_t mode : {0, 1}) {
    std::vector<Bytes> frames;
    std::vector<std::int32_t> delays;
    ASSERT_EQ(SplitFrames(ThreeFrames(), frames, delays, kPngFormat, mode), 3) << mode;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(CentreOf(frames[0]), 0xFFFF0000u) << mode;
    EXPECT_EQ(CentreOf(frames[1]), 0xFF00FF00u) << mode;
    EXPECT_EQ(CentreOf(frames[2]), 0xFF0000FFu) << mode;
    EXPECT_EQ(ImageTypeOfBytes(frames[0]), "PNG");
    // The green frame's zero delay is reported as 7, while the others keep their own values.
    EXPECT_EQ(delays, (std::vector<std::int32_t>{10, 7, 50}));
  }
}

TEST_F(GifSplit, OtherBytesGiveNoFramesAndLeaveTheListsAlone) {
  // A PNG, a GIF header with nothing after it and empty bytes all fail; the lists that were passed
  // in must come back untouched.
  for (const Bytes& bytes : {SolidPng(4, 4, 0xFF000000), Bytes{'G', 'I', 'F', '8', '9'},
                             Bytes{}}) {
    std::vector<Bytes> frames = {Bytes{1}};
    std::vector<std::int32_t> delays = {3, 4};
    EXPECT_EQ(SplitFrames(bytes, frames, delays, kPngFormat), 0);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(delays, (std::vector<std::int32_t>{3, 4}));
  }
}

TEST_F(GifSplit, FrameToPngSelectsOneFrame) {
  // The frame index is zero-based here: index 2 is the third, blue frame.
  EXPECT_EQ(CentreOf(FrameToPng(ThreeFrames(), 2, kPngFormat)), 0xFF0000FFu);
  EXPECT_TRUE(FrameToPng(Bytes{1, 2, 3}, 0, kPngFormat).empty());
}

TEST(GifWait, DelaysInMillisecondsWithAFloorForMissingAndTinyOnes) {
  const std::vector<std::int32_t> delays = {10, 7, 50, 1, 0, -3};
  struct Case {
    std::int32_t frame;
    UINT ms;
  };
  // Frames are numbered from 1 and each delay is multiplied by 10; delays of 1, 0 and -3 and
  // frames 7 and 0, which have no delay, all give 100 ms.
  for (const Case& c : {Case{1, 100}, Case{2, 70}, Case{3, 500}, Case{4, 100}, Case{5, 100},
                        Case{6, 100}, Case{7, 100}, Case{0, 100}}) {
    EXPECT_EQ(FrameWaitMs(delays, c.frame), c.ms) << c.frame;
  }
}

// --- Player ----------------------------------------------------------------------------------

class GifPlayerTest : public PictureControlTest {
 protected:
  // 20 x 20 at (10, 10) on an opaque white background.
  void MakePlayer(GifPlayer& player, const Bytes& picture = ThreeFrames(),
                  std::int32_t mode = 0) {
    // Creates control 1, a 20 x 20 square on an opaque white background, and expects index 1 back.
    ASSERT_EQ(player.CreateFromBytes(window, {.left = 10, .top = 10, .width = 20, .height = 20,
                                              .picture = picture, .backColor = 0xFFFFFF,
                                              .backAlpha = 255, .displayMode = mode}),
              1);
    // Paints the first frame into the control's buffer so pixels can be read straight away.
    player.Redraw(9);
  }
  void Tick(GifPlayer& player) {
    // A tick without an armed timer would test nothing, so the id must be non-zero before WM_TIMER
    // is sent with it.
    ASSERT_NE(player.PlayerFields().timerId, 0u);
    player.OnControlTimer(window, WM_TIMER, player.PlayerFields().timerId, 0);
  }
  std::uint32_t At(int x, int y) { return Pixel(1, x, y); }
};

TEST_F(GifPlayerTest, CreateFromBytesLoadsTheFramesAndRecordsTheHost) {
  GifPlayer player;
  MakePlayer(player);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::GifPlayer));
  EXPECT_EQ(RecordOf(1).tabStop, 1);
  EXPECT_EQ(player.FrameCount(), 3);
  EXPECT_EQ(player.PlayerFields().hostWindow, window);
  EXPECT_EQ(player.PlayerFields().currentFrame, 1);
  EXPECT_EQ(player.ImageBytes(), ThreeFrames());
  // The 8 x 6 frame sits at the top-left in mode 0, so (15, 15) shows the white background.
  EXPECT_EQ(At(2, 2), 0xFFFF0000u);
  EXPECT_EQ(At(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(player.IsStopped(), 1);

  // On an existing player: the same control, a new picture.
  const Bytes one = MakeGif(8, 6, {{3, 20}});
  // A second CreateFromBytes on the same player keeps its control and loads the new picture and
  // mode.
  EXPECT_EQ(player.CreateFromBytes(window, {.picture = one, .displayMode = 1}), 1);
  EXPECT_EQ(player.FrameCount(), 1);
  EXPECT_EQ(player.PlayerFields().displayMode, 1);
}

TEST_F(GifPlayerTest, CreateAloneRecordsNoHostAndAPlainWindowGetsNoControl) {
  GifPlayer player;
  // Create without bytes gives the default 100 x 60 size and records no host window.
  ASSERT_EQ(player.Create(window), 1);
  EXPECT_EQ(player.Width(std::nullopt), 100);
  EXPECT_EQ(player.Height(std::nullopt), 60);
  EXPECT_EQ(player.PlayerFields().hostWindow, nullptr);
  player.SetImage(ThreeFrames());
  EXPECT_EQ(player.FrameCount(), 3);
  player.Redraw(9);  // unbound drawing still paints the frame
  EXPECT_EQ(At(2, 2), 0xFFFF0000u);

  TestWindow plain(DefWindowProcA);
  GifPlayer other;
  // A window without control support makes creation fail, yet the frames are still loaded; Play
  // then arms no timer.
  EXPECT_EQ(other.CreateFromBytes(plain.handle(), {.picture = ThreeFrames()}), 0);
  EXPECT_EQ(other.FrameCount(), 3);
  other.Play();
  EXPECT_EQ(other.PlayerFields().timerId, 0u);
}

TEST_F(GifPlayerTest, EachTickAdvancesDrawsAndWrapsAround) {
  GifPlayer player;
  MakePlayer(player);
  player.Play();
  EXPECT_EQ(player.IsStopped(), 0);
  std::vector<std::uint32_t> shown;
  std::vector<std::int32_t> frames;
  for (int i = 0; i < 4; ++i) {
    Tick(player);
    frames.push_back(player.PlayerFields().currentFrame);
    shown.push_back(At(2, 2));
  }
  // Playing starts from frame 1, so four ticks show frames 2 and 3, wrap to 1 and reach 2 again.
  EXPECT_EQ(frames, (std::vector<std::int32_t>{2, 3, 1, 2}));
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u,
                                               0xFF00FF00u}));
  player.Stop();
  EXPECT_EQ(player.IsStopped(), 1);
  EXPECT_EQ(player.PlayerFields().timerId, 0u);
  // Play(1) goes on from the current frame 2, while a plain Play() restarts at frame 1, so the
  // next tick gives 2.
  player.Play(1);  // goes on from frame 2
  Tick(player);
  EXPECT_EQ(player.PlayerFields().currentFrame, 3);
  player.Play();
  Tick(player);
  EXPECT_EQ(player.PlayerFields().currentFrame, 2);
}

TEST_F(GifPlayerTest, PlayingRunsThroughTheMessageLoop) {
  GifPlayer player;
  MakePlayer(player);
  player.Play();
  std::vector<std::int32_t> seen;
  // Real timers fire through the message loop; only changes of frame are recorded, and the wait
  // gives up after 10000 ms.
  ASSERT_TRUE(PumpUntil(
      [&] {
        const std::int32_t frame = player.PlayerFields().currentFrame;
        if (seen.empty() || seen.back() != frame) seen.push_back(frame);
        return seen.size() >= 4;
      },
      10000));
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 1}));
  player.Stop();
}

TEST_F(GifPlayerTest, ASingleFrameStaysTheFirst) {
  GifPlayer player;
  MakePlayer(player, MakeGif(8, 6, {{2, 5}}));
  player.Play();
  Tick(player);
  EXPECT_EQ(player.PlayerFields().currentFrame, 1);
  EXPECT_EQ(At(2, 2), 0xFF00FF00u);
}

TEST_F(GifPlayerTest, OtherPicturesPaintOnlyTheBackgroundAndArmNoTimer) {
  for (const Bytes& bytes : {SolidPng(8, 6, 0xFFFF0000), Bytes{'G', 'I', 'F', '!'}, Bytes{}}) {
    GifPlayer player;
    MakePlayer(player, bytes);
    EXPECT_EQ(player.FrameCount(), 0);
    EXPECT_EQ(player.Load(), 0);
    EXPECT_EQ(At(2, 2), 0xFFFFFFFFu);
    player.Play();
    // Play clears the stopped state even when there are no frames, but arms no timer.
    EXPECT_EQ(player.IsStopped(), 0);
    EXPECT_EQ(player.PlayerFields().timerId, 0u);
    // The player is destroyed so that the next picture starts with a fresh control.
    player.Destroy();
  }
}

TEST_F(GifPlayerTest, LoadingANewPictureGoesOnWithItsFramesFromTheFirst) {
  GifPlayer player;
  MakePlayer(player);
  player.Play();
  Tick(player);
  player.SetImage(MakeGif(8, 6, {{3, 10}, {1, 10}}));
  // Loading a picture while playing goes back to frame 1 and keeps playing.
  EXPECT_EQ(player.PlayerFields().currentFrame, 1);
  EXPECT_EQ(player.IsStopped(), 0);
  Tick(player);
  // After one tick the new picture's second frame, whose colour index is 1, shows red.
  EXPECT_EQ(At(2, 2), 0xFFFF0000u);  // frame 2 of the new picture
  // A picture without frames ends the chain at the next tick.
  player.SetImage(SolidPng(4, 4, 0xFF000000));
  // The tick finds no frames and drops the timer instead of arming the next one.
  Tick(player);
  EXPECT_EQ(player.PlayerFields().timerId, 0u);
}

TEST_F(GifPlayerTest, DisplayModesPlaceTheFrame) {
  struct Case {
    std::int32_t mode;
    POINT red, white;
  };
  // Mode 0 and mode 7 draw at the top-left; mode 1 covers (15, 15); mode 2 centres the 8 x 6 frame
  // at offset (6, 7), so (10, 10) is red and (2, 2) white.
  for (const Case& c : {Case{0, {2, 2}, {15, 15}}, Case{1, {15, 15}, {}},
                        Case{2, {10, 10}, {2, 2}}, Case{7, {2, 2}, {15, 15}}}) {
    GifPlayer player;
    MakePlayer(player, MakeGif(8, 6, {{1, 10}}), c.mode);
    EXPECT_EQ(At(c.red.x, c.red.y), 0xFFFF0000u) << c.mode;
    if (c.mode != 1) {
      EXPECT_EQ(At(c.white.x, c.white.y), 0xFFFFFFFFu) << c.mode;
    }
    player.Destroy();
  }
  // Centred and larger than the control: cut at the edges.
  GifPlayer big;
  // Centring a 40 x 40 frame in 20 x 20 moves it by (-10, -10), so blue fills the whole control.
  MakePlayer(big, MakeGif(40, 40, {{3, 10}}), 2);
  EXPECT_EQ(At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(At(19, 19), 0xFF0000FFu);
}

TEST_F(GifPlayerTest, RotationIsWholeDegreesTurnsTheFrameAndRestartsPlaying) {
  GifPlayer player;
  MakePlayer(player, MakeGif(20, 4, {{1, 10}, {2, 10}}));  // a red bar along the top
  EXPECT_EQ(At(2, 2), 0xFFFF0000u);
  EXPECT_EQ(At(10, 10), 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(player.Rotation(), 0.0f);
  // Fractional angles are cut toward zero (45.9 gives 45, -10.5 gives -10), and setting one
  // restarts playing from frame 1.
  EXPECT_FLOAT_EQ(player.Rotation(45.9f), 45.0f);
  EXPECT_EQ(player.PlayerFields().rotation, 45);
  EXPECT_EQ(player.IsStopped(), 0);
  EXPECT_EQ(player.PlayerFields().currentFrame, 1);
  EXPECT_FLOAT_EQ(player.Rotation(-10.5f), -10.0f);

  // Turned about the frame's own centre (10, 2): the bar stands upright.
  player.Rotation(90);
  EXPECT_EQ(At(10, 10), 0xFFFF0000u);
  EXPECT_EQ(At(2, 2), 0xFFFFFFFFu);

  GifPlayer empty;
  // A second control created without a picture gets index 2 and has no frames.
  ASSERT_EQ(empty.Create(window, {.top = 60}), 2);
  empty.Rotation(30);
  EXPECT_EQ(empty.IsStopped(), 1);  // no frames: not restarted
}

// Counters live in function statics because the draw routine is a plain function with no object.
int& DrawCalls() {
  static int calls = 0;
  return calls;
}
std::vector<std::string>& DrawNames() {
  static std::vector<std::string> names;
  return names;
}
// Records only DrawImageRect calls that carry parameter names, together with their two values; it
// counts every call and returns 0.
std::int32_t NoteDraw(const DrawHandlerArgs& args) {
  if (args.op == DrawOp::DrawImageRect && args.valueNames) {
    DrawNames().push_back(std::string(args.valueNames) + " " + std::to_string(args.value1) +
                          "/" + std::to_string(args.value2));
  }
  ++DrawCalls();
  return 0;
}

TEST_F(GifPlayerTest, TheCustomDrawRoutineSeesFrameNumberAndCount) {
  GifPlayer player;
  MakePlayer(player);
  player.SetCustomDraw(ToRoutine(&NoteDraw), 1);
  DrawNames().clear();
  player.Play();
  Tick(player);
  ASSERT_EQ(DrawNames().size(), 1u);
  // After one tick the routine receives frame 2 of 3 as its two values.
  EXPECT_EQ(DrawNames()[0], std::string(kGifDrawParameterNames) + " 2/3");
  // The parameter names are passed to the routine but not stored in the control's record.
  EXPECT_EQ(RecordOf(1).drawParameters.names, "");
}

TEST_F(GifPlayerTest, MethodThunkBindsTheOperationsAfterItAndDiesWithTheControl) {
  GifPlayer player;
  MakePlayer(player);
  using CountFn = INT_PTR(CALLBACK*)();
  // The thunk is asked for by the FrameCount slot's distance from the MethodThunk slot.
  const std::int32_t toFrameCount = static_cast<std::int32_t>(GifPlayerSlot::FrameCount) -
                                    static_cast<std::int32_t>(GifPlayerSlot::MethodThunk);
  // The returned thunk takes no arguments and gives this player's frame count when called.
  auto count = reinterpret_cast<CountFn>(player.MethodThunk(toFrameCount, 0));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 3);
  // Asking again returns the same thunk rather than a new one.
  EXPECT_EQ(player.MethodThunk(toFrameCount, 0), reinterpret_cast<void*>(count));
  player.Play();
  player.Destroy();
  // Destroying the control stops playing and leaves no thunk to hand out.
  EXPECT_EQ(player.IsStopped(), 1);
  EXPECT_EQ(player.MethodThunk(toFrameCount, 0), nullptr);
}

}  // namespace
}  // namespace tovik::test
