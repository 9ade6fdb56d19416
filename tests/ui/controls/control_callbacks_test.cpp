/*
 * Tests of per-control callbacks: timers started for a control, method stubs that call a class's
 * own operation, cursors set from a number, a handle, a file or bytes, and binding or borrowing
 * another control's object. MethodControl exposes one operation, Add, as method number 1 through
 * OwnMethodEntry, and counts its timer ticks. CallbackTest creates three of these controls,
 * indices 1 to 3, on the host window. Timers and method stubs are kept in each object's Resources,
 * which teardown empties.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/ui/cursor_file.h"
#include "tests/ui/controls/test_control.h"
#include "ui/core/cursor_bytes.h"
#include "ui/core/control_message.h"
#include "ui/core/input_helpers.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

// A class with one own operation (Add) and a tick counter.
class MethodControl : public TestControl {
 public:
  // Counts its calls, so a test can tell which object a stub reached.
  INT_PTR Add(INT_PTR a, INT_PTR b) {
    ++calls;
    return a + b;
  }
  void OnControlTimer(HWND, UINT, UINT_PTR, DWORD) override { ++ticks; }
  int calls = 0;
  int ticks = 0;

 protected:
  // Method number 1 maps to the AddEntry trampoline. Any other number answers 0, which gives a
  // null stub.
  std::uintptr_t OwnMethodEntry(std::int32_t n) override {
    return n == 1 ? reinterpret_cast<std::uintptr_t>(&AddEntry) : 0;
  }

 private:
  // The stub passes a pointer to the slot of the object it is bound to. That slot holds a
  // UiElement pointer, which is cast down to this class to run Add.
  static INT_PTR AddEntry(void** handle, INT_PTR a, INT_PTR b) {
    return static_cast<MethodControl*>(static_cast<UiElement*>(*handle))->Add(a, b);
  }
};

using AddFn = INT_PTR(CALLBACK*)(INT_PTR, INT_PTR);

class CallbackTest : public ControlTest {
 protected:
  // a, b and c are asserted to be indices 1, 2 and 3, so the tests can address them by number.
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_EQ(a.Create(window), 1);
    ASSERT_EQ(b.Create(window), 2);
    ASSERT_EQ(c.Create(window), 3);
  }
  MethodControl a, b, c;
};

TEST_F(CallbackTest, AControlTimerTicksUntilStopped) {
  const UINT_PTR id = a.StartTimer(10);
  ASSERT_NE(id, 0u);
  // Pumps messages for up to 3000 ms until three ticks have reached OnControlTimer.
  ASSERT_TRUE(PumpUntil([&] { return a.ticks >= 3; }, 3000));
  EXPECT_EQ(a.StopTimer(id), 1);
  EXPECT_TRUE(a.Resources().timers.empty());  // nothing left for the teardown to stop
  EXPECT_FALSE(KillTimer(nullptr, id));        // gone: no tick can come
  EXPECT_EQ(a.StopTimer(id), 0);
  // An object never created as a control gets timer id 0 and no message callback.
  MethodControl unattached;
  EXPECT_EQ(unattached.StartTimer(10), 0u);
  EXPECT_EQ(unattached.MessageCallback(), nullptr);
  // Control 1's animation timer callback is the stub in slot 1 of the host's shared list.
  EXPECT_EQ(a.AnimationTimerCallback(), Record().animationTimerThunks[1].Address());
}

TEST_F(CallbackTest, TimersLeftRunningStopWithTheControlAndTheWindowCanClose) {
  // Three timers are started and one stopped again. Destroying the control has to stop the other
  // two.
  const UINT_PTR first = a.StartTimer(10);
  const UINT_PTR second = a.StartTimer(15);
  const UINT_PTR stopped = a.StartTimer(20);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  ASSERT_EQ(a.StopTimer(stopped), 1);
  ASSERT_TRUE(PumpUntil([&] { return a.ticks >= 2; }, 3000));
  a.Destroy();
  EXPECT_TRUE(a.Resources().timers.empty());
  EXPECT_FALSE(KillTimer(nullptr, first));  // already gone
  EXPECT_FALSE(KillTimer(nullptr, second));
  // The window's stubs go with it; a tick after this would run freed code.
  const UINT_PTR late = b.StartTimer(10);
  ASSERT_NE(late, 0u);
  // Destroying the host window also stops b's timer and empties its list.
  DestroyWindow(window);
  EXPECT_TRUE(b.Resources().timers.empty());
  EXPECT_FALSE(KillTimer(nullptr, late));
}

TEST_F(CallbackTest, AMethodStubIsMadeOnceAndCallsTheClassOperation) {
  // Makes a stub for method 1 with two arguments, callable as a plain function of two INT_PTRs.
  void* stub = a.MethodCallback(1, 2);
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(reinterpret_cast<AddFn>(stub)(40, 2), 42);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.MethodCallback(1, 3), stub);  // the first argument count stays
  // The request carries the method number in wParam and the argument count in lParam, and answers
  // the same stub.
  const LRESULT viaRequest = SendToControl(1, window, ToMessage(ControlMessage::QueryMethodCallback), 1, 2);
  EXPECT_EQ(reinterpret_cast<void*>(viaRequest), stub);
  EXPECT_EQ(a.MethodCallback(2, 0), nullptr);  // the class has no second operation
  // Another object gets its own stub, bound to itself.
  void* other = reinterpret_cast<void*>(
      SendToControl(2, window, ToMessage(ControlMessage::GetMethodCallback), 1, 2));
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, stub);
  reinterpret_cast<AddFn>(other)(1, 1);
  EXPECT_EQ(b.calls, 1);
  // Destroying a also frees its method stubs.
  a.Destroy();
  EXPECT_TRUE(a.Resources().methodCallbacks.empty());
}

// A single byte picks a standard cursor. An empty file name, or bytes that are no cursor file,
// fail with 0 and keep the old cursor. Calling with no form clears the cursor.
TEST_F(CallbackTest, CursorFormsAndWhatTheyReturn) {
  EXPECT_EQ(a.SetCursor({.bytes = Bytes{12}}), 1);
  EXPECT_EQ(a.ControlFields().cursor, StandardCursor(12));
  EXPECT_EQ(a.SetCursor({.handle = StandardCursor(12)}), 1);  // the same handle again
  EXPECT_EQ(a.SetCursor({.fileName = Text()}), 0);
  EXPECT_EQ(a.SetCursor({.bytes = Bytes{1, 2, 3}}), 0);  // no cursor file: kept
  EXPECT_EQ(a.ControlFields().cursor, StandardCursor(12));
  // The number goes in wParam. A standard cursor is not owned, so teardown leaves it alone.
  SendToControl(1, window, ToMessage(ControlMessage::SetStandardCursor), 3, 0);
  EXPECT_EQ(a.ControlFields().cursor, StandardCursor(3));
  EXPECT_FALSE(a.ControlFields().cursorOwned);
  EXPECT_EQ(a.SetCursor(), 0);
  EXPECT_EQ(a.ControlFields().cursor, nullptr);
}

TEST_F(CallbackTest, ACursorFileInMemoryBecomesAnOwnedCursor) {
  // MakeCursorFile builds a cursor file in memory with hotspot 7,9, and GetIconInfo reports that
  // hotspot back from the made cursor.
  HCURSOR made = CreateCursorFromBytes(MakeCursorFile(7, 9));
  ASSERT_NE(made, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(made, &info));
  EXPECT_EQ(info.xHotspot, 7u);
  EXPECT_EQ(info.yHotspot, 9u);
  // GetIconInfo hands back bitmaps that the caller deletes.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DestroyCursor(made);
  // Cut to 100 bytes, the file no longer parses and gives a null handle.
  Bytes truncated = MakeCursorFile(7, 9);
  truncated.resize(100);
  EXPECT_EQ(CreateCursorFromBytes(truncated), nullptr);

  EXPECT_EQ(a.SetCursor({.bytes = MakeCursorFile(7, 9)}), 1);
  EXPECT_TRUE(a.ControlFields().cursorOwned);
  EXPECT_NE(a.ControlFields().cursor, nullptr);
}

// BindToIndex takes a host's control index, or else the address of a live object, and answers the
// object pointer it replaced. Bad input answers null and leaves the pointer as it was.
TEST_F(CallbackTest, BindingAcceptsControlsAndLiveObjectsOnly) {
  EXPECT_EQ(a.BindToIndex(window, 2), &a);
  EXPECT_EQ(a.ObjectPointer(), &b);
  EXPECT_EQ(a.BindToIndex(window, 0), nullptr);
  EXPECT_EQ(a.BindToIndex(window, -1), nullptr);
  EXPECT_EQ(a.ObjectPointer(), &b);
  MethodControl loose;  // no control of any host, but an object that exists
  EXPECT_EQ(a.BindToIndex(window, reinterpret_cast<INT_PTR>(&loose)), &b);
  EXPECT_EQ(a.ObjectPointer(), &loose);
  int notAnObject = 0;
  EXPECT_EQ(a.BindToIndex(nullptr, reinterpret_cast<INT_PTR>(&notAnObject)), nullptr);
  EXPECT_EQ(a.ObjectPointer(), &loose);
  EXPECT_EQ(a.BindToObject(nullptr), 0);
  EXPECT_EQ(a.BindToObject(&a), 1);
  EXPECT_EQ(a.ObjectPointer(), &a);
}

// BorrowControl points a at another control's object and records a as that control's restore
// object. A second borrow first points back home, so it answers &a. One EndBorrow returns a to
// itself and clears control 3's restore object.
TEST_F(CallbackTest, ASecondBorrowReturnsHomeFirstAndOneEndBorrowRestores) {
  EXPECT_EQ(a.BorrowControl(window, 2), &a);
  EXPECT_EQ(a.ObjectPointer(), &b);
  EXPECT_EQ(RecordOf(2).restoreObject, &a);
  EXPECT_EQ(a.BorrowControl(window, 3), &a);  // not &b: pointed home before borrowing
  EXPECT_EQ(a.ObjectPointer(), &c);
  EXPECT_EQ(a.EndBorrow(0), 1);
  EXPECT_EQ(a.ObjectPointer(), &a);
  EXPECT_EQ(RecordOf(3).restoreObject, nullptr);
  EXPECT_EQ(a.EndBorrow(0), 0);  // nothing borrowed
}

}  // namespace
}  // namespace tovik::test
