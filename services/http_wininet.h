// One HTTP or HTTPS request over the WinINet API.
//
// The lightest of the three clients: it reports nothing, so a request that cannot be set up,
// sent or read to its end gives an empty body. The user agent travels as the WinINet agent
// name (taken from the caller's User-Agent line when there is one). When the caller hands in
// cookies, WinINet's own cookie store is left out of the request entirely; otherwise WinINet
// sends and keeps cookies as it always does. It runs on any thread; its handles belong to the
// call.
#pragma once

#include <optional>

#include "services/bytes.h"
#include "services/http_common.h"

namespace tovik {

struct WinInetRequestOptions {
  int method = MethodIndex(HttpMethod::Get);  // outside 0-7 means GET
  Text bodyText;                              // sent when bodyBytes is empty; never for GET
  Bytes bodyBytes;
  Text headers;                               // extra lines separated by CR LF
  bool noRedirect = false;
  Text proxy;                                 // host:port; empty = a direct connection
  int timeoutSeconds = 0;                     // connect, send and receive; below 1 keeps WinINet's
  bool mergeCookies = true;
  bool addDefaultHeaders = true;
  bool normalizeHeaderNames = true;
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;  // a larger reply body fails the request
};

struct WinInetExchange {
  // Given (an empty list counts): sent as the Cookie line, WinINet's store stays out, and the
  // reply's cookies are merged into it when asked.
  std::optional<Text> cookies;
  Text receivedCookies;
  Text responseHeaders;  // raw block, status line first
};

// The reply body; empty when the request cannot be set up, fails, or its body is cut off or
// larger than maxBodyBytes.
// The outputs stay untouched when no request could be opened.
Bytes HttpRequestWinInet(const Text& url, const WinInetRequestOptions& options = {},
                         WinInetExchange* exchange = nullptr);

// The header block sent: the caller's lines (names normalised when asked), the default lines
// they lack, then the cookie line.
Text WinInetHeaderBlock(const WinInetRequestOptions& options, const Text& url, const Text& cookies);
// The agent name WinINet announces: the block's User-Agent value, or the default one.
Text WinInetAgentName(const Text& block);

}  // namespace tovik
