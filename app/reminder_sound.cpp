/*
 * Plays a reminder sound through MCI string commands sent under one alias. If the chosen file
 * cannot play, or plays nothing, a fallback sound is tried, and a beep is given when that fails
 * too. MciSoundDevice turns each operation into a command string for mciSendStringA, which is
 * loaded from winmm.dll on first use. ReminderSound keeps the state the checks share: what is
 * playing, its path, its start time and whether the next check is the first. MciPlay starts a
 * sound; PlaybackEnded is then called to learn when it is over.
 */
#include "app/reminder_sound.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>

#include "services/system_library.h"

namespace tovik {
namespace {

constexpr char kStoppedMode[] = "stopped";

// The multimedia DLL is loaded when a sound is first asked for rather than imported: a start
// does not need it. Kept for the life of the process once loaded.
MCIERROR SendString(const char* command, char* reply, UINT replySize) {
  // The lookup runs once. If the DLL or function is missing, send is null and every command fails
  // as unrecognised.
  static const auto send = [] {
    // Never freed, so the function pointer stays valid for the rest of the process.
    const SystemLibrary* const winmm = new SystemLibrary(L"winmm.dll");
    return winmm->Find<decltype(&::mciSendStringA)>("mciSendStringA");
  }();
  return send ? send(command, reply, replySize, nullptr) : MCIERR_UNRECOGNIZED_COMMAND;
}

// The answer's text, or false when MCI refused the command.
bool SendCommand(const Text& command, Text* reply = nullptr) {
  char buffer[128] = {};
  const MCIERROR error = SendString(command.c_str(), buffer, sizeof buffer);
  // A refused command leaves the reply empty, which Mode's callers read as "not open".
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

long MciSoundDevice::Position(const Text& alias) {
  Text answer;
  SendCommand("status " + alias + " position", &answer);
  // strtol gives 0 for an empty or failed answer, so a failure reads as position 0.
  return std::strtol(answer.c_str(), nullptr, 10);
}

long MciSoundDevice::Length(const Text& alias) {
  Text answer;
  SendCommand("status " + alias + " length", &answer);
  return std::strtol(answer.c_str(), nullptr, 10);
}

bool MciSoundDevice::Close(const Text& alias) { return SendCommand("close " + alias); }

void MciSoundDevice::Alert() { MessageBeep(MB_ICONEXCLAMATION); }

std::uint64_t SoundDevice::NowMs() { return GetTickCount64(); }

MciSoundDevice& SystemSoundDevice() {
  static MciSoundDevice device;
  return device;
}

bool PathFitsCommand(const Text& path) {
  // A quote in the path would end the quoted file name in the open command.
  return !path.empty() && path.find('"') == Text::npos;
}

bool ReminderSound::OpenAndPlay(const Text& path) {
  if (!PathFitsCommand(path) || !device_.Open(path, alias_)) return false;
  // Taken before Play, so the elapsed time used by PlayedNothing includes play's own delay.
  playStartMs_ = device_.NowMs();
  if (device_.Play(alias_)) return true;
  // A sound that opened but would not play is closed so the alias is free again.
  device_.Close(alias_);
  return false;
}

bool ReminderSound::MciPlay(const Text& path, const PlayOptions& options) {
  // Whatever the alias held is closed first, so open can reuse the alias.
  device_.Close(alias_);
  playing_ = Playing::Nothing;
  playingPath_ = path;
  firstCheck_ = true;
  if (OpenAndPlay(path)) {
    playing_ = options.neverSilent ? Playing::ChosenAtEnd : Playing::OnDemand;
    return true;
  }
  // Without neverSilent a failed start returns false with no fallback and no beep.
  return options.neverSilent && PlayFallback(path);
}

bool ReminderSound::PlayFallback(const Text& failedPath) {
  // The fallback is not retried when it is itself the path that just failed; that case goes
  // straight to the beep.
  if (failedPath != fallbackPath_ && OpenAndPlay(fallbackPath_)) {
    playing_ = Playing::FallbackAtEnd;
    playingPath_ = fallbackPath_;
    firstCheck_ = true;
    return true;
  }
  playing_ = Playing::Nothing;
  device_.Alert();
  return false;
}

bool ReminderSound::MciClose() {
  playing_ = Playing::Nothing;
  return device_.Close(alias_);
}

bool ReminderSound::PlayedNothing(bool firstCheck) {
  const long length = device_.Length(alias_);
  if (length <= 0) return true;
  // Only the first check after a start can find silence. For example, with a length of 3000 and a
  // first check 200 ms after the start, a stop at position 0 counts as silent; 5000 ms after, it
  // does not.
  if (!firstCheck || device_.Position(alias_) != 0) return false;
  // MCI counts an MP3 in milliseconds.
  return device_.NowMs() - playStartMs_ < static_cast<std::uint64_t>(length);
}

bool ReminderSound::PlaybackEnded() {
  const bool firstCheck = firstCheck_;
  // Cleared here, so any later call skips the silence test.
  firstCheck_ = false;
  const Text mode = device_.Mode(alias_);
  if (mode.empty()) {
    playing_ = Playing::Nothing;
    return true;
  }
  if (mode != kStoppedMode) return false;
  const bool atEnd = playing_ == Playing::ChosenAtEnd || playing_ == Playing::FallbackAtEnd;
  const bool silent = atEnd && PlayedNothing(firstCheck);
  device_.Close(alias_);
  playing_ = Playing::Nothing;
  if (!silent) return true;
  // True when the fallback could not start either; false while the fallback plays.
  return !PlayFallback(playingPath_);
}

}  // namespace tovik
