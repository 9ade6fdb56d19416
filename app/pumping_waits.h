// The application's waits and its worker thread: every wait keeps the UI thread's windows
// working by processing the waiting window messages (a WM_QUIT stays for the message loop).
#pragma once

#include <windows.h>

namespace tovik {

// Waits for the handle while messages are processed; a time-out of 0 waits without limit.
// 1 when the handle was signalled, 0 when the time-out ran out or the handle cannot be waited
// on (so an invalid handle cannot spin forever).
int WaitPumpingMessages(HANDLE handle, DWORD timeoutMs = 0);

// Waits for the thread to end (processing messages) and closes its handle. A thread is never
// terminated: that would leave whatever it held (locks, heap) broken for the rest of the run.
void KillThread(HANDLE thread);

}  // namespace tovik
