// Waits that keep the calling thread's windows alive.
//
// The UI runs on one thread, so a wait must not freeze it: these wait on a kernel timer and keep
// dispatching the thread's messages until it fires, at no processor cost in between. A WM_QUIT
// met during a wait is not dispatched; it is posted again when the wait ends, so the loop that
// owns it still ends.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tovik {

// Units of SleepPumpingMessages.
enum class WaitUnit : int {
  Milliseconds = 0,
  Seconds = 1,
  Minutes = 2,
  Hours = 3,
  MillisecondsDirect = 4,  // the same length, computed without a multiplier
};

// The relative due time (negative, 100-nanosecond units) of a wait; units above 4 count as
// milliseconds.
std::int64_t WaitDueTime(std::int64_t amount, int unit);

// Waits `amount` `unit`s while handling this thread's messages; returns 1.
int SleepPumpingMessages(std::int64_t amount, int unit = 0);
// Without an amount: five hours.
int SleepPumpingMessages();

// sleepMode 1: a plain Sleep that handles no messages; otherwise a pumping wait.
void WaitMilliseconds(std::int64_t milliseconds, int sleepMode = 0);

// Waits for one handle without handling messages; a timeout of 0 or less waits without limit.
// 1 when the handle was signalled, 0 on a time-out or a failed wait.
int WaitForHandle(HANDLE handle, int timeoutMs = 0);

// Waits without limit for one handle while handling this thread's messages, for a thread that
// may need this one (a SendMessage to one of its windows) before it can signal.
void WaitForHandlePumping(HANDLE handle);

// CreateThread with default security and stack; 0 when no thread could be made.
HANDLE CreateThreadPlain(LPTHREAD_START_ROUTINE routine, void* parameter, DWORD* threadId);

// A critical section that lives exactly as long as this object.
class CriticalSectionBlock {
 public:
  CriticalSectionBlock() { InitializeCriticalSection(&section_); }
  ~CriticalSectionBlock() { DeleteCriticalSection(&section_); }
  CriticalSectionBlock(const CriticalSectionBlock&) = delete;
  CriticalSectionBlock& operator=(const CriticalSectionBlock&) = delete;
  void Enter() { EnterCriticalSection(&section_); }
  void Leave() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

}  // namespace tovik
