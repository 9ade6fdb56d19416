/*
 * Exercises PictureSlideshow on the shared picture-control fixture's window: creating with a
 * single picture, adding list pictures, starting and stopping the show, and driving its switch and
 * fade timers by calling OnControlTimer directly instead of waiting for them. Pixel's first
 * argument is the control's index on the window, matching the value Create returns, so each test
 * reads back what a fade, switch, placement or rotation left in the drawn image. Start picks the
 * first usable list picture and runs both timers. Each switch tick moves on and restarts the fade,
 * which takes twelve drawn steps and a closing tick. Hiding, Stop and Destroy each take the timers
 * down in their own way.
 */
#include "ui/controls/picture_slideshow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/picture_control_fixture.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

// Function-local statics build each 60 x 40 solid picture once and share it across the tests.
const Bytes& RedPicture() {
  static const Bytes png = SolidPng(60, 40, 0xFFFF0000);
  return png;
}
const Bytes& GreenPicture() {
  static const Bytes png = SolidPng(60, 40, 0xFF00FF00);
  return png;
}
const Bytes& BluePicture() {
  static const Bytes png = SolidPng(60, 40, 0xFF0000FF);
  return png;
}

class SlideshowTest : public PictureControlTest {
 protected:
  // 60 x 40 at (10, 10), drawing nothing of its own.
  void MakeShow(PictureSlideshow& show, const std::vector<Bytes>& list) {
    // Creation must return 1, so callers can reach this control as index 1 in Pixel and in the
    // message helpers.
    ASSERT_EQ(show.Create(window, {.left = 10, .top = 10, .width = 60, .height = 40}), 1);
    for (const Bytes& picture : list) show.AddPicture(picture);
  }
  void FadeTick(PictureSlideshow& show) {
    // The timer id is checked first, so a tick is never sent to a timer that is not running, which
    // would pass silently.
    ASSERT_NE(show.SlideshowFields().fadeTimer, 0u);
    show.OnControlTimer(window, WM_TIMER, show.SlideshowFields().fadeTimer, 0);
  }
  void SwitchTick(PictureSlideshow& show) {
    ASSERT_NE(show.SlideshowFields().switchTimer, 0u);
    show.OnControlTimer(window, WM_TIMER, show.SlideshowFields().switchTimer, 0);
  }
  // Twelve drawn steps and the closing thirteenth tick.
  void WholeFade(PictureSlideshow& show) {
    // Thirteen ticks, so the fade timer is stopped and fadeStep is reset before the caller's next
    // step.
    for (int i = 0; i < 13; ++i) FadeTick(show);
  }
  // The centre of the 60 x 40 control that MakeShow creates.
  std::uint32_t Middle() { return Pixel(1, 30, 20); }
};

TEST_F(SlideshowTest, CreatePreparesTheSinglePictureAtItsOwnSize) {
  PictureSlideshow show;
  const Bytes picture = SolidPng(33, 21, 0xFF102030);
  // No size is given. The control takes 200 x 160, while the prepared picture keeps the PNG's own
  // 33 x 21.
  ASSERT_EQ(show.Create(window, {.picture = picture}), 1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::PictureSlideshow));
  EXPECT_EQ(show.Width(std::nullopt), 200);
  EXPECT_EQ(show.Height(std::nullopt), 160);
  EXPECT_NE(show.PreparedDc(), nullptr);
  EXPECT_EQ(show.SlideshowFields().preparedWidth, 33);
  EXPECT_EQ(show.SlideshowFields().preparedHeight, 21);
  EXPECT_EQ(show.PictureBytes(), picture);
  // A second Create on the same object returns 1 again.
  EXPECT_EQ(show.Create(window, {}), 1);

  // On a window running only DefWindowProcA, Create returns 0 and prepares no device context.
  TestWindow plain(DefWindowProcA);
  PictureSlideshow other;
  EXPECT_EQ(other.Create(plain.handle(), {.picture = picture}), 0);
  EXPECT_EQ(other.PreparedDc(), nullptr);
}

TEST_F(SlideshowTest, StartTakesTheIntervalWithAFloorOfOneSecond) {
  struct Case {
    std::optional<std::int32_t> given;
    std::int32_t interval;
  };
  // No interval gives 3000 ms. 500 is raised to the 1000 floor. 1000 and 1500 are kept as given.
  for (const Case& c : {Case{std::nullopt, 3000}, Case{500, 1000}, Case{1000, 1000},
                        Case{1500, 1500}}) {
    PictureSlideshow show;
    MakeShow(show, {RedPicture()});
    show.Start(c.given);
    EXPECT_EQ(show.SlideshowFields().interval, c.interval);
    EXPECT_EQ(show.IsPlaying(), 1);
    // Start moves to index 1, the first list picture, and starts both timers.
    EXPECT_EQ(show.SlideshowFields().currentIndex, 1);
    EXPECT_NE(show.SlideshowFields().switchTimer, 0u);
    EXPECT_NE(show.SlideshowFields().fadeTimer, 0u);
    show.Destroy();
  }
}

TEST_F(SlideshowTest, PicturesFadeInTurnAndWrapAround) {
  PictureSlideshow show;
  MakeShow(show, {RedPicture(), GreenPicture(), BluePicture()});
  show.Start(1000, 1);
  // Before any fade tick the centre is fully transparent, since MakeShow gave no picture or
  // background.
  EXPECT_EQ(AlphaOf(Middle()), 0);

  std::vector<std::int32_t> alphas;
  for (int i = 0; i < 12; ++i) {
    FadeTick(show);
    alphas.push_back(show.SlideshowFields().fadeAlpha);
    if (i == 0) {
      // After the first step the red picture is only faint, with alpha under 40.
      EXPECT_LT(AlphaOf(Middle()), 40);
    }
  }
  // Each step adds 21: 21, 42, up to 231 at step eleven. The twelfth step reads 255 where 12 x 21
  // would give 252.
  EXPECT_EQ(alphas, (std::vector<std::int32_t>{21, 42, 63, 84, 105, 126, 147, 168, 189, 210,
                                               231, 255}));
  EXPECT_EQ(Middle(), 0xFFFF0000u);
  FadeTick(show);  // the thirteenth tick ends the fade and draws nothing
  EXPECT_EQ(show.SlideshowFields().fadeTimer, 0u);
  EXPECT_EQ(show.SlideshowFields().fadeStep, 0);
  EXPECT_EQ(show.SlideshowFields().fadeAlpha, 0);
  EXPECT_EQ(Middle(), 0xFFFF0000u);

  // Each switch moves to the next picture. The third switch wraps from blue back to red, which
  // leaves currentIndex at 1.
  for (std::uint32_t expected : {0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u}) {
    SwitchTick(show);
    EXPECT_NE(show.SlideshowFields().fadeTimer, 0u);
    WholeFade(show);
    EXPECT_EQ(Middle(), expected);
  }
  EXPECT_EQ(show.SlideshowFields().currentIndex, 1);
}

TEST_F(SlideshowTest, EmptyAndUndecodablePicturesAreSkipped) {
  PictureSlideshow show;
  // Index 1 is empty and index 3 holds bytes that do not decode, so the show visits only 2 and 4.
  MakeShow(show, {Bytes{}, RedPicture(), Bytes{'G', 'I', 'F', 'x'}, BluePicture()});
  show.Start(1000, 1);
  // Start passes over the empty first entry and lands on 2.
  EXPECT_EQ(show.SlideshowFields().currentIndex, 2);
  WholeFade(show);
  EXPECT_EQ(Middle(), 0xFFFF0000u);
  SwitchTick(show);
  EXPECT_EQ(show.SlideshowFields().currentIndex, 4);
  WholeFade(show);
  EXPECT_EQ(Middle(), 0xFF0000FFu);
  SwitchTick(show);
  // The wrap from 4 passes over 1 and lands on 2 again.
  EXPECT_EQ(show.SlideshowFields().currentIndex, 2);
}

TEST_F(SlideshowTest, ListPicturesAreDrawnAtTheirOwnSizeOrStretched) {
  PictureSlideshow show;
  MakeShow(show, {SolidPng(10, 10, 0xFFFF0000)});
  show.Start(1000, 0);  // own size: the rest of the control stays as it was
  WholeFade(show);
  EXPECT_EQ(Pixel(1, 5, 5), 0xFFFF0000u);
  // The 10 x 10 picture covers only the top-left corner, so the centre stays transparent.
  EXPECT_EQ(AlphaOf(Pixel(1, 30, 20)), 0);
  show.Stop();
  // After Stop, a restart with 1 stretches the same picture over the whole control, reaching (50,
  // 34) as well.
  show.Start(1000, 1);
  WholeFade(show);
  EXPECT_EQ(Pixel(1, 30, 20), 0xFFFF0000u);
  EXPECT_EQ(Pixel(1, 50, 34), 0xFFFF0000u);
}

TEST_F(SlideshowTest, HidingPausesShowingResumesAndStopRestoresTheOwnDrawing) {
  PictureSlideshow show;
  ASSERT_EQ(show.Create(window, {.left = 10, .top = 10, .width = 60, .height = 40,
                                 .backColor = 0xFFFFFF, .backAlpha = 255}),
            1);
  show.AddPicture(RedPicture());
  show.AddPicture(BluePicture());
  show.Start(1000, 1);
  // Five ticks leave the fade cut off at step 5.
  for (int i = 0; i < 5; ++i) FadeTick(show);

  // Hiding stops both timers and drops the background DC, yet the show still reports playing.
  show.Visible(0);
  EXPECT_EQ(show.IsPlaying(), 1);
  EXPECT_EQ(show.SlideshowFields().switchTimer, 0u);
  EXPECT_EQ(show.SlideshowFields().fadeTimer, 0u);
  EXPECT_EQ(show.BackgroundDc(), nullptr);
  show.Visible(1);
  EXPECT_NE(show.SlideshowFields().switchTimer, 0u);
  EXPECT_NE(show.SlideshowFields().fadeTimer, 0u);
  EXPECT_EQ(show.SlideshowFields().fadeStep, 5);  // the cut-off fade goes on

  // Eight more ticks finish steps 6 to 12 and give the closing tick: 5 + 8 = 13.
  for (int i = 0; i < 8; ++i) FadeTick(show);
  EXPECT_EQ(Middle(), 0xFFFF0000u);
  show.Stop();
  EXPECT_EQ(show.IsPlaying(), 0);
  EXPECT_EQ(Middle(), 0xFFFFFFFFu);  // the background colour, no list picture
  // Stop leaves currentIndex where it was. Only ClearPictures resets it to 0.
  EXPECT_EQ(show.SlideshowFields().currentIndex, 1);

  show.ClearPictures();
  EXPECT_EQ(show.SlideshowFields().currentIndex, 0);
  EXPECT_TRUE(show.SlideshowFields().pictures.empty());
}

TEST_F(SlideshowTest, TimersRunThroughTheMessageLoop) {
  PictureSlideshow show;
  MakeShow(show, {RedPicture()});
  show.Start(1000, 1);
  // The real timers, not hand calls, must advance at least two fade steps within the 10000 given
  // to PumpUntil.
  EXPECT_TRUE(PumpUntil([&] { return show.SlideshowFields().fadeStep >= 2; }, 10000));
  show.Stop();
  EXPECT_EQ(show.SlideshowFields().fadeTimer, 0u);
}

TEST_F(SlideshowTest, SinglePicturePlacements) {
  PictureSlideshow stretched, tiled;
  // Two controls on one window get indices 1 and 2.
  ASSERT_EQ(stretched.Create(window, {.left = 0, .top = 0, .width = 185, .height = 53,
                                      .picture = SolidPng(10, 10, 0xFF00FF00), .placement = 3}),
            1);
  ASSERT_EQ(tiled.Create(window, {.left = 0, .top = 100, .width = 185, .height = 53,
                                  .picture = SolidPng(10, 10, 0xFF00FF00), .placement = 4}),
            2);
  // The stretched 10 x 10 picture fills the 185 x 53 control up to its last pixel, (184, 52).
  EXPECT_EQ(Pixel(1, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(Pixel(1, 184, 52), 0xFF00FF00u);
  // The tiled control reads transparent at (5, 5), yet a snapshot taken from paint still returns
  // data.
  EXPECT_EQ(AlphaOf(Pixel(2, 5, 5)), 0);
  EXPECT_EQ(tiled.Snapshot({.fromPaint = 1}).empty(), false);
}

TEST_F(SlideshowTest, RotationTurnsThePictureAboutItsCentreAndANewPictureIsUnturned) {
  // Left half red and right half blue, so the direction of a turn shows in which half ends up
  // where.
  ArgbBitmap halves(100, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) halves.SetPixel(x, y, x < 50 ? 0xFFFF0000 : 0xFF0000FF);
  PictureSlideshow show;
  ASSERT_EQ(show.Create(window, {.left = 10, .top = 10, .width = 100, .height = 50,
                                 .picture = halves.Png()}),
            1);
  EXPECT_TRUE(IsReddish(Pixel(1, 10, 25)));
  EXPECT_FLOAT_EQ(show.Rotation(90), 90.0f);
  // Clockwise: the left (red) half now points up, the corners that left the area are gone.
  EXPECT_TRUE(IsReddish(Pixel(1, 50, 5)));
  EXPECT_TRUE(IsBluish(Pixel(1, 50, 45)));
  // Turned 90 degrees about its centre (50, 25), the 100 x 50 picture spans x from 25 to 75, which
  // leaves (10, 25) empty.
  EXPECT_EQ(AlphaOf(Pixel(1, 10, 25)), 0);

  // A newly loaded picture is drawn unturned, while the stored rotation of 90 is kept.
  show.Picture({.bytes = halves.Png(), .show = 1});
  EXPECT_TRUE(IsReddish(Pixel(1, 10, 25)));
  EXPECT_FLOAT_EQ(show.Rotation(), 90.0f);
}

TEST_F(SlideshowTest, CurrentIndexTakesOnlyAnIndexOfTheList) {
  PictureSlideshow show;
  MakeShow(show, {RedPicture(), GreenPicture(), BluePicture()});
  // Only 1 to 3 are accepted. 5, 0 and -1 leave the index unchanged, and the call returns it: 0
  // before any valid set, 2 after.
  EXPECT_EQ(show.CurrentIndex(5), 0);
  EXPECT_EQ(show.CurrentIndex(2), 2);
  EXPECT_EQ(show.CurrentIndex(0), 2);
  EXPECT_EQ(show.CurrentIndex(-1), 2);
}

// Shared record of the points NoteMove receives. The test clears it before use.
std::vector<std::pair<int, int>>& Moves() {
  static std::vector<std::pair<int, int>> moves;
  return moves;
}
LRESULT CALLBACK NoteMove(HWND, INT_PTR index, int x, int y) {
  // The handler must be called with the slideshow's control index, 1.
  EXPECT_EQ(index, 1);
  Moves().emplace_back(x, y);
  return 0;
}

TEST_F(SlideshowTest, MouseMovesReachTheHandlerWithASignedY) {
  PictureSlideshow show;
  MakeShow(show, {});
  Moves().clear();
  // Before a handler is set, the move reaches nothing.
  SendToControl(1, window, WM_MOUSEMOVE, 0, MAKELPARAM(52, 18));
  EXPECT_TRUE(Moves().empty());
  show.SetMouseMoveHandler(&NoteMove);
  SendToControl(1, window, WM_MOUSEMOVE, 0, MAKELPARAM(52, 18));
  // MAKELPARAM(52, 65535) puts 0xFFFF in the high word, which must come back as a signed -1 and
  // not 65535.
  SendToControl(1, window, WM_MOUSEMOVE, 0, MAKELPARAM(52, 65535));
  EXPECT_EQ(Moves(), (std::vector<std::pair<int, int>>{{52, 18}, {52, -1}}));
}

TEST_F(SlideshowTest, DestroyStopsAndClearsButKeepsRotationAndHandler) {
  PictureSlideshow show;
  MakeShow(show, {RedPicture()});
  show.SetMouseMoveHandler(&NoteMove);
  show.Rotation(30);
  show.Start(1000, 1);
  show.Destroy();
  EXPECT_EQ(show.ControlIndex(), 0);
  EXPECT_EQ(show.IsPlaying(), 0);
  EXPECT_EQ(show.SlideshowFields().switchTimer, 0u);
  EXPECT_EQ(show.SlideshowFields().fadeTimer, 0u);
  EXPECT_TRUE(show.SlideshowFields().pictures.empty());
  EXPECT_EQ(show.BackgroundDc(), nullptr);
  // Rotation and the mouse handler are left in the object after Destroy, unlike timers, list and
  // DC.
  EXPECT_FLOAT_EQ(show.Rotation(), 30.0f);
  EXPECT_EQ(show.SlideshowFields().mouseMoveHandler, &NoteMove);
}

}  // namespace
}  // namespace tovik::test
