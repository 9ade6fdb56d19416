// A periodic timer in one of three modes, chosen at Start:
//
//   plain      a SetTimer thread timer whose TIMERPROC is the caller's `procedure`;
//   exclusive  a SetTimer thread timer that is killed while the handler runs and set again after
//              it returns, so a slow or message-pumping handler is never re-entered and the next
//              tick comes one full interval after it returned;
//   threaded   a worker thread that waits the interval (handling its own messages) and runs the
//              handler on a new thread at every tick; exclusive waits for that thread first.
//
// The worker is stopped with a stop flag and an event and is never killed: killing a thread can
// leave a lock it held (the heap's among them) taken for good. The worker keeps its state in a
// block it shares with the timer and its ticks. Stop returns only when no tick runs any more
// (a tick that stops its own timer excepted) and none can start, dispatching the calling
// thread's messages meanwhile, so the handler's owner may be freed right after. A TimerObject is bound into its own tick stub, so it cannot be copied or
// moved.
#pragma once

#include <windows.h>

#include <memory>

#include "ui/core/callback_thunk.h"

namespace tovik {

namespace detail {
struct TimerWorker;
}

// Called with the start's user value and timer id (in thread mode on a thread of its own).
using TimerCallback = void(CALLBACK*)(INT_PTR userValue, UINT_PTR timerId);

struct TimerStartOptions {
  INT_PTR userValue = 0;
  int interval = 0;                // milliseconds; below 1 stops the timer
  TimerCallback handler = nullptr;  // exclusive and thread modes
  TIMERPROC procedure = nullptr;   // plain mode
  int exclusive = 0;               // 0 or 1; anything else refuses the start
  int threaded = 0;                // 0 or 1; anything else refuses the start
  UINT_PTR timerId = 1;            // 0 counts as 1
};

class TimerObject {
 public:
  TimerObject() = default;
  ~TimerObject() { Stop(); }
  TimerObject(const TimerObject&) = delete;
  TimerObject& operator=(const TimerObject&) = delete;

  // 1 when the timer runs. A running timer is stopped first.
  int Start(const TimerStartOptions& options);
  // 1 when a running timer was stopped; 0 when it was not running.
  int Stop();
  int Interval() const { return interval_; }
  bool Running() const { return running_; }

 private:
  int Arm(int interval, TIMERPROC procedure);
  int Disarm();
  int StartThread();
  int StopThread();
  void Tick();
  static void TickEntry(void** handle, HWND, UINT, UINT_PTR, DWORD);
  void ClearFields();

  bool running_ = false;
  int threaded_ = 0;
  int exclusive_ = 0;
  int interval_ = 0;
  INT_PTR userValue_ = 0;
  UINT_PTR timerId_ = 0;
  UINT_PTR systemTimerId_ = 0;
  TimerCallback handler_ = nullptr;
  unsigned generation_ = 0;  // changes at every Start and Stop, so a tick knows it was stopped
  CallbackThunk thunk_;
  std::shared_ptr<detail::TimerWorker> worker_;
  HANDLE workerThread_ = nullptr;
};

}  // namespace tovik
