// The update check at start: one GET of the maker's service, whose JSON answer names the
// latest version and its download address.
//
// Design
// - The request address carries a fresh random suffix so that no cache answers it.
// - Only a 200 reply counts; anything else reads as an empty answer, so a failing service
//   never offers an update. The results land in the App only through ApplyUpdateReply.
#pragma once

#include <windows.h>

#include <cstdint>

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

// Asks the App's service and stores the answer in the App.
void CheckForUpdate();
// Thread entry of the check; the parameter is not used.
DWORD WINAPI CheckForUpdateThread(LPVOID parameter);

}  // namespace tovik
