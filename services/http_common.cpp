/*
 * Holds the process-wide settings shared by the HTTP clients and small helpers over method indexes
 * and received cookies. The certificate flag is atomic and the network-time address is guarded by
 * a mutex, so the getters and setters may be called from any thread.
 */
#include "services/http_common.h"

#include <atomic>
#include <mutex>

#include "services/cookies.h"
#include "services/text_search.h"

namespace tovik {
namespace {

std::atomic<bool> tolerateCertificateErrors{false};
std::mutex networkTimeUrlLock;
// Used by GetNetworkTime until SetNetworkTimeUrl replaces it; read and written only under
// networkTimeUrlLock.
Text networkTimeUrl = "http://www.baidu.com/";

}  // namespace

Text HttpMethodName(int method) {
  // Ordered to match the HttpMethod values, so index 2 gives HEAD.
  static const char* const kNames[] = {"GET",  "POST",    "HEAD",  "PUT",
                                       "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  return (method >= 0 && method <= 7) ? kNames[method] : "GET";
}

bool IsPost(int method) { return method == MethodIndex(HttpMethod::Post); }

bool TolerateCertificateErrors() { return tolerateCertificateErrors.load(); }
void SetTolerateCertificateErrors(bool tolerate) { tolerateCertificateErrors.store(tolerate); }

Text NetworkTimeUrl() {
  std::lock_guard<std::mutex> hold(networkTimeUrlLock);
  // Returned by value, so the caller's copy stays valid after the lock is released.
  return networkTimeUrl;
}

void SetNetworkTimeUrl(const Text& url) {
  std::lock_guard<std::mutex> hold(networkTimeUrlLock);
  networkTimeUrl = url;
}

Text GatherReceivedCookies(const Text& headerText) {
  Text gathered;
  // AddReceivedCookie accumulates into gathered line by line; FinishReceivedCookies then turns the
  // accumulation into the returned list.
  for (const Text& line : SplitText(headerText, "\r\n")) AddReceivedCookie(line, gathered);
  return FinishReceivedCookies(gathered);
}

}  // namespace tovik
