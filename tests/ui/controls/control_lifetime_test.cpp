// A control object's life against its host's record: destruction detaches, copies are no
// controls, and the dead-object check sees a stub that outlived its object.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/started_timers.h"
#include "tests/ui/controls/test_control.h"
#include "ui/core/owned_dc.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

using ControlLifetimeTest = ControlTest;

int destroyedCalls = 0;
LRESULT CALLBACK CountDestroyed(HWND, INT_PTR) {
  ++destroyedCalls;
  return 1;
}

std::vector<const void*>& DeadCalls() {
  static std::vector<const void*> calls;
  return calls;
}
void NoteDeadCall(const void* address) { DeadCalls().push_back(address); }

// Counts dead-object calls instead of failing while it lives.
class DeadCallCounter {
 public:
  DeadCallCounter() : previous_(SetDeadObjectReporter(&NoteDeadCall)) { DeadCalls().clear(); }
  ~DeadCallCounter() { SetDeadObjectReporter(previous_); }
  size_t Count() const { return DeadCalls().size(); }

 private:
  DeadObjectReporter previous_;
};

TEST_F(ControlLifetimeTest, AControlObjectThatDiesLeavesItsHostAsDestroyDoes) {
  DeadCallCounter dead;
  TestControl keep;
  ASSERT_EQ(keep.Create(window), 1);
  destroyedCalls = 0;
  HDC fadeImage = nullptr;
  StartedTimers timers;
  ASSERT_TRUE(timers.Installed());
  {
    TestControl parent, child;
    ASSERT_EQ(parent.Create(window, {.type = 3}), 2);
    ASSERT_EQ(child.Create(window, {.parentIndex = 2, .type = 4}), 3);
    parent.SetCloseHandler(&CountDestroyed);
    ASSERT_NE(parent.StartTimer(10), 0u);
    const RECT rect = {0, 0, 20, 20};
    fadeImage = CreateOwnedDc(rect);
    ASSERT_EQ(parent.StartFade(fadeImage, {.interval = 10}), 1);
    ASSERT_NE(parent.Resources().fadeTimer, 0u);
    // `child` dies first (declared last): then its parent, which is torn down with it.
  }
  EXPECT_EQ(destroyedCalls, 1);
  EXPECT_EQ(GetObjectType(fadeImage), 0u);  // the running fade's image went with it
  for (int index : {2, 3}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(ControlTypeAt(window, index), -1);
    EXPECT_EQ(RecordOf(index).object, nullptr);
    EXPECT_FALSE(Record().messageThunks[index]);
    EXPECT_FALSE(Record().controlTimerThunks[index]);
    EXPECT_FALSE(Record().animationTimerThunks[index]);
    EXPECT_EQ(SendToControl(index, window, WM_NULL), -1);
  }
  EXPECT_EQ(DrawOrder(), std::vector<int>{1});
  // Its timer and its fade's are gone with it: a tick would run a freed stub.
  EXPECT_EQ(timers.Started(), 2);
  EXPECT_EQ(timers.StillRunning(), 0);
  DestroyWindow(window);
  EXPECT_EQ(dead.Count(), 0u);
  EXPECT_EQ(keep.ControlIndex(), 0);  // the window's teardown still reaches the living one
}

TEST_F(ControlLifetimeTest, TheDeadObjectCheckStopsAStubThatOutlivedItsObject) {
  DeadCallCounter dead;
  CallbackThunk stub;
  const void* address = nullptr;
  {
    auto temporary = std::make_unique<TestControl>();
    address = temporary.get();
    stub = temporary->WindowProcThunk();
    ASSERT_TRUE(stub);
    EXPECT_EQ(stub.As<WNDPROC>()(window, WM_NULL, 0, 0), 1);  // alive: default handling
    EXPECT_EQ(dead.Count(), 0u);
  }
  EXPECT_EQ(stub.As<WNDPROC>()(window, WM_NULL, 0, 0), 0);
  ASSERT_EQ(dead.Count(), 1u);
  EXPECT_EQ(DeadCalls()[0], address);
}

TEST_F(ControlLifetimeTest, AResetDropsRunningFadesWithTheirImages) {
  TestControl control;
  ASSERT_EQ(control.Create(window), 1);
  const RECT rect = {0, 0, 20, 20};
  HDC first = CreateOwnedDc(rect), second = CreateOwnedDc(rect);
  ASSERT_EQ(control.StartFade(first, {.id = 1, .interval = 10}), 1);
  ASSERT_EQ(control.StartFade(second, {.id = 2, .interval = 10}), 1);
  const UINT_PTR timer = control.Resources().fadeTimer;
  ASSERT_NE(timer, 0u);
  control.ResetFields();
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_EQ(GetObjectType(second), 0u);
  EXPECT_FALSE(KillTimer(nullptr, timer));  // stopped with them
  DestroyWindow(window);  // the reset object no longer knows its record: the host ends it
}

TEST_F(ControlLifetimeTest, ACopyIsNoControlOfAnyHost) {
  TestControl original;
  ASSERT_EQ(original.Create(window, {.left = 7, .type = 5}), 1);
  TestControl copy(original);
  EXPECT_EQ(copy.ControlIndex(), 0);
  EXPECT_EQ(copy.WindowHandle(), nullptr);
  EXPECT_EQ(copy.ControlFields().className, "5");  // the values travel
  copy.Destroy();
  EXPECT_EQ(ControlTypeAt(window, 1), 5);
  EXPECT_EQ(original.ControlIndex(), 1);
  EXPECT_EQ(copy.Create(window, {.type = 6}), 2);  // a control of its own
  EXPECT_EQ(ControlTypeAt(window, 2), 6);

  // Assigning keeps which control the target is; the source stays what it was.
  TestControl other;
  ASSERT_EQ(other.Create(window, {.type = 8}), 3);
  other = original;
  EXPECT_EQ(other.ControlIndex(), 3);
  EXPECT_EQ(other.WindowHandle(), window);
  EXPECT_EQ(other.Left(std::nullopt), 7);
  other.Destroy();
  EXPECT_EQ(ControlTypeAt(window, 3), -1);
  EXPECT_EQ(ControlTypeAt(window, 1), 5);
  EXPECT_EQ(ControlTypeAt(window, 2), 6);
}

}  // namespace
}  // namespace tovik::test
