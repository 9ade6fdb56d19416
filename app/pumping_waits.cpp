#include "app/pumping_waits.h"

#include "services/message_pump.h"
#include "ui/core/message_wait.h"

namespace tovik {

void ProcessWaitingMessages() { PumpPendingMessages(); }

void ProcessPendingInput() {
  if (GetInputState()) ProcessWaitingMessages();
}

int DelayPumpingMessages(std::int64_t amount, int unit) {
  return SleepPumpingMessages(amount, unit);
}

int WaitPumpingMessages(HANDLE handle, DWORD timeoutMs) {
  const DWORD timeout = timeoutMs == 0 ? INFINITE : timeoutMs;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    // QS_ALLINPUT, not QS_ALLEVENTS: a message another thread sends must wake the wait too, or
    // a worker that asks a window something while the UI thread waits for it never returns.
    DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, timeout, QS_ALLINPUT);
    if (timeout != INFINITE && GetTickCount64() - start >= timeout) result = WAIT_TIMEOUT;
    if (result == WAIT_FAILED) return 0;
    ProcessWaitingMessages();
    if (result == WAIT_OBJECT_0) return 1;
    if (result == WAIT_TIMEOUT) return 0;
  }
}

HANDLE StartThread(LPTHREAD_START_ROUTINE routine, void* parameter, DWORD* threadId) {
  DWORD id = 0;
  HANDLE thread = CreateThreadPlain(routine, parameter, &id);
  if (threadId) *threadId = id;
  return thread;
}

void KillThread(HANDLE thread) {
  if (!thread) return;
  WaitPumpingMessages(thread, 0);
  CloseHandle(thread);
}

}  // namespace tovik
