// The application's waits and its worker thread: every wait keeps the UI thread's windows
// working by processing the waiting window messages (a WM_QUIT stays for the message loop).
#pragma once

#include <windows.h>

#include <cstdint>

namespace tovik {

// Processes what is queued for this thread and returns when the queue is empty or a WM_QUIT is
// next.
void ProcessWaitingMessages();
// The same, only when keyboard or mouse input is waiting.
void ProcessPendingInput();

// Waits `amount` units (0 ms, 1 s, 2 min, 3 h) while messages are processed; returns 1.
int DelayPumpingMessages(std::int64_t amount, int unit = 0);
// Waits for the handle while messages are processed; a time-out of 0 waits without limit.
// 1 when the handle was signalled, 0 when the time-out ran out or the handle cannot be waited
// on (so an invalid handle cannot spin forever).
int WaitPumpingMessages(HANDLE handle, DWORD timeoutMs = 0);

// A running thread of `routine(parameter)`, or 0; its id goes to `threadId` when given.
HANDLE StartThread(LPTHREAD_START_ROUTINE routine, void* parameter, DWORD* threadId = nullptr);
// Waits for the thread to end (processing messages) and closes its handle. A thread is never
// terminated: that would leave whatever it held (locks, heap) broken for the rest of the run.
void KillThread(HANDLE thread);

}  // namespace tovik
