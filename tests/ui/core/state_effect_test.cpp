/*
 * Tests how hosts and controls store custom-draw registrations, draw parameters and state effects
 * in their registry records, using ElementTest's fake host and controls. Messages sent to controls
 * are collected in Log(). Spreading a custom draw to children shows up as one CustomDraw log line
 * per control, and the tests count those lines. A state effect in mode 0 sets the host's skin
 * painter; mode 1 builds one glow image per state. The last test checks a glow image's size and
 * transparent centre directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/gdiplus_session.h"
#include "graphics/image_holder.h"
#include "tests/ui/core/element_fixture.h"
#include "ui/core/glow_image.h"
#include "ui/core/window_queries.h"

namespace tovik {
namespace {

using test::ElementTest;
using test::FakeControl;
using test::Log;

// Two distinct empty functions whose addresses serve only to tell routines apart.
void DrawA() {}
void DrawB() {}

// Builds the exact log line a control gets when told of a custom draw: "control ", the index, a
// space, then the message number.
std::string CustomDrawSent(int index) {
  return "control " + std::to_string(index) + " " +
         std::to_string(ToMessage(ControlMessage::CustomDraw));
}

// Counts exact matches only, so two sends to one control show up as 2.
int CountOf(const std::string& entry) {
  int n = 0;
  for (const std::string& line : Log()) n += line == entry;
  return n;
}

TEST_F(ElementTest, WindowCustomDrawWithChildrenReachesEveryControl) {
  AddControl();
  AddControl(1);
  AddControl(2);
  // The timing 5 is stored as 1, and the last argument is the children flag. CustomDraw(0) reads
  // back the routine's address and CustomDraw(1) the timing.
  host.SetCustomDraw(&DrawA, 5, 0, 1);
  EXPECT_EQ(Record().customDraw, &DrawA);
  EXPECT_EQ(Record().customDrawTiming, 1);  // a truth value
  EXPECT_EQ(host.CustomDraw(0), reinterpret_cast<INT_PTR>(&DrawA));
  EXPECT_EQ(host.CustomDraw(1), 1);
  // With the window as the origin, all three controls are told, whatever their nesting.
  for (int index : {1, 2, 3}) EXPECT_EQ(CountOf(CustomDrawSent(index)), 1) << index;

  Log().clear();
  host.SetCustomDraw(&DrawB, 0);  // no children flag: only the window's registration
  EXPECT_EQ(Record().customDraw, &DrawB);
  EXPECT_EQ(Record().customDrawTiming, 0);
  EXPECT_TRUE(Log().empty());
}

TEST_F(ElementTest, ControlCustomDrawWithChildrenReachesOnlyDirectChildren) {
  FakeControl& parent = AddControl();  // 1
  AddControl(1);                       // 2: child
  AddControl(2);                       // 3: grandchild
  AddControl(1);                       // 4: child
  AddControl();                        // 5: sibling
  // The tree here: control 1 has children 2 and 4, and control 2 has child 3. These lists decide
  // which controls are told.
  for (int child : {2, 4}) RecordOf(1).children.Append(child);
  RecordOf(2).children.Append(3);
  parent.SetCustomDraw(&DrawA, 1, 0, 1);
  EXPECT_EQ(RecordOf(1).customDraw, &DrawA);
  EXPECT_EQ(RecordOf(1).customDrawTiming, 1);
  EXPECT_EQ(Record().customDraw, nullptr);
  EXPECT_EQ(CountOf(CustomDrawSent(2)), 1);
  EXPECT_EQ(CountOf(CustomDrawSent(4)), 1);
  // The spread goes one level down: grandchild 3 and sibling 5 get nothing.
  EXPECT_EQ(CountOf(CustomDrawSent(3)), 0);
  EXPECT_EQ(CountOf(CustomDrawSent(5)), 0);
}

TEST_F(ElementTest, DrawParametersNeedARoutineWithTimingOne) {
  FakeControl& control = AddControl();
  // Parameters are refused unless a routine is registered with timing 1, so this call and the next
  // leave the record empty.
  control.SetDrawParameters(1, 2, 3, 4, "a|b");  // no routine
  EXPECT_EQ(RecordOf(1).drawParameters.values[0], 0);
  control.SetCustomDraw(&DrawA, 0);
  control.SetDrawParameters(1, 2, 3, 4, "a|b");  // timing 0
  EXPECT_EQ(RecordOf(1).drawParameters.names, "");

  control.SetCustomDraw(&DrawA, 1);
  control.SetDrawParameters(7, 8, 9, 10, "state|x");
  EXPECT_EQ(RecordOf(1).drawParameters.values, (std::array<std::int32_t, 4>{7, 8, 9, 10}));
  EXPECT_EQ(RecordOf(1).drawParameters.names, "state|x");
  EXPECT_EQ(Record().drawParameters.names, "");

  host.SetCustomDraw(&DrawB, 1);
  // Values not given default to zero, so 5 becomes {5, 0, 0, 0}.
  host.SetDrawParameters(5);
  EXPECT_EQ(Record().drawParameters.values, (std::array<std::int32_t, 4>{5, 0, 0, 0}));
}

TEST_F(ElementTest, StateEffectOfAnUnregisteredHostDoesNothing) {
  test::FakeHost loose;
  // A host with no registry record answers 0 and stores nothing.
  EXPECT_EQ(loose.StateEffect({.size = 4, .normalColor = 0xFF0000}), 0);
}

TEST_F(ElementTest, OutlineEffectOfAWindowSetsItsPainter) {
  const int before = host.otherMessages;
  // Mode 0 with size 3 stores the normal and hover colors in slots 0 and 1. It gives the skin a
  // border width of 3 and the host layout mode 1.
  ASSERT_EQ(host.StateEffect({.size = 3, .mode = 0, .normalColor = 0x7F112233,
                              .hoverColor = 0x7F445566, .dashStyle = 1, .redraw = 0}),
            1);
  const StateEffectBlock& block = Record().stateEffect;
  EXPECT_EQ(block.colors[0], 0x7F112233u);
  EXPECT_EQ(block.colors[1], 0x7F445566u);
  EXPECT_EQ(block.dashStyle, 1);
  EXPECT_EQ(HasStateEffect(registryIndex, 0), 1);
  EXPECT_EQ(host.Fields().layoutMode, 1);
  EXPECT_EQ(host.Fields().skin.IsSet(), 1);
  EXPECT_EQ(host.Fields().skin.ColorMode(), 1);
  EXPECT_EQ(host.Fields().skin.BorderWidth(), 3);
  EXPECT_EQ(host.otherMessages, before);  // no redraw asked

  // Only pressedColor is given, so only slot 2 changes. redraw defaults to on, which adds exactly
  // one message to the host.
  host.StateEffect({.pressedColor = 0x7F000001});  // redraw by default
  EXPECT_EQ(host.otherMessages, before + 1);
  EXPECT_EQ(block.colors[0], 0x7F112233u);  // what was not given stays
  EXPECT_EQ(block.colors[2], 0x7F000001u);
}

TEST_F(ElementTest, GlowEffectReplacesOnlyTheGivenStatesImages) {
  ASSERT_TRUE(EnsureGdiplus());
  FakeControl& control = AddControl();
  // Mode 1 with size 6 builds one image for each of the four states and a frame margin of 7 on
  // each side checked. It touches only the control's block.
  control.StateEffect({.size = 6, .mode = 1, .normalColor = static_cast<std::int32_t>(0xFF00FF00),
                       .hoverColor = static_cast<std::int32_t>(0xFF0000FF),
                       .pressedColor = static_cast<std::int32_t>(0xFFFF0000),
                       .disabledColor = static_cast<std::int32_t>(0x80808080), .redraw = 0});
  const StateEffectBlock& block = RecordOf(1).stateEffect;
  // A copy taken before the second call, used to tell which images were rebuilt.
  const auto images = block.images;
  for (const Bytes& image : images) EXPECT_FALSE(image.empty());
  EXPECT_EQ(block.frameMargin.left, 7);
  EXPECT_EQ(block.frameMargin.bottom, 7);
  EXPECT_EQ(HasStateEffect(registryIndex, 1), 1);
  EXPECT_EQ(Record().stateEffect.size, 0);  // the window's block is untouched

  // Only normalColor is given, so only image 0 is rebuilt; images 1 to 3 stay equal.
  control.StateEffect({.normalColor = static_cast<std::int32_t>(0xFFFFFF00), .redraw = 0});
  EXPECT_NE(block.images[0], images[0]);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(block.images[i], images[i]) << i;
}

TEST_F(ElementTest, StateEffectOfSizeZeroIsStoredButNotActive) {
  FakeControl& control = AddControl();
  // Size 0 still stores the colors, but HasStateEffect reports no active effect.
  control.StateEffect({.size = 0, .mode = 0, .normalColor = 0x00FF00, .redraw = 0});
  EXPECT_EQ(RecordOf(1).stateEffect.colors[0], 0x00FF00u);
  EXPECT_EQ(HasStateEffect(registryIndex, 1), 0);
}

// For each size, the image is decoded and its side must be 2*size+8, for example 28 for size 10.
// The 8 by 8 square around the middle must be fully transparent. Size 0 must light no pixel at
// all.
TEST(GlowImage, SquareOfTwiceTheSizePlusEightWithATransparentCentre) {
  ASSERT_TRUE(EnsureGdiplus());
  for (int size : {0, 4, 10}) {
    ImageHolder holder;
    ASSERT_EQ(holder.LoadBytes(MakeGlowImage(0xFF3366CC, size)), Gdiplus::Ok) << size;
    UINT width = 0, height = 0;
    gdip::GdipGetImageWidth(holder.Image(), &width);
    gdip::GdipGetImageHeight(holder.Image(), &height);
    const int side = 2 * size + 8;
    EXPECT_EQ(static_cast<int>(width), side);
    EXPECT_EQ(static_cast<int>(height), side);
    auto* bitmap = static_cast<GpBitmap*>(holder.Image());
    int lit = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        ARGB pixel = 0;
        gdip::GdipBitmapGetPixel(bitmap, x, y, &pixel);
        // For size 4 the side is 16, so the centre covers x and y from 4 through 11.
        const bool centre = x >= side / 2 - 4 && x < side / 2 + 4 && y >= side / 2 - 4 &&
                            y < side / 2 + 4;
        if (centre) {
          ASSERT_EQ(pixel >> 24, 0u) << size << ": " << x << "," << y;
        }
        lit += (pixel >> 24) != 0;
      }
    }
    if (size > 0) {
      // More lit pixels than one side's length shows the glow is more than a single line.
      EXPECT_GT(lit, side) << size;
    } else {
      EXPECT_EQ(lit, 0);
    }
  }
}

}  // namespace
}  // namespace tovik
