// Method stubs of the controls whose own tests do not call them: routine and window handles,
// negative results and the getter forms, word for word through the stub.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "tests/ui/controls/picture_control_fixture.h"
#include "ui/controls/color_picker.h"
#include "ui/controls/label.h"
#include "ui/controls/link_label.h"
#include "ui/controls/picture_slideshow.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/shape_box.h"

namespace tovik::test {
namespace {

// These handlers are only stored and compared by address.
LRESULT CALLBACK OnProgress(HWND, INT_PTR, int) { return 0; }
LRESULT CALLBACK OnLinkClick(HWND, INT_PTR) { return 1; }
LRESULT CALLBACK OnSlideshowMove(HWND, INT_PTR, int, int) { return 0; }

// Turns a pointer or an integer into one stub argument word. Integers go through static_cast, so
// -7 sign-extends to a full negative INT_PTR.
template <typename T>
INT_PTR Word(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<INT_PTR>(value);
  } else {
    return static_cast<INT_PTR>(value);
  }
}

template <typename Slot>
std::int32_t SlotOf(Slot slot) {
  return static_cast<std::int32_t>(slot);
}

// Calls the stub through a CALLBACK function pointer taking as many INT_PTR words as given. Only
// 0, 1, 2 and 4 words have a form; any other count fails the test and answers 0.
INT_PTR CallStub(void* stub, const std::vector<INT_PTR>& w) {
  switch (w.size()) {
    case 0: return reinterpret_cast<INT_PTR(CALLBACK*)()>(stub)();
    case 1: return reinterpret_cast<INT_PTR(CALLBACK*)(INT_PTR)>(stub)(w[0]);
    case 2: return reinterpret_cast<INT_PTR(CALLBACK*)(INT_PTR, INT_PTR)>(stub)(w[0], w[1]);
    case 4:
      return reinterpret_cast<INT_PTR(CALLBACK*)(INT_PTR, INT_PTR, INT_PTR, INT_PTR)>(stub)(
          w[0], w[1], w[2], w[3]);
    default: ADD_FAILURE() << "no call form for " << w.size() << " words"; return 0;
  }
}

class MethodStubTest : public PictureControlTest {};

TEST_F(MethodStubTest, StubsPassHandlesAndSignedWordsToTheOperation) {
  ProgressBar bar;
  LinkLabel link;
  PictureSlideshow show;
  Label label;
  ShapeBox shape;
  ColorPicker picker;
  // Indexes 1 to 6 follow creation order. The progress value starts at 5, and the picker keeps
  // 300, 200 as its popup position.
  ASSERT_EQ(bar.Create(window, {.value = 5}), 1);
  ASSERT_EQ(link.Create(window, {.top = 20, .caption = "链接"}), 2);
  ASSERT_EQ(show.Create(window, {.top = 40, .width = 30, .height = 20}), 3);
  ASSERT_EQ(label.Create(window, {.top = 70, .caption = "文字", .horizontalAlign = 2}), 4);
  ASSERT_EQ(shape.Create(window, {.top = 100}), 5);
  ASSERT_EQ(picker.Create(window, {.top = 130, .popupPosition = PairRecord{300, 200}}), 6);
  // A 100 x 60 popup window for the picker to move.
  TestWindow popup(DefWindowProcA, WS_POPUP, 100, 60);
  auto popupAt = [&](int x, int y) {
    RECT own{};
    GetWindowRect(popup.handle(), &own);
    return own.left == x && own.top == y;
  };

  // Each case gives the control, the method slot, the words passed, the answer the stub must give,
  // and a check that the operation took effect. A maximum of -7 also pulls the value of 5 down to
  // -7. The picker case passes the popup handle, WM_SHOWWINDOW, 1 and 0, and the popup must end at
  // 300, 200.
  const struct {
    const char* what;
    ControlBase* control;
    std::int32_t slot;
    std::vector<INT_PTR> words;
    INT_PTR result;
    std::function<bool()> took;
  } cases[] = {
      {"progress change handler", &bar, SlotOf(ProgressBarSlot::SetChangeHandler),
       {Word(&OnProgress)}, 0, [&] { return bar.BarFields().changeHandler == &OnProgress; }},
      {"progress negative maximum", &bar, SlotOf(ProgressBarSlot::SetMaximum),
       {-7}, -7, [&] { return bar.Maximum() == -7 && bar.Value() == -7; }},
      {"link click handler", &link, SlotOf(LinkLabelSlot::SetLinkClickHandler),
       {Word(&OnLinkClick)}, 0, [&] { return link.LinkFields().clickHandler == &OnLinkClick; }},
      {"link clicks off", &link, SlotOf(LinkLabelSlot::SetClickEnabled), {0},
       0, [&] { return link.LinkFields().clicksDisabled == 1; }},
      {"slideshow mouse handler", &show,
       SlotOf(PictureSlideshowSlot::SetMouseMoveHandler),
       {Word(&OnSlideshowMove)}, 0,
       [&] { return show.SlideshowFields().mouseMoveHandler == &OnSlideshowMove; }},
      {"label alignment read", &label, SlotOf(LabelSlot::HorizontalAlign), {0, 0},
       2, [&] { return label.HorizontalAlign() == 2; }},
      {"label alignment written", &label, SlotOf(LabelSlot::VerticalAlign), {2, 1},
       2, [&] { return label.VerticalAlign() == 2; }},
      {"shape line colour", &shape, SlotOf(ShapeBoxSlot::SetLineColor), {0x123456, 77}, 0,
       [&] {
         // Colour and alpha arrive as two separate words.
         const ShapeBoxFields& f = shape.ShapeFields();
         return f.lineColor == 0x123456 && f.lineAlpha == 77;
       }},
      {"picker places its popup", &picker, SlotOf(ColorPickerSlot::PlacePopup),
       {Word(popup.handle()), WM_SHOWWINDOW, 1, 0}, 0, [&] { return popupAt(300, 200); }},
  };
  // MethodCallback is asked for the slot with the word count the case passes. A null stub stops
  // the test, since there is nothing to call.
  for (const auto& c : cases) {
    void* stub = c.control->MethodCallback(c.slot, static_cast<std::int32_t>(c.words.size()));
    ASSERT_NE(stub, nullptr) << c.what;
    EXPECT_EQ(CallStub(stub, c.words), c.result) << c.what;
    EXPECT_TRUE(c.took()) << c.what;
  }
}

}  // namespace
}  // namespace tovik::test
