#include "ui/core/message_wait.h"

#include "services/closing_handle.h"

namespace tovik {
namespace {

// Dispatches what is queued; a WM_QUIT is kept aside instead of being dispatched. Returns true
// as soon as the wait is over (the deadline timer fired, or the end tick passed): a window that
// invalidates itself while it paints keeps the queue from ever running dry.
bool DispatchQueued(bool& quitSeen, WPARAM& quitCode, HANDLE deadline, ULONGLONG endTick) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quitSeen = true;
      quitCode = msg.wParam;
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (deadline && WaitForSingleObject(deadline, 0) == WAIT_OBJECT_0) return true;
    if (endTick != 0 && GetTickCount64() >= endTick) return true;
  }
  return false;
}

}  // namespace

std::int64_t WaitDueTime(std::int64_t amount, int unit) {
  if (unit == static_cast<int>(WaitUnit::MillisecondsDirect)) return -(amount * 10000);
  double multiplier = 1;
  switch (unit) {
    case 1: multiplier = 1000; break;
    case 2: multiplier = 60000; break;
    case 3: multiplier = 3600000; break;
    default: break;
  }
  return static_cast<std::int64_t>(-(static_cast<double>(amount) * multiplier * 10000.0));
}

int SleepPumpingMessages() { return SleepPumpingMessages(18000000, 0); }

int SleepPumpingMessages(std::int64_t amount, int unit) {
  const std::int64_t due = WaitDueTime(amount, unit);
  bool quitSeen = false;
  WPARAM quitCode = 0;
  KernelObject timer(CreateWaitableTimerA(nullptr, FALSE, nullptr));
  LARGE_INTEGER dueTime;
  dueTime.QuadPart = due;
  if (timer.get() && SetWaitableTimer(timer.get(), &dueTime, 0, nullptr, nullptr, FALSE)) {
    HANDLE handle = timer.get();
    // What is queued already is handled first: the wait wakes only for what comes after.
    if (!DispatchQueued(quitSeen, quitCode, handle, 0)) {
      while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) !=
             WAIT_OBJECT_0) {
        if (DispatchQueued(quitSeen, quitCode, handle, 0)) break;
      }
    }
  } else {
    // Without a kernel timer, wait on the message queue alone against the clock.
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(-due / 10000);
    bool over = DispatchQueued(quitSeen, quitCode, nullptr, end);
    for (ULONGLONG now = GetTickCount64(); !over && now < end; now = GetTickCount64()) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
      over = DispatchQueued(quitSeen, quitCode, nullptr, end);
    }
  }
  if (quitSeen) PostQuitMessage(static_cast<int>(quitCode));
  return 1;
}

void WaitMilliseconds(std::int64_t milliseconds, int sleepMode) {
  if (sleepMode == 1) {
    Sleep(static_cast<DWORD>(milliseconds));
    return;
  }
  SleepPumpingMessages(milliseconds, static_cast<int>(WaitUnit::MillisecondsDirect));
}

int WaitForHandle(HANDLE handle, int timeoutMs) {
  const DWORD timeout = timeoutMs <= 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
  return MsgWaitForMultipleObjects(1, &handle, FALSE, timeout, 0) == WAIT_OBJECT_0 ? 1 : 0;
}

void WaitForHandlePumping(HANDLE handle) {
  bool quitSeen = false;
  WPARAM quitCode = 0;
  DispatchQueued(quitSeen, quitCode, nullptr, 0);  // the wait wakes only for what comes after
  while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) ==
         WAIT_OBJECT_0 + 1) {
    DispatchQueued(quitSeen, quitCode, nullptr, 0);
  }
  if (quitSeen) PostQuitMessage(static_cast<int>(quitCode));
}

HANDLE CreateThreadPlain(LPTHREAD_START_ROUTINE routine, void* parameter, DWORD* threadId) {
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, &id);
  if (threadId) *threadId = id;
  return thread;
}

}  // namespace tovik
