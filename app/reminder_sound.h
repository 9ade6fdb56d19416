// The reminder sound: one MP3 played once through MCI under the program's alias, and the check
// that tells when it has ended.
//
// Design
// - SoundDevice is the seam to the sound system (open, play, status, close of one named
//   device); MciSoundDevice is the real one over MCI command strings, tests give a recorder.
// - A play on demand (the reminder link, the preview) plays the chosen file or nothing, so a
//   broken file is heard to be broken; its end is seen at the first check.
// - A countdown that ends silently is what users of a timer fear most: at the end, a chosen
//   file that cannot be opened or played (missing, damaged, or a path that cannot be written
//   into a command, such as one holding a double quote) gives way to the built-in default
//   tone, and so does one that the sound system takes but stops at once with nothing played
//   (it reports no length, or position 0 at the first check when less time has passed since
//   the play than the sound lasts). A sound shorter than the first check has played whole by
//   then, and some drivers read position 0 once it has ended: it gets no tone after it. When
//   even the tone fails, the system's own alert sounds.
// - The end is the device's mode "stopped" (or no device at all), not a comparison of the
//   position with the length, which some drivers never make equal. A device that has ended is
//   closed; every device opened is closed on every path.
#pragma once

#include <cstdint>

#include "services/bytes.h"

namespace tovik {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Opens the file as the device `alias`; true when the sound system took it.
  virtual bool Open(const Text& path, const Text& alias) = 0;
  // Starts playing once, without waiting; true when it started.
  virtual bool Play(const Text& alias) = 0;
  // The device's mode ("playing", "stopped", ...); empty when there is no such device.
  virtual Text Mode(const Text& alias) = 0;
  // Where the playback stands and how long the sound is (the device's time format); 0 when the
  // device cannot tell.
  virtual long Position(const Text& alias) = 0;
  virtual long Length(const Text& alias) = 0;
  // Stops and releases the device; true when there was one.
  virtual bool Close(const Text& alias) = 0;
  // The system's alert sound: the last resort when no file plays.
  virtual void Alert() = 0;
  // Milliseconds on a clock that never goes back, to tell how long a sound had to play.
  virtual std::uint64_t NowMs();
};

// The device over MCI command strings (mciSendStringA).
class MciSoundDevice : public SoundDevice {
 public:
  bool Open(const Text& path, const Text& alias) override;
  bool Play(const Text& alias) override;
  Text Mode(const Text& alias) override;
  long Position(const Text& alias) override;
  long Length(const Text& alias) override;
  bool Close(const Text& alias) override;
  void Alert() override;
};

// The one device process-wide.
MciSoundDevice& SystemSoundDevice();

struct PlayOptions {
  // The end of a countdown: when the file plays nothing, the fallback tone or the alert does.
  bool neverSilent = false;
};

class ReminderSound {
 public:
  // `fallbackPath` is the built-in tone played when a chosen file does not play at an end.
  ReminderSound(SoundDevice& device, Text alias, Text fallbackPath)
      : device_(device), alias_(std::move(alias)), fallbackPath_(std::move(fallbackPath)) {}

  // Plays the file from its beginning, stopping whatever played before. True when a file
  // plays (the chosen one or, never silent, the fallback); false when nothing or only the alert
  // sounded.
  bool MciPlay(const Text& path, const PlayOptions& options = {});
  // Stops and releases the sound; true when one was open.
  bool MciClose();
  // True once the sound has ended or nothing is open; an ended device is closed. Never silent,
  // a file that ended having played nothing is followed by the fallback (then not ended yet).
  bool PlaybackEnded();

  const Text& Alias() const { return alias_; }
  void SetFallbackPath(Text path) { fallbackPath_ = std::move(path); }

 private:
  // What plays, as far as the end check cares.
  enum class Playing { Nothing, OnDemand, ChosenAtEnd, FallbackAtEnd };

  bool OpenAndPlay(const Text& path);
  // Never silent: the fallback tone (unless it is what failed), else the alert. True when the
  // tone plays.
  bool PlayFallback(const Text& failedPath);
  // The stopped device played nothing: no length, or position 0 at the first look before the
  // sound had the time to play whole.
  bool PlayedNothing(bool firstCheck);

  SoundDevice& device_;
  Text alias_;
  Text fallbackPath_;
  Playing playing_ = Playing::Nothing;
  Text playingPath_;
  bool firstCheck_ = false;
  std::uint64_t playStartMs_ = 0;  // when the sound now open was started
};

// A path can go into a command only when it has no double quote and is not empty.
bool PathFitsCommand(const Text& path);

}  // namespace tovik
