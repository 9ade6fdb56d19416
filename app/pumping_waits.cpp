#include "app/pumping_waits.h"

#include "services/message_pump.h"
#include "ui/core/message_wait.h"

namespace tovik {

int WaitPumpingMessages(HANDLE handle, DWORD timeoutMs) {
  const DWORD timeout = timeoutMs == 0 ? INFINITE : timeoutMs;
  const ULONGLONG start = GetTickCount64();
  // What is queued already goes first: the wait below wakes only for what comes after it.
  PumpPendingMessages();
  for (;;) {
    // QS_ALLINPUT, not QS_ALLEVENTS: a message another thread sends must wake the wait too, or
    // a worker that asks a window something while the UI thread waits for it never returns.
    DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, timeout, QS_ALLINPUT);
    if (timeout != INFINITE && GetTickCount64() - start >= timeout) result = WAIT_TIMEOUT;
    if (result == WAIT_FAILED) return 0;
    PumpPendingMessages();
    if (result == WAIT_OBJECT_0) return 1;
    if (result == WAIT_TIMEOUT) return 0;
  }
}

void DelayPumpingMessages(DWORD milliseconds) {
  SleepPumpingMessages(milliseconds, static_cast<int>(WaitUnit::MillisecondsDirect));
}

int QuitPending() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) ? 1 : 0;
}

int WaitPumpingMessagesUnlessQuitting(HANDLE handle) {
  if (QuitPending()) return 0;
  PumpPendingMessages();  // as in WaitPumpingMessages
  for (;;) {
    if (QuitPending()) return 0;
    const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
    if (result == WAIT_FAILED) return 0;
    PumpPendingMessages();
    if (result == WAIT_OBJECT_0) return 1;
  }
}

void KillThread(HANDLE thread) {
  if (!thread) return;
  WaitPumpingMessages(thread, 0);
  CloseHandle(thread);
}

}  // namespace tovik
