// The countdown engine: start, pause, continue, reset, the change of the preset time, the tick
// that shows the time left, the end (sound, red digits) and the count-up after it.
//
// Design
// - The engine is plain C++ behind four seams: a clock, the main window's timers, the view (the
//   digit boxes, the start button, the links, notices) and the reminder sound. The program
//   gives the real ones; tests drive hours of countdown in milliseconds through doubles.
// - Time is measured on a clock that counts sleep but not changes of the wall clock, so setting
//   the clock, a daylight-saving switch or a time sync never moves the time left, while a
//   machine that slept wakes to the right time left (or to the end, rung once, counting up from
//   the real end).
// - The display counts whole seconds from the countdown's own start. Every tick re-arms its
//   timer for the next whole second, and a tick that comes a little early still counts as the
//   second it was aimed at: a steady countdown shows every second exactly once.
// - A tick waits 20 ms after it shows, messages flowing. A tick that comes in that wait (held
//   there for seconds by a notice or a save) shows its second at once and arms or ends the run
//   itself; the waiting tick afterwards goes on from the last second shown.
// - The end waits 200 ms (messages keep flowing) before it turns the digits red; a press on
//   the start button or the reset link in that time wins, and the rest of the end is dropped.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/countdown_text.h"
#include "app/reminder_sound.h"
#include "app/settings_file.h"

namespace tovik {

// The main window's timers and their ids.
enum class MainWindowTimer : UINT_PTR { Countdown = 1, CountUp = 2, RingtoneEnd = 3 };

// Where the countdown stands; the start button's tooltip text is its state word.
enum class CountdownPhase { Stopped, Running, Paused };
// "启动", "暂停", "继续" (CountdownState).
const char* StateWord(CountdownPhase state);

enum class DigitBox { Hours, Minutes, Seconds };

// What a press landed on.
enum class MainControl { Window, ChangeTimeButton, StartButton, ResetLink, ReminderLink, Other };

inline constexpr char kReminderText[] = "提醒";
inline constexpr char kPreviewText[] = "试听";
inline constexpr char kStopSoundText[] = "停止";
inline constexpr char kInvalidTimeNotice[] = "你输入的时间不规范请重试";
inline constexpr char kTimeChangedNotice[] = "当前倒计时时间，已修改成功";

// Milliseconds that keep counting while the machine sleeps and ignore changes of the wall clock.
class CountdownClock {
 public:
  virtual ~CountdownClock() = default;
  virtual std::int64_t NowMs() = 0;
};

// GetTickCount64: counts sleep and hibernation, never goes back.
class TickCountClock : public CountdownClock {
 public:
  std::int64_t NowMs() override;
};

class CountdownTimers {
 public:
  virtual ~CountdownTimers() = default;
  // Starts the timer, or restarts it with the new period; false when it could not be set.
  virtual bool SetWindowTimer(MainWindowTimer timer, UINT periodMs) = 0;
  virtual bool KillWindowTimer(MainWindowTimer timer) = 0;
};

// The controls the engine works on.
class CountdownView {
 public:
  virtual ~CountdownView() = default;
  virtual Text DigitText(DigitBox box) = 0;
  virtual void SetDigitText(DigitBox box, const Text& text) = 0;
  // Tooltip text (the state word), face (pause icon while running, play icon otherwise) and a
  // redraw of the start button.
  virtual void SetStartButton(CountdownPhase state) = 0;
  virtual void SetDigitsRed(bool red) = 0;
  virtual void SetReminderLinkText(const Text& text) = 0;
  virtual void SetPreviewButtonText(const Text& text) = 0;
  virtual bool ChangeTimeButtonVisible() = 0;
  // Shows it in its place for the window's size.
  virtual void ShowChangeTimeButton() = 0;
  virtual void HideChangeTimeButton() = 0;
  virtual bool NoticeVisible() = 0;
  virtual void ShowNotice(const Text& text) = 0;
  // The live settings: the end reminder switch and the chosen tone.
  virtual bool RingAtEnd() = 0;
  virtual Text RingtonePath() = 0;
  // Waits while window messages are processed.
  virtual void Delay(int ms) = 0;
};

struct CountdownSeams {
  CountdownClock& clock;
  CountdownTimers& timers;
  CountdownView& view;
  ReminderSound& sound;
  SettingsFile presets;  // written at a confirmed change of the time, never read
};

class CountdownEngine {
 public:
  explicit CountdownEngine(const CountdownSeams& seams) : s_(seams) {}

  // A press on the main window or one of its controls.
  void OnMainButtonDown(MainControl control);
  // The timers' bodies.
  void CountdownTick();
  void CountUpTick();
  void CheckRingtoneEnd();
  // The preset time the boxes show after a reset and a start after an end counts from; the
  // program sets it from the file at start-up, a confirmed change of the time replaces it.
  void SetPresets(const DigitTexts& presets) { presets_ = presets; }
  const DigitTexts& Presets() const { return presets_; }
  // The digit boxes' handlers.
  void OnTimeDigitFocus();
  void PadTimeDigit(DigitBox box);
  void ValidateTimeInput(DigitBox box);

  // The sound with both its texts, as the reminder link and the preview button use them.
  void PlayReminder(const PlayOptions& options = {});
  void StopReminder();
  // Stops the sound and its end check; both texts stay as they read.
  void StopSound();
  // The reminder link's text, set from elsewhere (the settings window's preview).
  void ShowReminderLinkText(const Text& text);

  CountdownPhase State() const { return state_; }
  bool Paused() const { return paused_; }
  bool Finished() const { return finished_; }
  // Whether the sound's texts read "停止".
  bool ReminderTextsSayStop() const { return linkSaysStop_; }

 private:
  void Start();
  void Pause();
  void Continue();
  void Reset();
  void ConfirmChangeTime();
  DigitTexts BoxTexts();
  // `shown` when every part is within its limit, else `instead`, which the boxes then show.
  DigitTexts CountableTime(const DigitTexts& shown, const DigitTexts& instead);
  void RunFrom(std::int64_t seconds);
  void EndCountdown();
  void ShowDigits(const DigitTexts& digits);
  // Whole seconds from `originMs` to `nowMs`, a tick up to the tolerance early counting as due.
  static std::int64_t SecondsSince(std::int64_t originMs, std::int64_t nowMs);
  // Re-arms the timer for the next whole second after `seconds` counted from `originMs`.
  void ArmForNextSecond(MainWindowTimer timer, std::int64_t originMs, std::int64_t seconds);

  CountdownSeams s_;
  CountdownPhase state_ = CountdownPhase::Stopped;
  bool paused_ = false;
  bool finished_ = false;
  bool ended_ = false;  // from the end of a run until the next start or reset
  bool linkSaysStop_ = false;
  bool ticking_ = false;  // a tick waits in its display delay
  std::int64_t shownS_ = 0;      // the second from the start the latest countdown tick showed
  std::int64_t countedUpS_ = 0;  // the second from the end the latest count-up tick showed
  // Moves at every press that sets the countdown up anew, so a wait can see it was overtaken.
  std::uint64_t epoch_ = 0;
  std::int64_t startMs_ = 0;     // the running countdown's start
  std::int64_t durationS_ = 0;   // its length in seconds
  std::int64_t endMs_ = 0;       // after the end: the moment the count-up counts from
  DigitTexts presets_{"00", "00", "60"};
  DigitTexts pausedAt_;  // what the boxes showed when the countdown was paused
};

}  // namespace tovik
