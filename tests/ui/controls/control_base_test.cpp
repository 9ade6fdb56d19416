/*
 * Tests of the shared control base: creation and record reuse, child placement in host
 * coordinates, draw order, visibility inherited from the parent, geometry moves, the private
 * request numbers, spreading a custom draw routine, and z-order codes. Each test builds
 * TestControl objects on the fixture's host window. Create returns the control index, and
 * RecordOf, DrawOrder and Record read the host's per-control records and shared lists directly.
 * Indices are handed out in creation order, so every index a test asserts follows from the order
 * of its Create calls.
 */
#include "ui/controls/control_base.h"

#include <memory>

#include <gtest/gtest.h>

#include "tests/ui/controls/test_control.h"
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

using ControlBaseTest = ControlTest;

// A close handler that logs the index it was called with and answers 1. It is also cast to a
// Routine so a record can hold a non-null custom draw pointer.
LRESULT CALLBACK NoteDestroyed(HWND, INT_PTR index) {
  EventLog().push_back("destroyed " + std::to_string(index));
  return 1;
}

// Defaults asserted after creation: left 0, width 100, height 60, back colour -1, visible 1, name
// "0", and the type number as text for the class name.
TEST_F(ControlBaseTest, CreationGivesIndicesDefaultsAndReusesTheLowestReleasedRecord) {
  TestControl a, b, c;
  EXPECT_EQ(a.Create(window, {.type = 16}), 1);
  EXPECT_EQ(b.Create(window, {.left = 5, .top = 6, .type = 1}), 2);
  EXPECT_EQ(c.Create(window), 3);
  // The new left of 77 is ignored, since Left below still reads 0.
  EXPECT_EQ(a.Create(window, {.left = 77}), 1);  // already a control: unchanged
  EXPECT_EQ(a.Left(std::nullopt), 0);
  EXPECT_EQ(a.Width(std::nullopt), 100);
  EXPECT_EQ(a.Height(std::nullopt), 60);
  EXPECT_EQ(a.BackColor(), -1);
  EXPECT_EQ(a.Visible(std::nullopt), 1);
  EXPECT_EQ(a.Name(), "0");
  EXPECT_EQ(a.ControlFields().className, "16");
  EXPECT_EQ(b.ControlFields().className, "1");
  // Each of the four stub lists on the host record holds one entry per created control, three
  // here.
  for (Array<CallbackThunk>* list : {&Record().redrawThunks, &Record().messageThunks,
                                     &Record().hookThunks, &Record().eventHandlerThunks}) {
    EXPECT_EQ(list->Count(), 3);
  }

  // Control 2 is destroyed and its record reused: nothing of it survives, and the stub of
  // index 2 reaches the new object.
  b.SetCloseHandler(&NoteDestroyed);
  // Leave a font name and a custom draw pointer in record 2, so the reuse below can show they were
  // cleared.
  RecordOf(2).font.name = "old";
  RecordOf(2).customDraw = reinterpret_cast<Routine>(&NoteDestroyed);
  // Teardown calls the close handler with index 2, marks the record released, gives its slot type
  // -1 and takes it out of the draw order.
  b.Destroy();
  EXPECT_EQ(EventLog(), std::vector<std::string>{"destroyed 2"});
  EXPECT_EQ(b.ControlIndex(), 0);
  EXPECT_EQ(b.BackColor(), 0);  // reset fields read 0, not -1
  EXPECT_EQ(RecordOf(2).released, 1);
  EXPECT_EQ(ControlTypeAt(window, 2), -1);
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 3}));
  b.Destroy();  // a second teardown does nothing
  TestControl d;
  // The lowest released record, 2, is handed out before a new record 4 would be.
  EXPECT_EQ(d.Create(window, {.visible = 0, .type = 7}), 2);
  EXPECT_EQ(ControlTypeAt(window, 2), 7);
  EXPECT_TRUE(RecordOf(2).font.IsEmpty());
  EXPECT_EQ(RecordOf(2).customDraw, nullptr);
  // Creating with visible 0 counts as hidden by the user.
  EXPECT_EQ(RecordOf(2).hiddenByUser, 1);
  d.heard.clear();
  // The visibility request answers 0 and reaches d's own handler exactly once, so the reused stub
  // of index 2 routes to the new object.
  EXPECT_EQ(SendToControl(2, window, ToMessage(ControlMessage::GetVisibleFlag)), 0);
  EXPECT_EQ(d.heard.size(), 1u);
  // c keeps index 3: reusing slot 2 does not renumber later controls.
  EXPECT_EQ(c.ControlIndex(), 3);
}

// Rectangles in the record are host coordinates. A child at 10,5 inside a parent at 40,60 gives
// 50,65, and a size of 30 by 20 gives right 80 and bottom 85. Left and Top still read back
// relative to the parent.
TEST_F(ControlBaseTest, ChildrenArePlacedInHostCoordinatesAndDrawnAfterTheirParent) {
  TestControl a, b, child, grandchild, second;
  ASSERT_EQ(a.Create(window, {.left = 40, .top = 60, .width = 200, .height = 150}), 1);
  ASSERT_EQ(b.Create(window), 2);
  ASSERT_EQ(child.Create(window, {.parentIndex = 1, .left = 10, .top = 5, .width = 30,
                                  .height = 20}), 3);
  const RECT expected = {50, 65, 80, 85};
  EXPECT_TRUE(EqualRect(&RecordOf(3).rect, &expected));
  EXPECT_EQ(child.Left(std::nullopt), 10);
  EXPECT_EQ(child.Top(std::nullopt), 5);
  // A child is drawn right after its parent, ahead of the later top-level control 2.
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 3, 2}));
  // A new child of the parent goes right after its last child, before that child's own
  // descendants.
  ASSERT_EQ(grandchild.Create(window, {.parentIndex = 3}), 4);
  ASSERT_EQ(second.Create(window, {.parentIndex = 1}), 5);
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 3, 5, 4, 2}));
  // ChildIndices lists only direct children, 3 and 5, and not the grandchild 4.
  Array<std::int32_t> children;
  a.ChildIndices(children);
  EXPECT_EQ(children.Count(), 2);
  // A parent index outside the list makes a top-level control.
  TestControl stray;
  ASSERT_EQ(stray.Create(window, {.parentIndex = 99}), 6);
  EXPECT_EQ(RecordOf(6).parentIndex, 0);
}

// Each record has two flags. shown is the state that results from the parent chain, and
// hiddenByUser marks a control that was hidden on its own.
TEST_F(ControlBaseTest, VisibilityFollowsTheParentButKeepsWhatTheUserHid) {
  TestControl parent, child, sibling;
  parent.Create(window, {.visible = 0});
  child.Create(window, {.parentIndex = 1});
  // A child created under a hidden parent starts unshown but carries no user mark, so showing the
  // parent shows it.
  EXPECT_EQ(RecordOf(2).shown, 0);
  EXPECT_EQ(child.Visible(std::nullopt), 0);
  EXPECT_EQ(RecordOf(2).hiddenByUser, 0);
  parent.Visible(1);
  EXPECT_EQ(RecordOf(2).shown, 1);
  EXPECT_EQ(child.Visible(std::nullopt), 1);

  sibling.Create(window, {.parentIndex = 1});
  // Hiding the child first sets its own mark. Hiding the parent afterwards also hides the sibling.
  child.Visible(0);
  parent.Visible(0);
  EXPECT_EQ(RecordOf(3).shown, 0);
  parent.Visible(1);
  EXPECT_EQ(RecordOf(2).shown, 0);  // hidden on its own: stays hidden
  EXPECT_EQ(RecordOf(3).shown, 1);
  // Showing a child under a hidden parent only clears its own mark.
  parent.Visible(0);
  // Visible(1) answers 0 here: it clears the mark, but the child stays unshown until the parent is
  // shown.
  EXPECT_EQ(child.Visible(1), 0);
  EXPECT_EQ(RecordOf(2).hiddenByUser, 0);
  EXPECT_EQ(RecordOf(2).shown, 0);
  parent.Visible(1);
  EXPECT_EQ(RecordOf(2).shown, 1);
}

// Moving the parent from 10,10 to 30,40 shifts every descendant by 20,30 in host coordinates. The
// child goes from 15,15 to 35,45, and the grandchild from 16,17 to 36,47.
TEST_F(ControlBaseTest, GeometryMovesTheSubtreeAndDisablingSetsTheVisualState) {
  TestControl parent, child, grandchild;
  parent.Create(window, {.left = 10, .top = 10, .width = 200, .height = 200});
  child.Create(window, {.parentIndex = 1, .left = 5, .top = 5, .width = 50, .height = 50});
  grandchild.Create(window, {.parentIndex = 2, .left = 1, .top = 2, .width = 10, .height = 10});
  grandchild.redraws.clear();
  parent.SetBounds({.left = 30, .top = 40});
  const RECT childRect = {35, 45, 85, 95}, grandRect = {36, 47, 46, 57};
  EXPECT_TRUE(EqualRect(&RecordOf(2).rect, &childRect));
  EXPECT_TRUE(EqualRect(&RecordOf(3).rect, &grandRect));
  EXPECT_TRUE(grandchild.redraws.empty());  // descendants are placed, not drawn
  EXPECT_EQ(grandchild.HostX(), 36);

  // Move with only a width: left, top and height stay; no redraw but the resize's buffer.
  child.redraws.clear();
  // Only the width is given. Left still reads 5, relative to the parent.
  child.Move({.width = 70});
  EXPECT_EQ(child.Left(std::nullopt), 5);
  EXPECT_EQ(child.Width(std::nullopt), 70);
  EXPECT_EQ(child.redraws, std::vector<int>{0});
  // The same width again sends nothing.
  child.heard.clear();
  child.Width(70);
  EXPECT_TRUE(child.heard.empty());

  // Disabled(1) sets both the disabled flag and the Disabled visual state. Disabled(0) returns the
  // state to Normal.
  child.Disabled(1);
  EXPECT_EQ(RecordOf(2).visualState, VisualState::Disabled);
  EXPECT_EQ(RecordOf(2).disabled, 1);
  child.Disabled(0);
  EXPECT_EQ(RecordOf(2).visualState, VisualState::Normal);

  // WM_MOVE with wParam 0 places without drawing; 2 places, draws and shows.
  RECT place = {1, 1, 71, 51};
  child.redraws.clear();
  // lParam points at a RECT taken relative to the parent: its 1,1 reads back as Left 1.
  SendToControl(2, window, WM_MOVE, 0, reinterpret_cast<LPARAM>(&place));
  EXPECT_TRUE(child.redraws.empty());
  EXPECT_EQ(child.Left(std::nullopt), 1);
  place = {2, 2, 72, 52};
  SendToControl(2, window, WM_MOVE, 2, reinterpret_cast<LPARAM>(&place));
  EXPECT_EQ(child.redraws, std::vector<int>{0});
  // The draw with wParam 2 also makes the parent receive one UpdateOnScreen request.
  EXPECT_EQ(parent.Count(ToMessage(ControlMessage::UpdateOnScreen)), 1);
}

// Each private request number is sent through SendToControl and checked against the object's
// state. Pointer answers are cast back from LRESULT.
TEST_F(ControlBaseTest, PrivateRequestsRoundTrip) {
  TestControl a, b;
  a.Create(window, {.left = 3, .top = 4, .width = 20, .height = 10, .caption = "甲",
                    .type = 16});
  b.Create(window, {.left = 7, .top = 8, .width = 5, .height = 6});
  auto ask = [&](int index, ControlMessage m, WPARAM w = 0, LPARAM l = 0) {
    return SendToControl(index, window, ToMessage(m), w, l);
  };
  const LRESULT first = ask(1, ControlMessage::GetRectInHost);
  const LRESULT second = ask(2, ControlMessage::GetRectInHost);
  // The second answer overwrote the first at the same address, so a caller has to read one
  // rectangle before asking for the next.
  EXPECT_EQ(first, second);  // one shared reply rectangle
  EXPECT_EQ(reinterpret_cast<const RECT*>(second)->left, 7);
  // ClassName with lParam 1 answers a pointer to the class name, here type 16 as text.
  EXPECT_EQ(reinterpret_cast<const char*>(ask(1, ControlMessage::ClassName, 0, 1)),
            std::string("16"));
  EXPECT_EQ(reinterpret_cast<const char*>(ask(1, ControlMessage::GetCaption)), std::string("甲"));
  ask(1, ControlMessage::SetCaption, reinterpret_cast<WPARAM>("乙"));
  EXPECT_EQ(a.Caption(), "乙");
  ask(1, ControlMessage::SetExtraText, reinterpret_cast<WPARAM>("extra"));
  EXPECT_EQ(reinterpret_cast<const char*>(ask(1, ControlMessage::GetExtraText)),
            std::string("extra"));
  // Extra text is kept per control, so control 2 still has an empty one.
  EXPECT_EQ(RecordOf(2).extraText, "");
  ask(1, ControlMessage::SetExtraValue, 42);
  EXPECT_EQ(ask(1, ControlMessage::GetExtraValue), 42);
  // The colour goes in wParam and the alpha in lParam.
  ask(1, ControlMessage::SetControlBackground, 0x123456, 77);
  EXPECT_EQ(ask(1, ControlMessage::GetControlBackColor), 0x123456);
  EXPECT_EQ(ask(1, ControlMessage::GetControlBackAlpha), 77);
  // Left goes in wParam and width in lParam. MoveControl below likewise takes left and top.
  ask(1, ControlMessage::SetLeftAndWidth, 11, 33);
  EXPECT_EQ(ask(1, ControlMessage::GetLeft), 11);
  EXPECT_EQ(ask(1, ControlMessage::GetWidth), 33);
  ask(1, ControlMessage::MoveControl, 12, 13);
  EXPECT_EQ(ask(1, ControlMessage::GetTop), 13);
  // The parent-relative rectangle after the moves: left 12 plus width 33 gives right 45.
  EXPECT_EQ(reinterpret_cast<const RECT*>(ask(1, ControlMessage::GetRectInParent))->right, 45);
  ask(1, ControlMessage::SetWheelToParent, 1);
  EXPECT_EQ(a.ControlFields().wheelToParent, 1);
  // The call with 1, 0 stores a setting that the call with 0, 1 then reads back as 1.
  ask(1, ControlMessage::PixelHitTest, 1, 0);
  EXPECT_EQ(ask(1, ControlMessage::PixelHitTest, 0, 1), 1);
  // SetShown with the visibility the control has changes nothing.
  a.redraws.clear();
  ask(1, ControlMessage::SetShown, 1, 1);
  EXPECT_TRUE(a.redraws.empty());
  ask(1, ControlMessage::SetVisible, 0);
  EXPECT_EQ(ask(1, ControlMessage::IsVisible), 0);
  // TakeFocus answers 1 even when the host refuses (no tab stop).
  EXPECT_EQ(ask(1, ControlMessage::TakeFocus, 0), 1);
  // Called directly, TakeFocus reports the host's refusal as 0.
  EXPECT_EQ(a.TakeFocus(0), 0);
  EXPECT_EQ(SendToControl(1, window, 12345), 1);  // unknown numbers answer 1
  EXPECT_EQ(ask(1, ControlMessage::QueryHasWindow), 1);
}

// CustomDraw carries the routine in wParam and the timing in lParam. The extra last argument of 1
// passes both on to the children, so both records end up holding them.
TEST_F(ControlBaseTest, CustomDrawRequestReachesTheChildrenWhenAsked) {
  TestControl parent, child;
  parent.Create(window);
  child.Create(window, {.parentIndex = 1});
  const Routine routine = reinterpret_cast<Routine>(&NoteDestroyed);
  SendToControl(1, window, ToMessage(ControlMessage::CustomDraw),
                reinterpret_cast<WPARAM>(routine), 1, reinterpret_cast<HWND>(INT_PTR{1}));
  EXPECT_EQ(RecordOf(1).customDraw, routine);
  EXPECT_EQ(RecordOf(2).customDraw, routine);
  EXPECT_EQ(RecordOf(2).customDrawTiming, 1);
  // A CustomDraw with a null routine still answers 1.
  EXPECT_EQ(SendToControl(2, window, ToMessage(ControlMessage::CustomDraw), 0, 1), 1);
}

// Codes covered: -1 moves to first, -2 to last, -5 one step later and -6 one step earlier. -5 and
// -6 work from record order, so earlier moves are lost. n > 0 places before draw position n. 0 and
// -7 are refused with 0.
TEST_F(ControlBaseTest, ZOrderCodesMoveSubtreesTogether) {
  TestControl a, b, c, a1, a2, a11;
  a.Create(window);
  b.Create(window);
  c.Create(window);
  EXPECT_EQ(c.SetZOrder(-1), 1);
  EXPECT_EQ(DrawOrder(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(a.SetZOrder(-5), 1);  // rebuilt from record order: C's move is lost
  EXPECT_EQ(DrawOrder(), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(b.SetZOrder(-6), 1);
  EXPECT_EQ(DrawOrder(), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(a.SetZOrder(-6), 1);  // already first in record order
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c.SetZOrder(-5), 1);  // already last
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.SetZOrder(-2), 1);
  // -2 sends a to the end of the top level.
  EXPECT_EQ(DrawOrder(), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(a.SetZOrder(0), 0);
  EXPECT_EQ(a.SetZOrder(-7), 0);

  a1.Create(window, {.parentIndex = 1});   // 4
  a2.Create(window, {.parentIndex = 1});   // 5
  a11.Create(window, {.parentIndex = 4});  // 6
  // Children follow their parent in draw order, and each child is followed by its own subtree.
  EXPECT_EQ(DrawOrder(), (std::vector<int>{2, 3, 1, 4, 6, 5}));
  EXPECT_EQ(a.SetZOrder(-1), 1);  // the subtree follows its root
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 4, 6, 5, 2, 3}));
  EXPECT_EQ(a2.SetZOrder(-1), 1);  // -1 on a child: first among its siblings
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 5, 4, 6, 2, 3}));
  EXPECT_EQ(a2.SetZOrder(-2), 1);  // -2 on a child acts as -3
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 4, 6, 5, 2, 3}));
  // -6 on a child moves it one step earlier among its siblings, back ahead of 4.
  EXPECT_EQ(a2.SetZOrder(-6), 1);
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 5, 4, 6, 2, 3}));
  // n > 0: before the control at draw position n, with the subtree.
  EXPECT_EQ(c.SetZOrder(2), 1);
  EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 3, 5, 4, 6, 2}));
  EXPECT_EQ(a.SetZOrder(5), 1);
  EXPECT_EQ(DrawOrder(), (std::vector<int>{3, 1, 5, 4, 6, 2}));
  const std::vector<int> before = DrawOrder();
  EXPECT_EQ(a.SetZOrder(99), 1);  // beyond the list: nothing changes
  EXPECT_EQ(a.SetZOrder(2), 1);   // its own position: nothing changes
  EXPECT_EQ(DrawOrder(), before);

  EXPECT_EQ(b.Topmost(1), 1);
  EXPECT_EQ(b.Topmost(1), 1);
  EXPECT_EQ(Record().topmostControls.Count(), 2);
  EXPECT_EQ(b.Topmost(0), 0);
  EXPECT_EQ(b.Topmost(), 1);
  // Destroying a parent takes its whole subtree out of every list.
  a.Destroy();
  EXPECT_EQ(DrawOrder(), (std::vector<int>{3, 2}));
  // Grandchild 6 of a is released along with a.
  EXPECT_EQ(RecordOf(6).released, 1);
}

}  // namespace
}  // namespace tovik::test
