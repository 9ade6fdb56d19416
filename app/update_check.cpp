#include "app/update_check.h"

#include <intrin.h>

#include "app/app_state.h"
#include "services/encoding.h"
#include "services/http_winhttp.h"
#include "services/json_object.h"

namespace tovik {

std::uint32_t RandomInt(std::uint32_t low, std::uint32_t high) {
  const std::uint32_t t = static_cast<std::uint32_t>(__rdtsc());
  const std::uint32_t r = ((t * 214013u + 2531011u) >> 16) & 0x7FFFu;
  if (high == 0) high = 0x7FFFFFFFu;
  return low + r % (high - low + 1u);
}

Text RandomLetters(int count, int mode) {
  Text letters;
  for (int i = 1; i <= count; ++i) {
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
  reply.serverReached = !reply.latestVersion.empty() && !reply.updateUrl.empty() ? 1 : 0;
  return reply;
}

UpdateReply FetchUpdateReply(const Text& url) {
  WinHttpExchange exchange;
  HttpRequestWinHttp(url, {}, &exchange);
  // An error page is no answer: it must not be read as one, whatever it holds.
  if (exchange.status.compare(0, 4, "200 ") != 0) return {};
  return ParseUpdateReply(Utf8ToGbk(exchange.responseBody));
}

void CheckForUpdate() {
  App& app = TheApp();
  const UpdateReply reply = FetchUpdateReply(UpdateRequestUrl(app.apiBaseUrl, app.apiAppId));
  app.latestVersion = reply.latestVersion;
  app.updateUrl = reply.updateUrl;
  app.serverReached = reply.serverReached;
}

DWORD WINAPI CheckForUpdateThread(LPVOID) {
  CheckForUpdate();
  return 0;
}

}  // namespace tovik
