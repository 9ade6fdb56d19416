// Every class of the value controls, and the button bar, in picture mode and over many
// create-and-destroy cycles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "tests/graphics/graphics_test_support.h"
#include "tests/support/leak_cycles.h"
#include "tests/ui/controls/value_test_support.h"
#include "tests/ui/window/process_holdings.h"
#include "ui/controls/button_bar.h"
#include "ui/controls/check_box.h"
#include "ui/controls/color_picker.h"
#include "ui/controls/label.h"
#include "ui/controls/slider.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

// A plain base, so tests can reach the counter by dynamic_cast from a ControlBase pointer,
// whatever Watched instantiation it holds.
struct ScreenCount {
  int updates = 0;
};

// A class whose every trip to the screen is counted.
template <typename Base>
class Watched : public Base, public ScreenCount {
 public:
  // As an override of the virtual, it also counts calls made from inside the control's own drawing
  // code.
  void UpdateOnScreen() override {
    ++updates;
    Base::UpdateOnScreen();
  }
};

// Items refer to these images from 1, so imageIndex 2 in MakeBar is the green 0xFF00C000 that the
// ButtonBar case expects.
ImageList BarImages() {
  ImageList list;
  list.AddImage(SolidPng(20, 16, 0xFFC00000));
  list.AddImage(SolidPng(20, 16, 0xFF00C000));
  return list;
}

struct ClassCase {
  const char* name;
  // Makes the control at (10, 10) on the host; the object stays the caller's.
  std::function<std::unique_ptr<ControlBase>(HWND)> make;
  POINT probe;           // a point of the control
  // Zero means no fixed colour; the snapshot is then compared channel by channel with the live
  // buffer instead.
  std::uint32_t colour;  // what the picture shows there
};

// backColor is in 0xBBGGRR order, so 0xFF0000 with full alpha shows as 0xFF0000FF in the
// 0xAARRGGBB picture at probe (5, 5); likewise the picker's 0x0000FF shows as 0xFFFF0000.
std::unique_ptr<ControlBase> MakeLabel(HWND host) {
  auto label = std::make_unique<Watched<Label>>();
  label->Create(host, {.left = 10, .top = 10, .width = 60, .height = 30, .caption = "字",
                       .backColor = 0xFF0000, .backAlpha = 255});
  return label;
}
std::unique_ptr<ControlBase> MakePicker(HWND host) {
  auto picker = std::make_unique<Watched<ColorPicker>>();
  picker->Create(host, {.left = 10, .top = 10, .color = 0x0000FF, .backAlpha = 255});
  return picker;
}
std::unique_ptr<ControlBase> MakeSlider(HWND host) {
  auto slider = std::make_unique<Watched<Slider>>();
  slider->Create(host, {.left = 25, .top = 10, .framed = 1});
  return slider;
}
// checked = 1 selects the checked picture, so probe (5, 10) must read 0xFF0000C0, not the
// unchecked 0xFFC00000.
std::unique_ptr<ControlBase> MakeImageBox(HWND host) {
  auto box = std::make_unique<Watched<CheckBox>>();
  box->Create(host, {.left = 10, .top = 10, .width = 40, .height = 20, .checked = 1});
  box->SetStateImages({.checkedNormal = SolidPng(20, 20, 0xFF0000C0),
                       .uncheckedNormal = SolidPng(20, 20, 0xFFC00000)});
  return box;
}
std::unique_ptr<ControlBase> MakeMarkBox(HWND host) {
  auto box = std::make_unique<Watched<CheckBox>>();
  box->Create(host, {.left = 10, .top = 10, .caption = "选项", .checked = 1});
  return box;
}
std::unique_ptr<ControlBase> MakeDrawnBox(HWND host) {
  auto box = std::make_unique<Watched<CheckBox>>();
  box->Create(host, {.left = 10, .top = 10, .caption = "选项", .checked = 1, .markStyle = 0});
  return box;
}
std::unique_ptr<ControlBase> MakePictureToggle(HWND host) {
  auto box = std::make_unique<Watched<CheckBox>>();
  box->CreatePictureToggle(host, {.left = 10, .top = 10, .caption = "图",
                                  .picture = SolidPng(12, 12, 0xFF00C000), .checked = 1});
  return box;
}
std::unique_ptr<ControlBase> MakeToggle(HWND host) {
  auto box = std::make_unique<Watched<CheckBox>>();
  box->CreateToggleButton(host, {.left = 10, .top = 10, .normalImage = SolidPng(80, 25, 0xFF00C0C0),
                                 .tipText = "提示"});
  return box;
}
std::unique_ptr<ControlBase> MakeSwitch(HWND host) {
  auto box = std::make_unique<Watched<CheckBox>>();
  box->CreateSwitch(host, {.left = 10, .top = 10});
  return box;
}
// Two 20-pixel items with spacing 4 fill the 44-pixel width as 20 + 4 + 20, so the second item
// spans x 24 to 43 and probe x 34 falls in it.
std::unique_ptr<ControlBase> MakeBar(HWND host) {
  auto bar = std::make_unique<Watched<ButtonBar>>();
  bar->Create(host, BarImages(), {.left = 10, .top = 10, .width = 44, .height = 16, .spacing = 4});
  bar->InsertItem({.imageIndex = 1});
  bar->InsertItem({.imageIndex = 2});
  return bar;
}

// Probes are in the control's own coordinates, used for both its buffer and its snapshot.
const ClassCase kCases[] = {
    {"Label", &MakeLabel, {5, 5}, 0xFF0000FF},
    {"ColorPicker", &MakePicker, {20, 10}, 0xFFFF0000},
    {"Slider", &MakeSlider, {9, 8}, 0},  // the thumb: checked for white below
    {"ImageCheckBox", &MakeImageBox, {5, 10}, 0xFF0000C0},
    {"BoxMarkCheckBox", &MakeMarkBox, {0, 0}, 0},
    {"DrawnMarkCheckBox", &MakeDrawnBox, {8, 12}, 0},
    {"PictureToggle", &MakePictureToggle, {40, 12}, 0},
    {"ToggleButton", &MakeToggle, {40, 12}, 0xFF00C0C0},
    {"Switch", &MakeSwitch, {0, 0}, 0},
    {"ButtonBar", &MakeBar, {34, 8}, 0xFF00C000},  // the second item, 4 pixels after the first
};

class ValueControlClasses : public ValueControlTest,
                            public ::testing::WithParamInterface<ClassCase> {};

TEST_P(ValueControlClasses, APictureIsStoredAsPngAndTheScreenAndBufferStayAsTheyWere) {
  std::unique_ptr<ControlBase> control = GetParam().make(window);
  ASSERT_EQ(control->ControlIndex(), 1);
  control->Refresh();
  HDC buffer = RecordOf(1).bufferDc;
  ASSERT_NE(buffer, nullptr);
  DibView view(buffer);
  const std::uint32_t before = view.At(GetParam().probe.x, GetParam().probe.y);
  // Every maker builds a Watched type, so ScreenCount is always a base and the cast finds it.
  auto* count = dynamic_cast<ScreenCount*>(control.get());
  // Zeroed after the first Refresh, so only updates caused by Snapshot would count.
  count->updates = 0;

  const Bytes png = control->Snapshot({.fromPaint = 1});
  ASSERT_GE(png.size(), 8u);
  // The first four bytes of the PNG signature, within the eight checked above.
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
  Picture picture(png);
  EXPECT_EQ(picture.size.cx, control->Width(std::nullopt));
  EXPECT_EQ(picture.size.cy, control->Height(std::nullopt));
  const std::uint32_t shown = picture.At(GetParam().probe.x, GetParam().probe.y);
  if (GetParam().colour != 0) {
    EXPECT_EQ(shown, GetParam().colour);
  } else {
    // The control's own look; translucent pixels round differently in a bitmap than in the
    // premultiplied buffer.
    for (int shift : {0, 8, 16, 24}) {
      // One 8-bit channel per pass; for example, shown 0x80FF8040 against before 0x80FE8042
      // differs by 1 and 2 in two channels, within the tolerance of 4.
      const int a = static_cast<int>((shown >> shift) & 0xFF), b = static_cast<int>((before >> shift) & 0xFF);
      EXPECT_LE(std::abs(a - b), 4) << std::hex << shown << " " << before;
    }
  }
  EXPECT_EQ(count->updates, 0);
  EXPECT_EQ(RecordOf(1).bufferDc, buffer);
  EXPECT_EQ(view.At(GetParam().probe.x, GetParam().probe.y), before);
  EXPECT_EQ(control->SnapshotData(), Bytes{0x00});

  // The next redraw paints the buffer and shows it again.
  control->Refresh();
  // Shows that the override and the counter are live, so the zero above means Snapshot kept off
  // the screen.
  EXPECT_GE(count->updates, 1);
}

TEST_P(ValueControlClasses, CreateAndDestroyCyclesGiveEverythingBack) {
  auto cycle = [&] {
    std::unique_ptr<ControlBase> control = GetParam().make(window);
    // A failed ASSERT here returns from the lambda only; the ASSERT_NO_FATAL_FAILURE around each
    // call is what stops the test.
    ASSERT_EQ(control->ControlIndex(), 1);
    control->Refresh();
    SendToControl(1, window, WM_MOUSEHOVER);
    SendToControl(1, window, WM_MOUSELEAVE);
    control->FinishFades();
    control->Snapshot({.fromPaint = 1});
    control->Destroy();
  };
  // Warm-up cycles run before the first measure, so one-time allocations are not read as growth.
  for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(cycle());  // caches settle
  const Holdings before = Measure();
  for (int i = 0; i < kLeakCycles; ++i) ASSERT_NO_FATAL_FAILURE(cycle());
  const Holdings after = Measure();
  std::printf("%s: gdi %u -> %u, user %u -> %u, committed %zu -> %zu, allocations %d -> %d, heap blocks %ld -> %ld\n",
              GetParam().name, before.gdiObjects, after.gdiObjects, before.userObjects,
              after.userObjects, static_cast<size_t>(before.committed),
              static_cast<size_t>(after.committed), before.allocations, after.allocations, before.heapBlocks, after.heapBlocks);
  // Handle, allocation and heap block counts may not grow at all, while committed memory may grow
  // by under 256 KiB: 10 MiB before allows anything below 10.25 MiB after.
  EXPECT_LE(after.gdiObjects, before.gdiObjects);
  EXPECT_LE(after.userObjects, before.userObjects);
  EXPECT_LE(after.allocations, before.allocations);
  EXPECT_LE(after.heapBlocks, before.heapBlocks);
  EXPECT_LT(after.committed, before.committed + 256 * 1024);
}

// The name generator labels each instance after its case, so a failure reads
// Table/ValueControlClasses.<test>/Slider rather than a number.
INSTANTIATE_TEST_SUITE_P(Table, ValueControlClasses, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovik::test
