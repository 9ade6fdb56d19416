// The countdown on the main window: the engine with its real seams (the tick clock, the main
// window's timers, MCI, the App's controls), the handlers the main window registers and the
// timer procedures.
//
// Design
// - BuildCountdown makes the one CountdownRuntime in the App once the main window exists; the
//   handlers and timer procedures reach it through the App and do nothing without it.
// - The App's countdown fields that other parts read (`countdownFinished`, `countdownPaused`)
//   follow the engine after every call.
#pragma once

#include <windows.h>

#include <memory>

#include "app/countdown_engine.h"
#include "app/main_window.h"
#include "app/window_timers.h"

namespace tovik {

struct App;

// The view over the App's controls. The settings window's preview button is reached through a
// routine, since that window is built apart from the main window.
class AppCountdownView : public CountdownView {
 public:
  explicit AppCountdownView(App& app) : app_(app) {}
  void SetPreviewTextRoutine(void (*routine)(const Text& text)) { setPreviewText_ = routine; }
  Text DigitText(DigitBox box) override;
  void SetDigitText(DigitBox box, const Text& text) override;
  void SetStartButton(CountdownPhase state) override;
  void SetDigitsRed(bool red) override;
  void SetReminderLinkText(const Text& text) override;
  void SetPreviewButtonText(const Text& text) override;
  bool ChangeTimeButtonVisible() override;
  void ShowChangeTimeButton() override;
  void HideChangeTimeButton() override;
  bool NoticeVisible() override;
  void ShowNotice(const Text& text) override;
  bool RingAtEnd() override;
  Text RingtonePath() override;
  void Delay(int ms) override;

 private:
  // Three hour digits or more get a smaller font, so they fit the two-digit box.
  void FitHoursFont();

  App& app_;
  void (*setPreviewText_)(const Text& text) = nullptr;
};

class CountdownRuntime {
 public:
  CountdownRuntime(App& app, HWND mainWindow, SoundDevice& device);
  ~CountdownRuntime();
  CountdownRuntime(const CountdownRuntime&) = delete;
  CountdownRuntime& operator=(const CountdownRuntime&) = delete;

  CountdownEngine& Engine() { return engine_; }
  AppCountdownView& View() { return view_; }

 private:
  TickCountClock clock_;
  WindowCountdownTimers timers_;
  AppCountdownView view_;
  ReminderSound sound_;
  CountdownEngine engine_;
};

// Gives the window the countdown's handlers, which BuildMainWindow registers on it, its
// buttons, links and digit boxes.
void InstallCountdownHandlers(MainWindow& window);
// The engine for the built main window, playing through `device`, and the settings window's
// sound routines wired to it.
void BuildCountdown(App& app, SoundDevice& device = SystemSoundDevice());

LRESULT CALLBACK OnMainButtonDown(HWND window, INT_PTR index, int x, int y, int keys);
LRESULT CALLBACK OnTimeDigitFocus(HWND window, INT_PTR index);
LRESULT CALLBACK PadTimeDigit(HWND window, INT_PTR index);
LRESULT CALLBACK ValidateTimeInput(HWND window, INT_PTR index);
void CALLBACK OnCountdownTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
void CALLBACK OnCountUpTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
void CALLBACK OnRingtoneTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

}  // namespace tovik
