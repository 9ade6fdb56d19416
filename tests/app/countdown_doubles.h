// Test doubles for the countdown engine: a clock moved by hand, timers that fire when the test
// says (early or late as it likes), a view that keeps what the controls would show and a sound
// device that records its commands.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/countdown_engine.h"
#include "app/reminder_sound.h"
#include "app/settings_file.h"
#include "tests/support/files.h"

namespace tovik {

inline void PrintTo(const DigitTexts& d, std::ostream* out) {
  *out << d.hours << ":" << d.minutes << ":" << d.seconds;
}

}  // namespace tovik

namespace tovik::test {

// The sound's alias and the built-in tone it falls back to, in the tests.
inline constexpr char kAlias[] = "Tovik";
inline constexpr char kFallback[] = "C:\\data\\钢琴2.mp3";

class ManualClock : public CountdownClock {
 public:
  std::int64_t NowMs() override { return now; }
  void Advance(std::int64_t ms) { now += ms; }
  std::int64_t now = 1'000'000;
};

class ManualTimers : public CountdownTimers {
 public:
  struct Timer {
    UINT period = 0;
    std::int64_t due = 0;
  };
  explicit ManualTimers(ManualClock& clock) : clock_(clock) {}

  bool SetWindowTimer(MainWindowTimer timer, UINT periodMs) override {
    active[timer] = {periodMs, clock_.now + periodMs};
    ++sets;
    return true;
  }
  bool KillWindowTimer(MainWindowTimer timer) override { return active.erase(timer) > 0; }

  bool Active(MainWindowTimer timer) const { return active.count(timer) > 0; }
  UINT Period(MainWindowTimer timer) const {
    auto it = active.find(timer);
    return it == active.end() ? 0 : it->second.period;
  }

  std::map<MainWindowTimer, Timer> active;
  int sets = 0;

 private:
  ManualClock& clock_;
};

class RecordingView : public CountdownView {
 public:
  explicit RecordingView(ManualClock& clock) : clock_(clock) {}

  Text DigitText(DigitBox box) override { return Box(box); }
  void SetDigitText(DigitBox box, const Text& text) override {
    Box(box) = text;
    ++digitSets;
  }
  void SetStartButton(CountdownPhase state) override {
    tipText = StateWord(state);
    pauseFace = state == CountdownPhase::Running;
    ++startButtonRefreshes;
  }
  void SetDigitsRed(bool on) override {
    red = on;
    if (on) ++redTurns;
  }
  void SetReminderLinkText(const Text& text) override { linkText = text; }
  void SetPreviewButtonText(const Text& text) override { previewText = text; }
  bool ChangeTimeButtonVisible() override { return changeTimeVisible; }
  void ShowChangeTimeButton() override {
    changeTimeVisible = true;
    ++changeTimeShows;
  }
  void HideChangeTimeButton() override { changeTimeVisible = false; }
  bool NoticeVisible() override { return noticeVisible; }
  void ShowNotice(const Text& text) override { notices.push_back(text); }
  bool RingAtEnd() override { return ringAtEnd; }
  Text RingtonePath() override { return ringtonePath; }
  void Delay(int ms) override {
    delays.push_back(ms);
    clock_.Advance(ms);
    if (onDelay) onDelay(ms);
  }

  DigitTexts Digits() const { return {hours, minutes, seconds}; }
  Text& Box(DigitBox box) {
    return box == DigitBox::Hours ? hours : box == DigitBox::Minutes ? minutes : seconds;
  }

  Text hours = "00", minutes = "00", seconds = "60";
  Text tipText = "启动";
  bool pauseFace = false;
  bool red = false;
  int redTurns = 0;  // calls that turned the digits red
  Text linkText = "提醒";
  Text previewText = "试听";
  bool changeTimeVisible = false;
  bool noticeVisible = false;
  bool ringAtEnd = true;
  Text ringtonePath = "C:\\tones\\钢琴2.mp3";
  std::vector<Text> notices;
  std::vector<int> delays;
  std::function<void(int)> onDelay;
  int digitSets = 0;
  int startButtonRefreshes = 0;
  int changeTimeShows = 0;

 private:
  ManualClock& clock_;
};

// Records every command; files in `unplayable` cannot be opened, `playFails` refuses every play,
// files in `undecodable` open and play but stop at once with no length (a damaged file). Every
// other file lasts kLength, or what `lengths` gives for its path; `now` is the device's clock.
class RecordingSoundDevice : public SoundDevice {
 public:
  static constexpr long kLength = 3000;

  bool Open(const Text& path, const Text& alias) override {
    log.push_back("open " + path + " " + alias);
    if (unplayable.count(path) || open.count(alias)) return false;
    open[alias] = path;
    return true;
  }
  bool Play(const Text& alias) override {
    log.push_back("play " + alias);
    if (playFails || !open.count(alias)) return false;
    modes[alias] = undecodable.count(open[alias]) ? "stopped" : "playing";
    return true;
  }
  Text Mode(const Text& alias) override {
    if (!open.count(alias)) return "";
    auto it = modes.find(alias);
    return it == modes.end() ? "stopped" : it->second;
  }
  long Position(const Text& alias) override {
    auto it = positions.find(alias);
    return open.count(alias) && it != positions.end() ? it->second : 0;
  }
  long Length(const Text& alias) override {
    auto it = open.find(alias);
    if (it == open.end() || undecodable.count(it->second)) return 0;
    auto length = lengths.find(it->second);
    return length == lengths.end() ? kLength : length->second;
  }
  bool Close(const Text& alias) override {
    log.push_back("close " + alias);
    modes.erase(alias);
    positions.erase(alias);
    return open.erase(alias) > 0;
  }
  void Alert() override { log.push_back("alert"); }
  std::uint64_t NowMs() override { return now; }

  // The file plays on to `position`.
  void PlayTo(const Text& alias, long position) { positions[alias] = position; }
  // The file plays to its end, where the position reads `position` (0 on some drivers).
  void Finish(const Text& alias, long position = kLength) {
    modes[alias] = "stopped";
    positions[alias] = position;
  }
  Text PlayingPath(const Text& alias) const {
    auto it = open.find(alias);
    return it == open.end() ? "" : it->second;
  }

  std::vector<Text> log;
  std::set<Text> unplayable;
  std::set<Text> undecodable;
  bool playFails = false;
  std::map<Text, Text> open;  // alias -> path
  std::map<Text, Text> modes;
  std::map<Text, long> positions;
  std::map<Text, long> lengths;  // path -> length
  std::uint64_t now = 0;
};

// A countdown engine on the doubles above, its presets in a scratch settings file.
struct CountdownRig {
  ScratchFolder folder;
  SettingsFile presets{folder.path() + "pemor.dll"};
  ManualClock clock;
  ManualTimers timers{clock};
  RecordingView view{clock};
  RecordingSoundDevice device;
  ReminderSound sound{device, kAlias, kFallback};
  CountdownEngine engine{{clock, timers, view, sound, presets}};
};

}  // namespace tovik::test
