/*
 * Checks WindowRegistry, the process-wide table of window records indexed from 1, and the control
 * records each window record holds. It covers lowest-first reuse of released records, lookup from
 * a window to its record through its registry index, and the fatal accessor on a bad index. It
 * also covers keeping the seven thunk lists the same length as the control count, what a reused
 * control or window record resets and what it keeps, and trimming released records off the end.
 * Clear() runs before and after each test, so the first registration here returns 1.
 */
#include "ui/core/window_registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/fatal_error_trap.h"
#include "tests/support/gui.h"
#include "tests/ui/core/registered_window.h"

namespace tovik {
namespace {

class WindowRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { WindowRegistry::Instance().Clear(); }
  void TearDown() override { WindowRegistry::Instance().Clear(); }

  static int Register(HWND window) { return test::RegisterWindowRecord(window); }
  static RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
};

TEST_F(WindowRegistryTest, ReleasedRecordIsReusedLowestFirst) {
  test::TestWindow a(DefWindowProcA), b(DefWindowProcA), c(DefWindowProcA), d(DefWindowProcA);
  WindowRegistry& registry = WindowRegistry::Instance();
  EXPECT_EQ(Register(a.handle()), 1);
  EXPECT_EQ(Register(b.handle()), 2);
  registry.Release(1);
  // Once record 1 is released, FindFree returns it; when it is taken again, FindFree reports 0
  // because none is free, and the next registration appends as 3.
  EXPECT_EQ(registry.FindFree(), 1);
  const int third = Register(c.handle());
  EXPECT_EQ(third, 1);
  EXPECT_EQ(DefaultWindowClassName(third), "hbfcWindow_1");
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(registry.FindFree(), 0);
  EXPECT_EQ(Register(d.handle()), 3);
}

TEST_F(WindowRegistryTest, LookupByWindowProperty) {
  test::TestWindow host(DefWindowProcA), plain(DefWindowProcA);
  const int index = Register(host.handle());
  EXPECT_EQ(RegistryIndexOf(host.handle()), index);
  EXPECT_EQ(WindowRecordOf(host.handle()), &WindowRegistry::Instance()[index]);
  EXPECT_EQ(WindowRecordOf(plain.handle()), nullptr);
  // 7 is past the registry's count, so WindowRecordOf rejects it as it does a window with no
  // index.
  SetRegistryIndex(plain.handle(), 7);  // beyond the registry: not a library window
  EXPECT_EQ(WindowRecordOf(plain.handle()), nullptr);
  EXPECT_EQ(WindowRecordOf(nullptr), nullptr);
}

TEST_F(WindowRegistryTest, BadIndexThroughTheTrustingAccessorIsFatal) {
  test::FatalErrorTrap trap;
  // Index 1 on an empty registry: operator[] does no soft check and raises a fatal error instead.
  EXPECT_THROW(WindowRegistry::Instance()[1], test::FatalErrorRaised);
}

TEST_F(WindowRegistryTest, StubListsAlwaysMatchTheControlCount) {
  test::TestWindow host(DefWindowProcA);
  const int index = Register(host.handle());
  WindowRecord& record = WindowRegistry::Instance()[index];
  auto expectLists = [&record](int count) {
    EXPECT_EQ(record.ControlCount(), count);
    for (const Array<CallbackThunk>* list :
         {&record.redrawThunks, &record.eventHandlerThunks, &record.messageThunks,
          &record.controlTimerThunks, &record.animationTimerThunks, &record.spareHookThunks,
          &record.hookThunks}) {
      EXPECT_EQ(list->Count(), count);
    }
  };
  // Each NewControlRecord adds one control numbered from 1 and grows every thunk list with it.
  // Reuse takes the lowest released control, 2 of 2 and 4, and keeps the lengths at 5. Releasing
  // the window record empties them all.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(NewControlRecord(host.handle(), 16, Rect(0, 0, 10, 10), 0), i);
  }
  expectLists(5);
  record.Control(2)->released = 1;
  record.Control(4)->released = 1;
  EXPECT_EQ(NewControlRecord(host.handle(), 1, Rect(0, 0, 1, 1), 0), 2);  // lowest released
  expectLists(5);
  WindowRegistry::Instance().Release(index);
  expectLists(0);
}

TEST_F(WindowRegistryTest, ReusedControlRecordStartsClean) {
  test::TestWindow host(DefWindowProcA);
  Register(host.handle());
  // The first control is made with tabStop 1, then given values in many fields and released, so
  // reuse must reset each of them.
  ASSERT_EQ(NewControlRecord(host.handle(), 16, Rect(1, 2, 3, 4), 0, {.tabStop = 1}), 1);
  ControlRecord& old = *ControlRecordAt(host.handle(), 1);
  old.font.name = "宋体";
  old.font.size = 12;
  old.stateEffect.size = 3;
  old.customDraw = reinterpret_cast<Routine>(&DefWindowProcA);
  old.hiddenByUser = 1;
  old.restoreObject = reinterpret_cast<UiElement*>(&old);
  old.released = 1;

  // Reused with type 11, parent 3 and no options, so tabStop goes back to 0 and shown to 1.
  ASSERT_EQ(NewControlRecord(host.handle(), 11, Rect(5, 6, 7, 8), 3), 1);
  const ControlRecord& reused = *ControlRecordAt(host.handle(), 1);
  EXPECT_TRUE(reused.font.IsEmpty());
  EXPECT_EQ(reused.stateEffect.size, 0);
  EXPECT_EQ(reused.customDraw, nullptr);
  EXPECT_EQ(reused.hiddenByUser, 0);
  EXPECT_EQ(reused.restoreObject, nullptr);
  EXPECT_EQ(reused.released, 0);
  EXPECT_EQ(reused.shown, 1);
  EXPECT_EQ(reused.tabStop, 0);
  EXPECT_EQ(reused.type, 11);
  EXPECT_EQ(reused.parentIndex, 3);
  EXPECT_EQ(reused.rect.right, 7);
}

TEST_F(WindowRegistryTest, ControlTypeAt) {
  test::TestWindow host(DefWindowProcA), plain(DefWindowProcA);
  Register(host.handle());
  NewControlRecord(host.handle(), 16, Rect(0, 0, 1, 1), 0);
  NewControlRecord(host.handle(), 45, Rect(0, 0, 1, 1), 0);
  ControlRecordAt(host.handle(), 2)->released = 1;
  struct Case {
    HWND window;
    int index;
    std::int32_t type;
  } cases[] = {
      {host.handle(), 1, 16}, {host.handle(), 2, -1}, {host.handle(), 0, -1},
      {host.handle(), 3, -1}, {plain.handle(), 1, -1},
  };
  // -1 marks each failure: a released control, index 0, an index past the two controls, or a
  // window with no record.
  for (const Case& c : cases) EXPECT_EQ(ControlTypeAt(c.window, c.index), c.type) << c.index;
  // A window with no record gets 0 instead of a control index.
  EXPECT_EQ(NewControlRecord(plain.handle(), 16, Rect(0, 0, 1, 1), 0), 0);
}

TEST_F(WindowRegistryTest, TakingARecordKeepsWhatThePreviousWindowSetUp) {
  test::TestWindow a(DefWindowProcA), b(DefWindowProcA);
  WindowRegistry& registry = WindowRegistry::Instance();
  const int index = Register(a.handle());
  WindowRecord& record = registry[index];
  record.brushMode = 2;
  record.font.name = "黑体";
  record.drawParameters.values[0] = 5;
  record.drawOrder.Append(1);
  record.attachedWindows.Append({b.handle(), 0, 1, 2});
  // Release clears hwnd and the attached windows at once but keeps drawOrder until the record is
  // taken again.
  registry.Release(index);
  EXPECT_EQ(record.released, 1);
  EXPECT_EQ(record.hwnd, nullptr);
  EXPECT_EQ(record.drawOrder.Count(), 1);  // kept until the record is taken again
  EXPECT_EQ(record.attachedWindows.Count(), 0);

  ASSERT_EQ(Register(b.handle()), index);
  // Taking the record clears the draw parameters and the draw order, while the brush mode and font
  // set by the earlier window remain.
  EXPECT_EQ(record.brushMode, 2);
  EXPECT_EQ(record.font.name, "黑体");
  EXPECT_EQ(record.drawParameters.values[0], 0);
  EXPECT_EQ(record.drawOrder.Count(), 0);
}

TEST_F(WindowRegistryTest, TrimRemovesOnlyAReleasedLastRecord) {
  test::TestWindow a(DefWindowProcA), b(DefWindowProcA);
  WindowRegistry& registry = WindowRegistry::Instance();
  Register(a.handle());
  Register(b.handle());
  registry.Release(1);
  // TrimLast removes only a released last record. Record 1 under a live record 2 stays; once 2 is
  // released, both go, one per call, and a further call returns false.
  EXPECT_FALSE(registry.TrimLast());  // released record under a live one stays
  EXPECT_EQ(registry.Count(), 2);
  registry.Release(2);
  EXPECT_TRUE(registry.TrimLast());
  EXPECT_TRUE(registry.TrimLast());
  EXPECT_FALSE(registry.TrimLast());
  EXPECT_EQ(registry.Count(), 0);
}

}  // namespace
}  // namespace tovik
