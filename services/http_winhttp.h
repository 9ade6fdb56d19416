// One complete HTTP or HTTPS request over the WinHTTP API.
//
// Every call opens and closes its own session, connection and request. A failed step is
// reported only through `status`, with its numbered text, and the page text is then empty.
// The default header lines make the request look like a browser's, and an HTML page that
// declares another charset than GBK in its first 1,024 bytes comes back re-decoded to GBK.
// It runs on any thread and pumps the calling thread's pending messages while it reads the
// reply headers and before it returns.
#pragma once

#include "services/bytes.h"
#include "services/http_common.h"

namespace tovik {

struct WinHttpRequestOptions {
  int method = MethodIndex(HttpMethod::Get);  // outside 0-7 means GET
  Text bodyText;                              // sent when bodyBytes is empty
  Bytes bodyBytes;
  Text headers;                               // extra lines separated by CR LF
  bool noRedirect = false;
  Text userName;                              // server credentials (Basic)
  Text password;
  Text proxy;                                 // host:port; empty = no proxy
  Text proxyUser;
  Text proxyPassword;
  int timeoutSeconds = 0;                     // each phase; below 1 means 30 seconds
  bool mergeCookies = true;
  bool addDefaultHeaders = true;
  bool normalizeHeaderNames = true;
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;  // a larger reply body fails the request
};

// The caller's side of the exchange. Outputs the request does not reach keep what they held.
struct WinHttpExchange {
  Text cookies;           // in: sent; out: the merged list after a merge
  Text receivedCookies;   // the reply's cookies, merged with `cookies` when asked
  Text responseHeaders;   // raw block, status line first
  Text redirectLocation;  // value of the reply's "Location: " line
  Text status;            // "200 OK", or the text of the step that failed
  Bytes responseBody;
};

// The page text: the body up to its first zero byte, re-decoded when it declares a charset.
// A body larger than maxBodyBytes is not kept: the status says so and the text is empty.
Text HttpRequestWinHttp(const Text& url, const WinHttpRequestOptions& options = {},
                        WinHttpExchange* exchange = nullptr);

// The header block the request adds: the caller's lines, the default lines they lack, names
// normalised, a keep-alive Connection line removed, then the cookie line.
Text WinHttpHeaderBlock(const WinHttpRequestOptions& options, const Text& cookies);

}  // namespace tovik
