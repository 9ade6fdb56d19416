#include "ui/core/timer_object.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <atomic>
#include <set>
#include <vector>

#include "tests/support/gui.h"
#include "tests/ui/core/thread_timer_watch.h"
#include "ui/core/message_wait.h"

namespace tovik {
namespace {

struct Record {
  std::atomic<int> calls{0};
  std::atomic<int> active{0};
  std::atomic<int> maxActive{0};
  std::atomic<DWORD> thread{0};
  std::vector<ULONGLONG> times;
  INT_PTR userValue = 0;
  UINT_PTR timerId = 0;
  int workMs = 0;
  bool pumpWhileWorking = false;
  bool keepTimes = false;  // only for ticks on the UI thread: the list is not thread-safe
  TimerObject* stopFromTick = nullptr;
};
Record* g_record = nullptr;

void CALLBACK RecordTick(INT_PTR userValue, UINT_PTR timerId) {
  Record& r = *g_record;
  const int now = ++r.active;
  int seen = r.maxActive;
  while (now > seen && !r.maxActive.compare_exchange_weak(seen, now)) {}
  r.userValue = userValue;
  r.timerId = timerId;
  r.thread = GetCurrentThreadId();
  if (r.pumpWhileWorking) {
    SleepPumpingMessages(r.workMs, 0);  // a tick that pumps must still not be re-entered
  } else if (r.workMs) {
    Sleep(r.workMs);
  }
  if (r.stopFromTick) r.stopFromTick->Stop();
  if (r.keepTimes) r.times.push_back(GetTickCount64());
  ++r.calls;
  --r.active;  // last, so a tick that is no longer active has been counted
}

std::set<DWORD> ThreadsOfThisProcess() {
  std::set<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.insert(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return ids;
}

// Pumps until every thread that was not among `before` has ended. A threaded timer ticks on
// threads it makes: with them gone no tick can come, however late a busy machine would run it.
bool NewThreadsEnd(const std::set<DWORD>& before) {
  return test::PumpUntil([&] {
    for (DWORD id : ThreadsOfThisProcess()) {
      if (before.count(id) == 0) return false;
    }
    return true;
  }, 20000);
}

class TimerObjectTest : public testing::Test {
 protected:
  void SetUp() override { g_record = &record; }
  void TearDown() override { g_record = nullptr; }
  Record record;
};

TEST_F(TimerObjectTest, RefusedStartsLeaveItIdle) {
  TimerObject timer;
  EXPECT_EQ(timer.Start({.interval = 50, .handler = &RecordTick, .exclusive = 2}), 0);
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(timer.Start({.interval = 50, .handler = &RecordTick, .threaded = 3}), 0);
  EXPECT_EQ(timer.Start({.interval = 50}), 0);  // plain mode without a procedure
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(timer.Stop(), 0);

  ASSERT_EQ(timer.Start({.interval = 50, .handler = &RecordTick, .exclusive = 1}), 1);
  EXPECT_EQ(timer.Interval(), 50);
  EXPECT_EQ(timer.Start({.interval = 0}), 0);  // interval 0 stops a running timer
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(timer.Interval(), 0);
}

TEST_F(TimerObjectTest, ExclusiveTicksNeverOverlapAndWaitAFullInterval) {
  record.workMs = 300;
  record.pumpWhileWorking = true;
  record.keepTimes = true;
  TimerObject timer;
  ASSERT_EQ(timer.Start({.userValue = 42, .interval = 100, .handler = &RecordTick,
                         .exclusive = 1}),
            1);
  ASSERT_TRUE(test::PumpUntil([&] { return record.calls >= 3; }, 5000));
  timer.Stop();
  EXPECT_EQ(record.maxActive, 1);
  EXPECT_EQ(record.userValue, 42);
  EXPECT_EQ(record.timerId, 1u);  // no id given: 1
  for (std::size_t i = 1; i < record.times.size(); ++i) {
    EXPECT_GE(record.times[i] - record.times[i - 1] + 20, 400u) << i;  // 300 ms work + 100 ms
  }
}

TEST_F(TimerObjectTest, AnExclusiveTickMayStopItsOwnTimer) {
  TimerObject timer;
  record.stopFromTick = &timer;
  ASSERT_EQ(timer.Start({.interval = 20, .handler = &RecordTick, .exclusive = 1,
                         .timerId = 9}),
            1);
  test::ThreadTimerWatch watch;
  ASSERT_TRUE(watch.PumpUntil([&] { return record.calls >= 1; }));
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(watch.SeenCount(), 1);
  EXPECT_TRUE(watch.NoneRuns(20));
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.timerId, 9u);
}

int g_plainTicks = 0;
void CALLBACK PlainTick(HWND hwnd, UINT msg, UINT_PTR, DWORD) {
  if (hwnd == nullptr && msg == WM_TIMER) ++g_plainTicks;
}

TEST_F(TimerObjectTest, PlainModeCallsTheProcedureDirectly) {
  g_plainTicks = 0;
  TimerObject timer;
  ASSERT_EQ(timer.Start({.interval = 10, .procedure = &PlainTick}), 1);
  EXPECT_TRUE(test::PumpUntil([] { return g_plainTicks >= 3; }));
  EXPECT_EQ(timer.Stop(), 1);
}

TEST_F(TimerObjectTest, ThreadModeRunsTicksOnOtherThreadsAndStopsPromptly) {
  const std::set<DWORD> before = ThreadsOfThisProcess();
  TimerObject timer;
  ASSERT_EQ(timer.Start({.userValue = 5, .interval = 20, .handler = &RecordTick,
                         .exclusive = 1, .threaded = 1, .timerId = 3}),
            1);
  ASSERT_TRUE(test::PumpUntil([&] { return record.calls >= 3; }));
  EXPECT_EQ(timer.Stop(), 1);
  const int callsAtStop = record.calls;
  EXPECT_NE(record.thread, GetCurrentThreadId());
  EXPECT_EQ(record.timerId, 3u);
  EXPECT_EQ(record.maxActive, 1);
  EXPECT_EQ(record.active, 0);
  ASSERT_TRUE(NewThreadsEnd(before));
  EXPECT_EQ(record.calls, callsAtStop);  // nothing after the stop
}

TEST_F(TimerObjectTest, ThreadModeStopsPromptlyInTheMiddleOfALongInterval) {
  TimerObject timer;
  ASSERT_EQ(timer.Start({.interval = 60000, .handler = &RecordTick, .threaded = 1}), 1);
  Sleep(50);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(timer.Stop(), 1);
  // Half the interval: a stop that waited for the next tick would take the whole minute.
  EXPECT_LT(GetTickCount64() - start, 30000u);
  EXPECT_EQ(record.calls, 0);
}

TEST_F(TimerObjectTest, NonExclusiveThreadTicksMayOverlap) {
  record.workMs = 150;
  {
    TimerObject timer;
    ASSERT_EQ(timer.Start({.interval = 20, .handler = &RecordTick, .threaded = 1}), 1);
    ASSERT_TRUE(test::PumpUntil([&] { return record.maxActive >= 2; }));
  }  // destroyed while running: the stop waits for the ticks that run
  EXPECT_EQ(record.active, 0);
}

// A tick that stops its own threaded timer does not wait for itself. Exclusive, so no second
// tick can start before the first one's stop, however late a loaded machine runs it.
TEST_F(TimerObjectTest, AThreadTickMayStopItsOwnTimer) {
  const std::set<DWORD> before = ThreadsOfThisProcess();
  TimerObject timer;
  record.stopFromTick = &timer;
  ASSERT_EQ(timer.Start({.interval = 10, .handler = &RecordTick, .exclusive = 1, .threaded = 1}),
            1);
  ASSERT_TRUE(test::PumpUntil([&] { return record.calls >= 1; }));
  EXPECT_FALSE(timer.Running());
  ASSERT_TRUE(NewThreadsEnd(before));
  EXPECT_EQ(record.calls, 1);
}

struct SlowTick {
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  std::atomic<LRESULT> answer{0};
  HWND window = nullptr;
};
SlowTick g_slow;

LRESULT CALLBACK AnswerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) return 42;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Waits on the UI thread: only a stop that dispatches messages lets it finish.
void CALLBACK TickAskingTheUiThread(INT_PTR, UINT_PTR) {
  ++g_slow.started;
  Sleep(50);
  g_slow.answer = SendMessageA(g_slow.window, WM_APP, 0, 0);
  ++g_slow.finished;
}

TEST_F(TimerObjectTest, StopWaitsPumpingForATickInFlightAndNoneStartsAfter) {
  for (int exclusive : {0, 1}) {
    SCOPED_TRACE(exclusive);
    test::TestWindow window(&AnswerProc, WS_POPUP);
    const std::set<DWORD> before = ThreadsOfThisProcess();
    g_slow.started = g_slow.finished = 0;
    g_slow.answer = 0;
    g_slow.window = window.handle();
    TimerObject timer;
    ASSERT_EQ(timer.Start({.interval = 10, .handler = &TickAskingTheUiThread,
                           .exclusive = exclusive, .threaded = 1}),
              1);
    // The tick is in flight, waiting for this thread.
    while (g_slow.started == 0) Sleep(1);
    EXPECT_EQ(timer.Stop(), 1);
    const int started = g_slow.started;
    EXPECT_EQ(g_slow.finished, started);
    EXPECT_EQ(g_slow.answer, 42);
    ASSERT_TRUE(NewThreadsEnd(before));
    EXPECT_EQ(g_slow.started, started);
  }
}

}  // namespace
}  // namespace tovik
