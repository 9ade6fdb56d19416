/*
 * Connects the countdown engine to the App. AppCountdownView turns the engine's view calls into
 * reads and writes on the main window's editors, buttons and links. CountdownRuntime owns the
 * engine with its clock, timers, view and sound. The handlers and timer procedures hand each event
 * to the engine through WithEngine. BuildCountdown needs the main window's handle for the timers,
 * and it points the settings window's preview and ringtone routines at the same engine, so sound
 * started from either window is stopped and reported in one place.
 */
#include "app/countdown_app.h"

#include "app/app_state.h"
#include "app/main_layout.h"
#include "app/notice_window.h"
#include "app/settings_window.h"
#include "app/theme.h"
#include "ui/core/message_wait.h"

namespace tovik {
namespace {

TextEditor& Box(App& app, DigitBox box) {
  // Hours, minutes and seconds live in mainEditors 3, 4 and 5.
  return app.mainEditors[box == DigitBox::Hours ? 3 : box == DigitBox::Minutes ? 4 : 5];
}

// The digit box with that control index, if it is one.
bool DigitBoxAt(App& app, INT_PTR index, DigitBox* box) {
  for (DigitBox b : {DigitBox::Hours, DigitBox::Minutes, DigitBox::Seconds}) {
    if (Box(app, b).ControlIndex() == index) {
      *box = b;
      return true;
    }
  }
  return false;
}

// A press on the bare window comes with the window's handle for its index.
MainControl ControlAt(App& app, HWND window, INT_PTR index) {
  if (index == app.mainButtons[1].ControlIndex()) return MainControl::ChangeTimeButton;
  if (index == app.mainButtons[2].ControlIndex()) return MainControl::StartButton;
  if (index == app.mainLinkLabels[1].ControlIndex()) return MainControl::ResetLink;
  if (index == app.mainLinkLabels[2].ControlIndex()) return MainControl::ReminderLink;
  // Buttons and links are matched first; any other index that is not the window's handle is Other,
  // which the engine treats like the window: it only hides the change-time button.
  return index == reinterpret_cast<INT_PTR>(window) ? MainControl::Window : MainControl::Other;
}

// Runs `work` on the engine when there is one, then mirrors its state into the App.
template <typename Work>
void WithEngine(Work work) {
  // Timers can still fire after FreeGlobals; this check keeps TheApp's fatal error from being
  // reached.
  if (!AppAlive()) return;
  App& app = TheApp();
  // Held for the call: the engine's waits process messages, and the App may let go of it.
  const std::shared_ptr<CountdownRuntime> runtime = app.countdown;
  // With no engine, the event is dropped and the mirrored fields keep their last values.
  if (!runtime) return;
  CountdownEngine& engine = runtime->Engine();
  work(app, engine);
  app.countdownFinished = engine.Finished() ? 1 : 0;
  app.countdownPaused = engine.Paused() ? 1 : 0;
}

}  // namespace

Text AppCountdownView::DigitText(DigitBox box) { return Box(app_, box).Caption(); }

void AppCountdownView::SetDigitText(DigitBox box, const Text& text) {
  Box(app_, box).Caption(text);
  // Only the hours box can grow past two digits, so only it has its font refitted on each set.
  if (box == DigitBox::Hours) FitHoursFont();
}

void AppCountdownView::FitHoursFont() {
  TextEditor& hours = Box(app_, DigitBox::Hours);
  const int twoDigits = DigitFontSizeFor(app_.mainWindow->Width(), app_.mainWindow->Height());
  // The size is worked out from the window's current width and height and the text's digit count;
  // the font is only set when that size changes, so most ticks leave it alone.
  const int size = DigitFontSizeForText(twoDigits, hours.Caption());
  if (size != hours.Font().size) hours.SetFont({.size = size});
}

void AppCountdownView::SetStartButton(CountdownPhase state) {
  PushButton& button = app_.mainButtons[2];
  button.SetTipText(StateWord(state));
  // Theme icon 2 shows while running; paused and stopped share icon 3.
  const Bytes& face = ThemeIcon(app_, state == CountdownPhase::Running ? 2 : 3);
  button.SetStateImages({.normal = face, .hover = face, .pressed = face});
  button.Refresh();
}

void AppCountdownView::SetDigitsRed(bool red) {
  SetDigitColorMode(app_, red ? DigitColorMode::Red : DigitColorMode::Normal);
}

void AppCountdownView::SetReminderLinkText(const Text& text) {
  app_.mainLinkLabels[2].Caption(text);
}

void AppCountdownView::SetPreviewButtonText(const Text& text) {
  if (setPreviewText_) setPreviewText_(text);
}

bool AppCountdownView::ChangeTimeButtonVisible() {
  return app_.mainButtons[1].Visible(std::nullopt) != 0;
}

void AppCountdownView::ShowChangeTimeButton() {
  PushButton& button = app_.mainButtons[1];
  button.Visible(1);
  // The place is computed from the window's current size each time, so the button follows a resize
  // made while it was hidden.
  const Placement at =
      ComputeMainLayout(app_.mainWindow->Width(), app_.mainWindow->Height()).changeTimeButton;
  button.Move({.left = at.left, .top = at.top, .width = at.width, .height = at.height});
}

void AppCountdownView::HideChangeTimeButton() { app_.mainButtons[1].Visible(0); }

bool AppCountdownView::NoticeVisible() { return NoticeShowing(app_) != 0; }

void AppCountdownView::ShowNotice(const Text& text) { tovik::ShowNotice(app_, text); }

bool AppCountdownView::RingAtEnd() { return app_.settings.ringAtEnd; }

Text AppCountdownView::RingtonePath() { return app_.ringtonePath; }

void AppCountdownView::Delay(int ms) { SleepPumpingMessages(ms); }

// Members are built in declaration order, so the clock, timers, view and sound all exist before
// engine_ is built from them.
CountdownRuntime::CountdownRuntime(App& app, HWND mainWindow, SoundDevice& device)
    : timers_(mainWindow, {OnCountdownTimer, OnCountUpTimer, OnRingtoneTimer}),
      view_(app),
      sound_(device, app.appName, app.dataFolder + kDefaultRingtoneName),
      engine_({clock_, timers_, view_, sound_, app.File()}) {}

// Closes the MCI device before the members are destroyed, so a ringtone still playing does not
// outlive the runtime.
CountdownRuntime::~CountdownRuntime() { sound_.MciClose(); }

void BuildCountdown(App& app, SoundDevice& device) {
  app.countdown =
      std::make_shared<CountdownRuntime>(app, app.mainWindow->WindowHandle(), device);
  // The settings window's preview plays through the same sound, so the end check and both
  // texts follow it wherever it was started.
  app.countdown->View().SetPreviewTextRoutine([](const Text& text) {
    // A plain function pointer captures nothing, so the routine reaches the button through TheApp.
    App& a = TheApp();
    a.settingsButtons[static_cast<int>(SettingsButton::Preview)].Caption(text);
  });
  SettingsWindowRoutines routines = app.settingsWindow->Routines();
  routines.playRingtone = [](App& a) {
    if (a.countdown) a.countdown->Engine().PlayReminder();
  };
  // The window's close and ringtone choice stop the sound but leave the link's text; the
  // preview sets the link through the engine, which answers the link's next press by it.
  routines.stopRingtone = [](App& a) {
    if (a.countdown) a.countdown->Engine().StopSound();
  };
  routines.setReminderLinkText = [](App& a, const Text& text) {
    if (a.countdown) {
      a.countdown->Engine().ShowReminderLinkText(text);
    } else {
      // With no engine, this sets the label's text directly, and there is no engine state to
      // update.
      SetReminderLinkText(a, text);
    }
  };
  app.settingsWindow->SetRoutines(routines);
}

void InstallCountdownHandlers(MainWindow& window) {
  MainWindowRoutines routines = window.Routines();
  routines.countdown = {.buttonDown = &OnMainButtonDown,
                        .digitFocus = &OnTimeDigitFocus,
                        .digitLeft = &PadTimeDigit,
                        .digitChanged = &ValidateTimeInput};
  window.SetRoutines(routines);
}

LRESULT CALLBACK OnMainButtonDown(HWND window, INT_PTR index, int, int, int) {
  WithEngine([&](App& app, CountdownEngine& engine) {
    engine.OnMainButtonDown(ControlAt(app, window, index));
  });
  return 1;
}

LRESULT CALLBACK OnTimeDigitFocus(HWND, INT_PTR index) {
  WithEngine([&](App& app, CountdownEngine& engine) {
    DigitBox box;
    if (DigitBoxAt(app, index, &box)) engine.OnTimeDigitFocus();
  });
  return 1;
}

LRESULT CALLBACK PadTimeDigit(HWND, INT_PTR index) {
  WithEngine([&](App& app, CountdownEngine& engine) {
    DigitBox box;
    if (DigitBoxAt(app, index, &box)) {
      engine.PadTimeDigit(box);
    } else {
      // Leaving any control other than the three boxes hides the change-time button.
      app.mainButtons[1].Visible(0);
    }
  });
  return 1;
}

LRESULT CALLBACK ValidateTimeInput(HWND, INT_PTR index) {
  WithEngine([&](App& app, CountdownEngine& engine) {
    DigitBox box;
    if (DigitBoxAt(app, index, &box)) engine.ValidateTimeInput(box);
  });
  return 1;
}

void CALLBACK OnCountdownTimer(HWND, UINT, UINT_PTR, DWORD) {
  // Each timer procedure only forwards the tick; WithEngine skips it when the App or the engine is
  // gone.
  WithEngine([](App&, CountdownEngine& engine) { engine.CountdownTick(); });
}

void CALLBACK OnCountUpTimer(HWND, UINT, UINT_PTR, DWORD) {
  WithEngine([](App&, CountdownEngine& engine) { engine.CountUpTick(); });
}

void CALLBACK OnRingtoneTimer(HWND, UINT, UINT_PTR, DWORD) {
  WithEngine([](App&, CountdownEngine& engine) { engine.CheckRingtoneEnd(); });
}

}  // namespace tovik
