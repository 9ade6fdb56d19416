// The update check at start: one GET of the maker's service, whose JSON answer names the
// latest version and its download address.
//
// Design
// - The request address carries a fresh random suffix so that no cache answers it.
// - Only a 200 reply counts; anything else reads as an empty answer, so a failing service
//   never offers an update.
// - The check's result belongs to the check: its thread fills an UpdateCheck it shares with
//   the UI thread and touches nothing else, so a program that ends during a slow request
//   leaves the thread writing only into memory it still owns. The UI thread takes the reply
//   over into the App once the thread has ended.
// - Only a strictly newer version is an update: a server (or whoever answers in its place)
//   cannot push an older build back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "app/kernel_handle.h"
#include "services/bytes.h"

namespace tovik {

struct App;

// A number from low to high inclusive, drawn from the time-stamp counter; high 0 means
// 0x7FFFFFFF.
std::uint32_t RandomInt(std::uint32_t low, std::uint32_t high);
// Mode 0 "a"-"z", 1 "A"-"Z", otherwise lower case at odd and upper case at even positions.
Text RandomLetters(int count, int mode);
// Mode 0 any digit, 1 odd digits, otherwise even digits.
Text RandomDigits(int count, int mode);

// apiBaseUrl + "/api.php?act=ini&app=" + apiAppId + "&" + five letters and five digits.
Text UpdateRequestUrl(const Text& apiBaseUrl, const Text& apiAppId);

struct UpdateReply {
  Text latestVersion;
  Text updateUrl;
  std::int32_t serverReached = 0;
};
// Reads "msg.app_bb" and "msg.app_nurl" of a GBK JSON text; anything missing reads as empty.
UpdateReply ParseUpdateReply(const Text& json);
// Asks the service; an unreachable service or a reply other than 200 gives an empty reply.
UpdateReply FetchUpdateReply(const Text& url);

// 1 when `announced` is a dotted version (digits and dots, no empty part) strictly newer than
// `running`, compared part by part as numbers (2.10 is newer than 2.9; 2.3.0 equals 2.3);
// 0 for an equal, older or unreadable version.
int IsNewerVersion(const Text& announced, const Text& running);

// One check: the address is set before its thread starts, the reply only by that thread.
struct UpdateCheck {
  Text url;
  UpdateReply reply;
  UpdateReply (*fetch)(const Text& url) = &FetchUpdateReply;
};

// Fills check.reply from check.url.
void CheckForUpdate(UpdateCheck& check);
// Thread entry of the check: the parameter is a heap-held std::shared_ptr<UpdateCheck> that
// the thread takes over (and deletes).
DWORD WINAPI CheckForUpdateThread(LPVOID parameter);

// A check under way: its thread (null when none could be made) and its share of the state.
struct RunningUpdateCheck {
  KernelHandle thread;
  std::shared_ptr<UpdateCheck> check;
};
// Starts a check of `url` on its own thread.
RunningUpdateCheck StartUpdateCheck(const Text& url,
                                    UpdateReply (*fetch)(const Text& url) = &FetchUpdateReply);

// Runs the check of the App's service on its own thread while the UI thread's windows keep
// working, then takes the reply over into the App (serverReached, latestVersion, updateUrl).
// 0 without taking anything over when the program is ending meanwhile (a WM_QUIT waits): the
// thread is then left to finish on its own state, so the end is not held up by the request.
int RunUpdateCheck(App& app, UpdateReply (*fetch)(const Text& url) = &FetchUpdateReply);

}  // namespace tovik
