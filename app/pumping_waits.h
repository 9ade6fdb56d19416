// The application's waits and its worker thread: every wait keeps the UI thread's windows
// working by processing the waiting window messages (a WM_QUIT stays for the message loop).
#pragma once

#include <windows.h>

namespace tovik {

// Waits for the handle while messages are processed; a time-out of 0 waits without limit.
// 1 when the handle was signalled, 0 when the time-out ran out or the handle cannot be waited
// on (so an invalid handle cannot spin forever).
int WaitPumpingMessages(HANDLE handle, DWORD timeoutMs = 0);

// Waits the time while messages are processed (a WM_QUIT met is posted again at the end).
void DelayPumpingMessages(DWORD milliseconds);

// 1 when a WM_QUIT waits in this thread's queue: the program is ending.
int QuitPending();

// As WaitPumpingMessages without a time-out, but gives up (0) as soon as a WM_QUIT waits, so a
// program that is ending is not held up by what it waits for; the WM_QUIT stays queued.
int WaitPumpingMessagesUnlessQuitting(HANDLE handle);

// Waits for the thread to end (processing messages) and closes its handle. A thread is never
// terminated: that would leave whatever it held (locks, heap) broken for the rest of the run.
void KillThread(HANDLE thread);

}  // namespace tovik
