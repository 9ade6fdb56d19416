/*
 * Checks for a newer program version. RunUpdateCheck builds a request URL with a random suffix and
 * starts a worker thread that calls the fetch routine. It waits while pumping messages and copies
 * the reply into App only after the thread has ended. The worker and the waiter share the
 * UpdateCheck through a shared_ptr, so it outlives whichever side stops first. IsNewerVersion
 * compares dotted numeric versions.
 */
#include "app/update_check.h"

#include <intrin.h>

#include <vector>

#include "app/app_state.h"
#include "app/pumping_waits.h"
#include "services/delay_load_failure.h"
#include "services/encoding.h"
#include "services/http_winhttp.h"
#include "services/json_object.h"

namespace tovik {

// The time-stamp counter goes through one linear congruential step, and bits 16 to 30 are kept, so
// r is 0 to 32767. For example, RandomInt(65, 90) gives 65 plus r modulo 26.
std::uint32_t RandomInt(std::uint32_t low, std::uint32_t high) {
  const std::uint32_t t = static_cast<std::uint32_t>(__rdtsc());
  const std::uint32_t r = ((t * 214013u + 2531011u) >> 16) & 0x7FFFu;
  if (high == 0) high = 0x7FFFFFFFu;
  return low + r % (high - low + 1u);
}

Text RandomLetters(int count, int mode) {
  Text letters;
  for (int i = 1; i <= count; ++i) {
    // Mode 1 gives all uppercase, mode 0 all lowercase, and any other mode uppercase at even
    // positions.
    const bool upper = mode == 1 || (mode != 0 && i % 2 == 0);
    letters.push_back(static_cast<char>(upper ? RandomInt(65, 90) : RandomInt(97, 122)));
  }
  return letters;
}

Text RandomDigits(int count, int mode) {
  Text digits;
  for (int i = 0; i < count; ++i) {
    std::uint32_t digit = 0;
    if (mode == 0) {
      digit = RandomInt(0, 9);
    } else {
      // Mode 1 gives an odd digit (1, 3, 5, 7 or 9) and other nonzero modes an even digit (0 to
      // 8); for example, RandomInt returning 3 gives 5 in mode 1.
      digit = (RandomInt(1, 5) - 1) * 2 + (mode == 1 ? 1 : 0);
    }
    digits.push_back(static_cast<char>('0' + digit));
  }
  return digits;
}

Text UpdateRequestUrl(const Text& apiBaseUrl, const Text& apiAppId) {
  return apiBaseUrl + "/api.php?act=ini&app=" + apiAppId + "&" + RandomLetters(5, 0) +
         RandomDigits(5, 0);
}

UpdateReply ParseUpdateReply(const Text& json) {
  UpdateReply reply;
  if (json.empty()) return reply;
  JsonObject document;
  if (!document.Parse(json)) return reply;
  reply.latestVersion = document.GetText("msg['app_bb']");
  reply.updateUrl = document.GetText("msg['app_nurl']");
  // The reply counts as reached only when both the version and the address are present.
  reply.serverReached = !reply.latestVersion.empty() && !reply.updateUrl.empty() ? 1 : 0;
  return reply;
}

UpdateReply FetchUpdateReply(const Text& url) {
  WinHttpExchange exchange;
  HttpRequestWinHttp(url, {}, &exchange);
  // An error page is no answer: it must not be read as one, whatever it holds.
  if (exchange.status.compare(0, 4, "200 ") != 0) return {};
  // The body is converted from UTF-8 to GBK before it is parsed.
  return ParseUpdateReply(Utf8ToGbk(exchange.responseBody));
}

namespace {

// The numbers of a dotted version; false for anything else (empty parts, signs, blanks).
bool VersionParts(const Text& text, std::vector<std::uint32_t>* parts) {
  parts->clear();
  std::uint64_t value = 0;
  bool digits = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      // A part above 32 bits fails the whole text, so its value is never truncated.
      if (value > 0xFFFFFFFFu) return false;
      digits = true;
    } else if (c == '.' && digits) {
      parts->push_back(static_cast<std::uint32_t>(value));
      value = 0;
      digits = false;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  parts->push_back(static_cast<std::uint32_t>(value));
  return true;
}

}  // namespace

int IsNewerVersion(const Text& announced, const Text& running) {
  std::vector<std::uint32_t> a;
  std::vector<std::uint32_t> r;
  if (!VersionParts(announced, &a) || !VersionParts(running, &r)) return 0;
  const std::size_t count = a.size() > r.size() ? a.size() : r.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t x = i < a.size() ? a[i] : 0;
    const std::uint32_t y = i < r.size() ? r[i] : 0;
    // Missing parts count as 0. So "1.2" and "1.2.0" are equal (0), "1.10" against "1.9" gives 1,
    // and any text that does not parse gives 0.
    if (x != y) return x > y ? 1 : 0;
  }
  return 0;
}

void CheckForUpdate(UpdateCheck& check) { check.reply = check.fetch(check.url); }

DWORD WINAPI CheckForUpdateThread(LPVOID parameter) {
  // The thread owns the heap-allocated shared_ptr and frees it on return, which ends its share of
  // the check.
  const std::unique_ptr<std::shared_ptr<UpdateCheck>> check(
      static_cast<std::shared_ptr<UpdateCheck>*>(parameter));
  // A system DLL the request needs that cannot be loaded ends this thread before it wrote a
  // reply: the check has failed and the program starts as without a network. What the thread
  // held stays allocated.
  const EndThreadOnDelayLoadFailure missingDll;
  if (check && *check) CheckForUpdate(**check);
  return 0;
}

RunningUpdateCheck StartUpdateCheck(const Text& url, UpdateReply (*fetch)(const Text& url)) {
  RunningUpdateCheck running;
  running.check = std::make_shared<UpdateCheck>();
  running.check->url = url;
  if (fetch) running.check->fetch = fetch;
  auto* share = new std::shared_ptr<UpdateCheck>(running.check);
  running.thread = KernelHandle(CreateThread(nullptr, 0, &CheckForUpdateThread, share, 0, nullptr));
  // When no thread was made, nothing else will free the share.
  if (!running.thread) delete share;
  return running;
}

int RunUpdateCheck(App& app, UpdateReply (*fetch)(const Text& url)) {
  const RunningUpdateCheck running =
      StartUpdateCheck(UpdateRequestUrl(app.apiBaseUrl, app.apiAppId), fetch);
  // The reply is read only after the thread has ended. A failed thread start or a quit during the
  // wait returns 0, and App is left unchanged.
  if (!running.thread || !WaitPumpingMessagesUnlessQuitting(running.thread.get())) return 0;
  const UpdateReply& reply = running.check->reply;
  app.latestVersion = reply.latestVersion;
  app.updateUrl = reply.updateUrl;
  app.serverReached = reply.serverReached;
  return 1;
}

}  // namespace tovik
