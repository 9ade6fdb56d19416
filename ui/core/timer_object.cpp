#include "ui/core/timer_object.h"

#include <atomic>

#include "ui/core/message_wait.h"

namespace tovik {

// What the worker thread reads; shared so the worker may outlive a Stop that gave up waiting.
namespace detail {

struct TimerWorker {
  std::atomic<bool> stopRequested{false};
  HANDLE stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Ticks in flight, counted under the lock that also guards stopRequested being set, so no
  // tick starts once a stop was asked; idleEvent is set while none runs.
  SRWLOCK lock = SRWLOCK_INIT;
  int ticksRunning = 0;
  HANDLE idleEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  TimerCallback handler = nullptr;
  INT_PTR userValue = 0;
  UINT_PTR timerId = 0;
  int interval = 0;
  bool exclusive = false;

  ~TimerWorker() {
    if (stopEvent) CloseHandle(stopEvent);
    if (idleEvent) CloseHandle(idleEvent);
  }

  // False once a stop was asked: the tick must not run.
  bool EnterTick() {
    AcquireSRWLockExclusive(&lock);
    const bool enter = !stopRequested;
    if (enter && ticksRunning++ == 0) ResetEvent(idleEvent);
    ReleaseSRWLockExclusive(&lock);
    return enter;
  }
  void LeaveTick() {
    AcquireSRWLockExclusive(&lock);
    if (--ticksRunning == 0) SetEvent(idleEvent);
    ReleaseSRWLockExclusive(&lock);
  }
  void RequestStop() {
    AcquireSRWLockExclusive(&lock);
    stopRequested = true;
    ReleaseSRWLockExclusive(&lock);
    SetEvent(stopEvent);
  }

  // Waits the interval, handling this thread's messages; false when asked to stop.
  bool WaitInterval() {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(interval);
    for (;;) {
      if (stopRequested) return false;
      const ULONGLONG now = GetTickCount64();
      if (now >= end) return true;
      const DWORD result = MsgWaitForMultipleObjects(1, &stopEvent, FALSE,
                                                     static_cast<DWORD>(end - now), QS_ALLINPUT);
      if (result == WAIT_OBJECT_0) return false;
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }
};

}  // namespace detail

namespace {

// The worker whose tick runs on this thread, so a tick that stops its own timer does not wait
// for itself.
thread_local const detail::TimerWorker* t_tickWorker = nullptr;

struct CallbackCall {
  std::shared_ptr<detail::TimerWorker> worker;
};

DWORD WINAPI RunCallback(void* parameter) {
  std::unique_ptr<CallbackCall> call(static_cast<CallbackCall*>(parameter));
  detail::TimerWorker& worker = *call->worker;
  if (!worker.EnterTick()) return 0;
  t_tickWorker = &worker;
  worker.handler(worker.userValue, worker.timerId);
  t_tickWorker = nullptr;
  worker.LeaveTick();
  return 0;
}

DWORD WINAPI RunWorker(void* parameter) {
  // The thread holds its own reference, so the block lives as long as either side needs it.
  std::unique_ptr<std::shared_ptr<detail::TimerWorker>> holder(
      static_cast<std::shared_ptr<detail::TimerWorker>*>(parameter));
  detail::TimerWorker& worker = **holder;
  while (worker.WaitInterval()) {
    if (worker.stopRequested) break;  // asked to stop while the interval ran out
    HANDLE thread = nullptr;
    if (worker.handler) {
      auto* call = new CallbackCall{*holder};
      thread = CreateThreadPlain(&RunCallback, call, nullptr);
      if (!thread) delete call;
    }
    if (!worker.exclusive) {
      if (thread) CloseHandle(thread);
      continue;
    }
    if (!thread) break;  // nothing to wait for ends the loop
    HANDLE handles[] = {thread, worker.stopEvent};
    const DWORD result = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    CloseHandle(thread);  // a callback still running goes on detached
    if (result != WAIT_OBJECT_0) break;
  }
  return 0;
}

}  // namespace

int TimerObject::Start(const TimerStartOptions& options) {
  if (options.interval < 1) {
    Stop();
    return 0;
  }
  Stop();
  interval_ = options.interval;
  handler_ = options.handler;
  threaded_ = options.threaded;
  exclusive_ = options.exclusive;
  userValue_ = options.userValue;
  timerId_ = options.timerId ? options.timerId : 1;
  ++generation_;

  int result = 0;
  if ((threaded_ == 0 || threaded_ == 1) && (exclusive_ == 0 || exclusive_ == 1)) {
    if (threaded_ == 1) {
      result = StartThread();
    } else if (exclusive_ == 1) {
      thunk_ = CallbackThunk(this, reinterpret_cast<std::uintptr_t>(&TimerObject::TickEntry),
                             {.argumentWords = 4});
      result = thunk_ ? Arm(interval_, thunk_.As<TIMERPROC>()) : 0;
    } else {
      result = Arm(interval_, options.procedure);
    }
  }
  if (result) {
    running_ = true;
    return 1;
  }
  ClearFields();
  return 0;
}

int TimerObject::Stop() {
  if (!running_) return 0;
  running_ = false;
  ++generation_;
  const int result = threaded_ == 1 ? StopThread() : Disarm();
  ClearFields();
  return result;
}

void TimerObject::ClearFields() {
  thunk_.Free();
  timerId_ = systemTimerId_ = 0;
  interval_ = 0;
  handler_ = nullptr;
  threaded_ = exclusive_ = 0;
  userValue_ = 0;
  worker_.reset();
  if (workerThread_) CloseHandle(workerThread_);
  workerThread_ = nullptr;
}

int TimerObject::Arm(int interval, TIMERPROC procedure) {
  if (!procedure) return 0;
  systemTimerId_ = SetTimer(nullptr, timerId_, static_cast<UINT>(interval), procedure);
  return systemTimerId_ ? 1 : 0;
}

int TimerObject::Disarm() {
  if (!systemTimerId_) return 0;
  const BOOL killed = KillTimer(nullptr, systemTimerId_);
  systemTimerId_ = 0;
  return killed ? 1 : 0;
}

int TimerObject::StartThread() {
  worker_ = std::make_shared<detail::TimerWorker>();
  if (!worker_->stopEvent || !worker_->idleEvent) return 0;
  worker_->handler = handler_;
  worker_->userValue = userValue_;
  worker_->timerId = timerId_;
  worker_->interval = interval_;
  worker_->exclusive = exclusive_ == 1;
  auto* reference = new std::shared_ptr<detail::TimerWorker>(worker_);
  workerThread_ = CreateThreadPlain(&RunWorker, reference, nullptr);
  if (!workerThread_) delete reference;
  return workerThread_ ? 1 : 0;
}

int TimerObject::StopThread() {
  if (worker_) worker_->RequestStop();
  // The worker only ever blocks on waits that the event ends, so it leaves promptly; a tick
  // already running is waited for (except the caller's own), since it may use what the
  // timer's owner frees next. Both waits handle messages: a tick may be waiting for this
  // thread (a SendMessage to one of its windows).
  if (workerThread_) WaitForHandlePumping(workerThread_);
  if (worker_ && t_tickWorker != worker_.get()) WaitForHandlePumping(worker_->idleEvent);
  return 1;
}

void TimerObject::TickEntry(void** handle, HWND, UINT, UINT_PTR, DWORD) {
  static_cast<TimerObject*>(*handle)->Tick();
}

void TimerObject::Tick() {
  Disarm();
  const unsigned generation = generation_;
  if (handler_) handler_(userValue_, timerId_);
  // The handler may have stopped or restarted this timer; only the same run is armed again.
  if (running_ && generation == generation_) Arm(interval_, thunk_.As<TIMERPROC>());
}

}  // namespace tovik
