#include "app/reminder_sound.h"

#include <windows.h>
#include <mmsystem.h>

namespace tovik {
namespace {

constexpr char kStoppedMode[] = "stopped";

// The answer's text, or false when MCI refused the command.
bool SendCommand(const Text& command, Text* reply = nullptr) {
  char buffer[128] = {};
  const MCIERROR error = mciSendStringA(command.c_str(), buffer, sizeof buffer, nullptr);
  if (reply) *reply = error == 0 ? Text(buffer) : Text();
  return error == 0;
}

}  // namespace

bool MciSoundDevice::Open(const Text& path, const Text& alias) {
  if (!PathFitsCommand(path)) return false;
  return SendCommand("open \"" + path + "\" alias " + alias);
}

bool MciSoundDevice::Play(const Text& alias) { return SendCommand("play " + alias); }

Text MciSoundDevice::Mode(const Text& alias) {
  Text mode;
  SendCommand("status " + alias + " mode", &mode);
  return mode;
}

bool MciSoundDevice::Close(const Text& alias) { return SendCommand("close " + alias); }

void MciSoundDevice::Alert() { MessageBeep(MB_ICONEXCLAMATION); }

MciSoundDevice& SystemSoundDevice() {
  static MciSoundDevice device;
  return device;
}

bool PathFitsCommand(const Text& path) {
  return !path.empty() && path.find('"') == Text::npos;
}

bool ReminderSound::OpenAndPlay(const Text& path) {
  if (!PathFitsCommand(path) || !device_.Open(path, alias_)) return false;
  if (device_.Play(alias_)) return true;
  device_.Close(alias_);
  return false;
}

bool ReminderSound::MciPlay(const Text& path) {
  device_.Close(alias_);
  if (OpenAndPlay(path)) return true;
  if (path != fallbackPath_ && OpenAndPlay(fallbackPath_)) return true;
  device_.Alert();
  return false;
}

bool ReminderSound::MciClose() { return device_.Close(alias_); }

bool ReminderSound::PlaybackEnded() {
  const Text mode = device_.Mode(alias_);
  if (mode.empty()) return true;
  if (mode != kStoppedMode) return false;
  device_.Close(alias_);
  return true;
}

}  // namespace tovik
