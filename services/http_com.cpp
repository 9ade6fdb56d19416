/*
 * Drives the system's WinHttpRequest automation object through late-bound calls to send one
 * request and collect its reply. HttpRequestCom creates the object or uses the caller's, and
 * applies timeout, proxy, redirect and certificate settings. It opens the request synchronously
 * and sets the cookie line and the lines ComHeaderBlock builds before sending the body. After Send
 * it copies the body within the size limit, the headers, the status and the gathered cookies into
 * the caller's ComExchange. GetNetworkTime reuses it for a HEAD request and reads the Date header,
 * and NetworkTimestampText turns that time into Unix digits.
 */
#include "services/http_com.h"

#include <cstdlib>

#include "services/automation.h"
#include "services/base64.h"
#include "services/com_init.h"
#include "services/cookies.h"
#include "services/http_headers.h"
#include "services/text_markers.h"
#include "services/text_search.h"
#include "services/url_parts.h"

namespace tovik {
namespace {

// Setting numbers of the WinHttpRequest object's Option property and SetProxy method, passed by
// value through the dispatch calls.
constexpr int kOptionSslErrorIgnoreFlags = 4;
constexpr int kOptionEnableRedirects = 6;
constexpr int kProxySettingProxy = 2;

void SetHeader(IDispatch* request, const Text& line) {
  CallMethod(request, L"SetRequestHeader", {Variant(HeaderName(line)), Variant(HeaderValue(line))});
}

// Element count of a one-dimensional byte SAFEARRAY, or 0 for any other variant; bounds 0 and 9
// give 10, and an empty array (upper below lower) gives 0.
std::size_t ByteArraySize(const Variant& value) {
  const VARIANT& raw = value.get();
  if (raw.vt != (VT_ARRAY | VT_UI1) || !raw.parray) return 0;
  LONG lower = 0;
  LONG upper = -1;
  SafeArrayGetLBound(raw.parray, 1, &lower);
  SafeArrayGetUBound(raw.parray, 1, &upper);
  return upper < lower ? 0 : static_cast<std::size_t>(upper) - static_cast<std::size_t>(lower) + 1;
}

}  // namespace

Text ComHeaderBlock(const ComRequestOptions& options, const Text& url) {
  Text block = options.headers;
  if (options.addDefaultHeaders) {
    const DefaultHeader defaults[] = {
        {"Accept:", "Accept: */*"},
        {"Referer:", "Referer: " + UrlForReferer(url)},
        {"Accept-Language:", "Accept-Language: zh-cn"},
        {"User-Agent:", "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"},
        {"Content-Type:", "Content-Type: application/x-www-form-urlencoded", true},
    };
    // With HeaderBreak::Before each missing default is appended as CR LF plus the line, so an
    // empty caller block comes out beginning with CR LF; the send loop below skips that empty
    // line.
    block = AddDefaultHeaders(block, defaults, IsPost(options.method), HeaderBreak::Before);
  }
  if (options.normalizeHeaderNames) block = NormalizeHeaderNames(block);
  return block;
}

Bytes HttpRequestCom(const Text& url, const ComRequestOptions& options, ComExchange* exchange) {
  ComExchange unused;
  // Without a caller exchange the results go to a local that is dropped, so the rest of the
  // function can write io unconditionally.
  ComExchange& io = exchange ? *exchange : unused;
  // Declared before the request pointer, so the object is released while COM is still initialised.
  ComScope com;
  ComPtr<IDispatch> request = options.requestObject
                                  ? options.requestObject
                                  : CreateAutomationObject(L"WinHttp.WinHttpRequest.5.1");
  if (!request) return {};
  IDispatch* object = request.get();

  // timeoutSeconds 20 sets 20000 ms on all four timeouts; 0 or anything below 1 gives 15000, and
  // -1 skips SetTimeouts so a caller's object keeps its own.
  const int timeout = options.timeoutSeconds >= 1 ? options.timeoutSeconds * 1000 : 15000;
  if (options.timeoutSeconds != -1) {
    CallMethod(object, L"SetTimeouts", {Variant(timeout), Variant(timeout), Variant(timeout),
                                        Variant(timeout)});
  }
  if (!options.proxy.empty()) {
    CallMethod(object, L"SetProxy", {Variant(kProxySettingProxy), Variant(options.proxy)});
  }
  // The false third argument opens the request synchronously, so Send returns only once the reply
  // has arrived; the Option settings are made after Open.
  CallMethod(object, L"Open", {Variant(HttpMethodName(options.method)), Variant(url), Variant(false)});
  if (options.noRedirect) {
    InvokeMember(object, L"Option", DISPATCH_PROPERTYPUT,
                 {Variant(kOptionEnableRedirects), Variant(false)}, nullptr);
  }
  if (TolerateCertificateErrors()) {
    InvokeMember(object, L"Option", DISPATCH_PROPERTYPUT,
                 {Variant(kOptionSslErrorIgnoreFlags), Variant(0x3300)}, nullptr);
  }

  const Text block = ComHeaderBlock(options, url);
  // Credentials are set only when a proxy is named; with target 1 a Basic Proxy-Authorization
  // header of base64 user:password is also sent explicitly.
  if (!options.proxy.empty() && !options.proxyUser.empty()) {
    CallMethod(object, L"SetCredentials",
               {Variant(options.proxyUser), Variant(options.proxyPassword),
                Variant(options.credentialTarget)});
    if (options.credentialTarget == 1) {
      CallMethod(object, L"SetRequestHeader",
                 {Variant("Proxy-Authorization"),
                  Variant("Basic " + Base64Encode(ToBytes(options.proxyUser + ":" +
                                                          options.proxyPassword)))});
    }
  }
  if (io.cookies) {
    CallMethod(object, L"SetRequestHeader",
               {Variant("Cookie"), Variant(ReplaceAll(*io.cookies, "Cookie:", "", true))});
  }
  // A block without CR LF is taken as a single line; otherwise each line is set on its own,
  // skipping empty lines and a Connection: keep-alive line.
  if (FindForward(block, "\r\n") < 0) {
    if (!block.empty()) SetHeader(object, block);
  } else {
    for (const Text& line : SplitText(block, "\r\n")) {
      if (line.empty()) continue;
      if (HeaderName(line) == "Connection" && HeaderValue(line) == "keep-alive") continue;
      SetHeader(object, line);
    }
  }

  if (!options.bodyBytes.empty()) {
    CallMethod(object, L"Send", {Variant::FromBytes(options.bodyBytes)});
  } else {
    CallMethod(object, L"Send", {Variant(options.bodyText)});
  }

  // The object holds the whole reply itself; a body past the limit is not copied out of it.
  const Text announced = CallMethod(object, L"GetResponseHeader", {Variant("Content-Length")}).ToText();
  Bytes body;
  // A missing or non-numeric Content-Length passes this check (strtoull gives 0), leaving the
  // array size to decide; with the default limit an announced 10000000 skips even reading
  // ResponseBody.
  if (announced.empty() || std::strtoull(announced.c_str(), nullptr, 10) <= options.maxBodyBytes) {
    const Variant responseBody = GetProperty(object, L"ResponseBody");
    if (ByteArraySize(responseBody) <= options.maxBodyBytes) body = responseBody.ToBytes();
  }
  // Headers and status are read whether or not the body was kept, so an oversized reply still
  // reports them.
  io.responseHeaders = CallMethod(object, L"GetAllResponseHeaders").ToText();
  io.status = static_cast<int>(GetProperty(object, L"Status").ToLong());
  GetProperty(object, L"StatusText");

  io.receivedCookies = GatherReceivedCookies(io.responseHeaders);
  if (options.mergeCookies && io.cookies) {
    io.receivedCookies = MergeCookies(*io.cookies, io.receivedCookies);
  }
  return body;
}

DateTime NetworkTimeFailure() { return ParseHttpDate(""); }

DateTime GetNetworkTime(const std::optional<Text>& url) {
  ComRequestOptions options;
  options.method = MethodIndex(HttpMethod::Head);
  ComExchange exchange;
  // Default options give a 15 s timeout and the default headers; the status is not checked, only
  // whether a Date header comes back.
  HttpRequestCom(url ? *url : NetworkTimeUrl(), options, &exchange);
  // An empty text between Date: and the CR LF makes ParseHttpDate return the same value as
  // NetworkTimeFailure.
  return ParseHttpDate(TextBetween(exchange.responseHeaders, "Date:", "\r\n"));
}

Text NetworkTimestampText(bool secondsOnly) {
  const DateTime now = GetNetworkTime();
  // A failed request must not read as a timestamp (of the year 100).
  if (now == NetworkTimeFailure()) return {};
  return ToUnixTimestampText({now, secondsOnly});
}

}  // namespace tovik
