// The reminder sound: one MP3 played once through MCI under the program's alias, and the check
// that tells when it has ended.
//
// Design
// - SoundDevice is the seam to the sound system (open, play, mode, close of one named device);
//   MciSoundDevice is the real one over MCI command strings, tests give a recorder.
// - A countdown that ends silently is what users of a timer fear most: when the chosen file
//   cannot be opened or played (missing, damaged, or a path that cannot be written into a
//   command, such as one holding a double quote) the built-in default tone plays instead, and
//   when even that fails, the system's own alert sound.
// - The end is the device's mode "stopped" (or no device at all), not a comparison of the
//   position with the length, which some drivers never make equal. A device that has ended is
//   closed; every device opened is closed on every path.
#pragma once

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
  // Stops and releases the device; true when there was one.
  virtual bool Close(const Text& alias) = 0;
  // The system's alert sound: the last resort when no file plays.
  virtual void Alert() = 0;
};

// The device over MCI command strings (mciSendStringA).
class MciSoundDevice : public SoundDevice {
 public:
  bool Open(const Text& path, const Text& alias) override;
  bool Play(const Text& alias) override;
  Text Mode(const Text& alias) override;
  bool Close(const Text& alias) override;
  void Alert() override;
};

// The one device process-wide.
MciSoundDevice& SystemSoundDevice();

class ReminderSound {
 public:
  // `fallbackPath` is the built-in tone played when a chosen file does not play.
  ReminderSound(SoundDevice& device, Text alias, Text fallbackPath)
      : device_(device), alias_(std::move(alias)), fallbackPath_(std::move(fallbackPath)) {}

  // Plays the file from its beginning, stopping whatever played before. True when a file
  // plays (the chosen one or the fallback); false when only the alert sounded.
  bool MciPlay(const Text& path);
  // Stops and releases the sound; true when one was open.
  bool MciClose();
  // True once the sound has ended or nothing is open; an ended device is closed.
  bool PlaybackEnded();

  const Text& Alias() const { return alias_; }
  void SetFallbackPath(Text path) { fallbackPath_ = std::move(path); }

 private:
  bool OpenAndPlay(const Text& path);

  SoundDevice& device_;
  Text alias_;
  Text fallbackPath_;
};

// A path can go into a command only when it has no double quote and is not empty.
bool PathFitsCommand(const Text& path);

}  // namespace tovik
