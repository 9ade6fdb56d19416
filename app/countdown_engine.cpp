#include "app/countdown_engine.h"

#include <algorithm>

#include "app/countdown_state.h"

namespace tovik {
namespace {

constexpr std::int64_t kSecondMs = 1000;
// A timer may fire this much before the second it was armed for (tick-count granularity, a
// loaded machine) and still count as that second.
constexpr std::int64_t kEarlyToleranceMs = 250;
constexpr int kDisplayDelayMs = 20;
constexpr int kEndDelayMs = 200;
constexpr UINT kRingtoneCheckMs = 100;

}  // namespace

std::int64_t TickCountClock::NowMs() { return static_cast<std::int64_t>(GetTickCount64()); }

const char* StateWord(CountdownPhase state) {
  switch (state) {
    case CountdownPhase::Running: return CountdownState::kRunning;
    case CountdownPhase::Paused: return CountdownState::kPaused;
    case CountdownPhase::Stopped: break;
  }
  return CountdownState::kStopped;
}

std::int64_t CountdownEngine::SecondsSince(std::int64_t originMs, std::int64_t nowMs) {
  const std::int64_t ms = nowMs - originMs + kEarlyToleranceMs;
  return ms >= 0 ? ms / kSecondMs : -((-ms + kSecondMs - 1) / kSecondMs);
}

void CountdownEngine::ArmForNextSecond(MainWindowTimer timer, std::int64_t originMs,
                                       std::int64_t seconds) {
  const std::int64_t due = originMs + (seconds + 1) * kSecondMs;
  const std::int64_t delay = std::clamp<std::int64_t>(due - s_.clock.NowMs(), 1, 2 * kSecondMs);
  s_.timers.SetWindowTimer(timer, static_cast<UINT>(delay));
}

void CountdownEngine::OnMainButtonDown(MainControl control) {
  if (s_.view.ChangeTimeButtonVisible()) s_.view.HideChangeTimeButton();
  switch (control) {
    case MainControl::ResetLink:
      Reset();
      break;
    case MainControl::ReminderLink:
      if (linkSaysStop_) {
        StopReminder();
      } else {
        PlayReminder();
      }
      break;
    case MainControl::ChangeTimeButton:
      ConfirmChangeTime();
      break;
    case MainControl::StartButton:
      if (state_ == CountdownPhase::Stopped) {
        Start();
      } else if (state_ == CountdownPhase::Running) {
        Pause();
      } else {
        Continue();
      }
      break;
    case MainControl::Window:
    case MainControl::Other:
      break;
  }
}

void CountdownEngine::Reset() {
  ++epoch_;
  ended_ = false;
  s_.view.SetDigitsRed(false);
  finished_ = false;
  s_.sound.MciClose();
  s_.timers.KillWindowTimer(MainWindowTimer::Countdown);
  s_.timers.KillWindowTimer(MainWindowTimer::CountUp);
  s_.timers.KillWindowTimer(MainWindowTimer::RingtoneEnd);
  state_ = CountdownPhase::Stopped;
  s_.view.SetStartButton(state_);
  linkSaysStop_ = false;
  s_.view.SetReminderLinkText(kReminderText);
  s_.view.SetDigitText(DigitBox::Minutes, presets_.minutes);
  s_.view.SetDigitText(DigitBox::Hours, presets_.hours);
  s_.view.SetDigitText(DigitBox::Seconds, presets_.seconds);
}

void CountdownEngine::Start() {
  // The sound stops, but its texts stay until one of its buttons is pressed.
  s_.sound.MciClose();
  s_.timers.KillWindowTimer(MainWindowTimer::RingtoneEnd);
  s_.timers.KillWindowTimer(MainWindowTimer::CountUp);
  // The time the boxes show, typed over or not; after an end they show the end or the time
  // since it, so the preset counts then.
  RunFrom(SecondsOf(CountableTime(ended_ ? presets_ : BoxTexts(), presets_)));
  s_.view.SetDigitsRed(false);
}

DigitTexts CountdownEngine::CountableTime(const DigitTexts& shown, const DigitTexts& instead) {
  if (TimeInRange(shown)) return shown;
  // A value beyond its limit was refused with a notice: it never counts, and the boxes show
  // what does.
  ShowDigits(instead);
  return instead;
}

void CountdownEngine::Pause() {
  ++epoch_;  // a tick waiting in its display delay must not end a paused countdown
  state_ = CountdownPhase::Paused;
  s_.view.SetStartButton(state_);
  paused_ = true;
  pausedAt_ = BoxTexts();
}

void CountdownEngine::Continue() {
  // What the boxes show, typed over or not, becomes the time left; a value beyond its limit
  // leaves the time left at the pause.
  RunFrom(SecondsOf(CountableTime(BoxTexts(), pausedAt_)));
}

DigitTexts CountdownEngine::BoxTexts() {
  return {s_.view.DigitText(DigitBox::Hours), s_.view.DigitText(DigitBox::Minutes),
          s_.view.DigitText(DigitBox::Seconds)};
}

void CountdownEngine::RunFrom(std::int64_t seconds) {
  ++epoch_;
  ended_ = false;
  finished_ = false;
  paused_ = false;
  state_ = CountdownPhase::Running;
  s_.view.SetStartButton(state_);
  startMs_ = s_.clock.NowMs();
  durationS_ = seconds;
  s_.timers.SetWindowTimer(MainWindowTimer::Countdown, static_cast<UINT>(kSecondMs));
}

void CountdownEngine::ConfirmChangeTime() {
  const DigitTexts typed = BoxTexts();
  if (!TimeInRange(typed)) {
    s_.view.ShowNotice(kInvalidTimeNotice);
    return;
  }
  s_.view.HideChangeTimeButton();
  // The new preset holds for this run even when the file cannot take it.
  presets_ = typed;
  const bool saved = WritePresetTime(s_.presets, {typed.hours, typed.minutes, typed.seconds});
  s_.view.ShowNotice(saved ? kTimeChangedNotice : kSettingsNotSavedNotice);
}

void CountdownEngine::ShowDigits(const DigitTexts& digits) {
  // A box whose text stays is not set, so it is not redrawn.
  const struct {
    DigitBox box;
    const Text& text;
  } boxes[] = {{DigitBox::Hours, digits.hours},
               {DigitBox::Minutes, digits.minutes},
               {DigitBox::Seconds, digits.seconds}};
  for (const auto& b : boxes) {
    if (s_.view.DigitText(b.box) != b.text) s_.view.SetDigitText(b.box, b.text);
  }
}

void CountdownEngine::CountdownTick() {
  if (paused_ || state_ != CountdownPhase::Running) return;
  if (s_.view.ChangeTimeButtonVisible()) s_.view.HideChangeTimeButton();
  const std::int64_t elapsed = SecondsSince(startMs_, s_.clock.NowMs());
  shownS_ = elapsed;
  ShowDigits(DigitTextsFor(durationS_ - elapsed));
  // A tick inside another tick's delay (a notice or a save may hold that delay for seconds)
  // keeps the digits going and arms or ends itself at once; the waiting tick then goes on from
  // the last second shown, and only if the run it showed still runs, so nothing is done twice.
  if (!ticking_) {
    const std::uint64_t epoch = epoch_;
    ticking_ = true;
    s_.view.Delay(kDisplayDelayMs);
    ticking_ = false;
    if (epoch != epoch_ || state_ != CountdownPhase::Running) return;
  }
  if (durationS_ - shownS_ >= 1) {
    ArmForNextSecond(MainWindowTimer::Countdown, startMs_, shownS_);
  } else {
    EndCountdown();
  }
}

void CountdownEngine::EndCountdown() {
  ended_ = true;
  state_ = CountdownPhase::Stopped;
  s_.view.SetStartButton(state_);
  s_.timers.KillWindowTimer(MainWindowTimer::Countdown);
  if (s_.view.RingAtEnd()) PlayReminder({.neverSilent = true});
  const std::uint64_t epoch = epoch_;
  s_.view.Delay(kEndDelayMs);
  if (epoch != epoch_) return;  // a start or reset came first
  s_.view.SetDigitsRed(true);
  // The count-up runs from the real end: the target, or, for a target that was never ahead,
  // the first tick that ended it.
  endMs_ = std::max(startMs_ + durationS_ * kSecondMs, startMs_ + kSecondMs);
  finished_ = true;
  ArmForNextSecond(MainWindowTimer::CountUp, endMs_, SecondsSince(endMs_, s_.clock.NowMs()));
}

void CountdownEngine::CountUpTick() {
  if (!finished_) return;
  countedUpS_ = SecondsSince(endMs_, s_.clock.NowMs());
  ShowDigits(DigitTextsFor(countedUpS_));
  // As for the countdown's tick: one inside another tick's delay shows and re-arms at once.
  if (!ticking_) {
    const std::uint64_t epoch = epoch_;
    ticking_ = true;
    s_.view.Delay(kDisplayDelayMs);
    ticking_ = false;
    if (epoch != epoch_ || !finished_) return;
  }
  ArmForNextSecond(MainWindowTimer::CountUp, endMs_, countedUpS_);
}

void CountdownEngine::PlayReminder(const PlayOptions& options) {
  s_.sound.MciPlay(s_.view.RingtonePath(), options);
  s_.timers.SetWindowTimer(MainWindowTimer::RingtoneEnd, kRingtoneCheckMs);
  linkSaysStop_ = true;
  s_.view.SetPreviewButtonText(kStopSoundText);
  s_.view.SetReminderLinkText(kStopSoundText);
}

void CountdownEngine::StopReminder() {
  s_.sound.MciClose();
  s_.timers.KillWindowTimer(MainWindowTimer::RingtoneEnd);
  linkSaysStop_ = false;
  s_.view.SetReminderLinkText(kReminderText);
  s_.view.SetPreviewButtonText(kPreviewText);
}

void CountdownEngine::StopSound() {
  s_.sound.MciClose();
  s_.timers.KillWindowTimer(MainWindowTimer::RingtoneEnd);
}

void CountdownEngine::ShowReminderLinkText(const Text& text) {
  linkSaysStop_ = text == kStopSoundText;
  s_.view.SetReminderLinkText(text);
}

void CountdownEngine::CheckRingtoneEnd() {
  if (!s_.sound.PlaybackEnded()) return;
  s_.timers.KillWindowTimer(MainWindowTimer::RingtoneEnd);
  linkSaysStop_ = false;
  s_.view.SetReminderLinkText(kReminderText);
  s_.view.SetPreviewButtonText(kPreviewText);
}

void CountdownEngine::OnTimeDigitFocus() {
  if (!s_.view.ChangeTimeButtonVisible()) s_.view.ShowChangeTimeButton();
}

void CountdownEngine::PadTimeDigit(DigitBox box) {
  const Text text = s_.view.DigitText(box);
  const Text padded = PadDigit(text);
  if (padded != text) s_.view.SetDigitText(box, padded);
  s_.view.HideChangeTimeButton();
}

void CountdownEngine::ValidateTimeInput(DigitBox box) {
  if (s_.view.NoticeVisible()) return;
  const Text text = s_.view.DigitText(box);
  const bool inRange = box == DigitBox::Hours     ? HoursInRange(text)
                       : box == DigitBox::Minutes ? MinutesInRange(text)
                                                  : SecondsInRange(text);
  if (!inRange) s_.view.ShowNotice(kInvalidTimeNotice);
}

}  // namespace tovik
