// One HTTP or HTTPS request through the system's WinHttpRequest automation object, and the
// network time read from a server's Date header.
//
// Nothing is reported: a call on the object that fails simply leaves its result empty. A
// caller may hand in its own request object so that several requests share its state; it must
// belong to the calling thread's apartment. COM is initialised for the call's duration.
#pragma once

#include <oaidl.h>

#include <optional>

#include "services/com_ptr.h"
#include "services/http_common.h"

namespace tovik {

struct ComRequestOptions {
  int method = MethodIndex(HttpMethod::Get);  // outside 0-7 means GET
  Text bodyText;                              // sent when bodyBytes is empty
  Bytes bodyBytes;
  Text headers;                               // extra lines separated by CR LF
  bool noRedirect = false;
  Text proxy;                                 // host:port; empty = none
  int timeoutSeconds = 0;                     // -1 keeps the object's own; below 1 means 15 s
  Text proxyUser;
  Text proxyPassword;
  int credentialTarget = 1;                   // 0 the server, 1 the proxy
  ComPtr<IDispatch> requestObject;            // an existing request object to send with
  bool mergeCookies = true;
  bool addDefaultHeaders = true;
  bool normalizeHeaderNames = true;
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;  // a larger reply body fails the request
};

struct ComExchange {
  // Given (an empty list counts): sent as the Cookie header and merged with the reply's.
  std::optional<Text> cookies;
  Text receivedCookies;
  Text responseHeaders;  // as the object reports them
  int status = 0;
};

// The reply body; empty when the object cannot be created (no output is written then), nothing
// was received, or the body is larger than maxBodyBytes (the object itself still holds it
// while the call runs: it reads every reply whole).
Bytes HttpRequestCom(const Text& url, const ComRequestOptions& options = {},
                     ComExchange* exchange = nullptr);

// The caller's lines with the default lines they lack, names normalised when asked.
Text ComHeaderBlock(const ComRequestOptions& options, const Text& url);

// The date-time GetNetworkTime gives when the server cannot tell: 0100-01-01 08:00:00.
DateTime NetworkTimeFailure();
// The server's Date header (asked with a HEAD request) plus 8 hours; NetworkTimeFailure()
// when the request fails or the reply has no Date header. No address means NetworkTimeUrl().
DateTime GetNetworkTime(const std::optional<Text>& url = std::nullopt);
// The Unix timestamp of the network time, 10 digits or 13 with milliseconds; "" when the
// network time cannot be had.
Text NetworkTimestampText(bool secondsOnly = false);

}  // namespace tovik
