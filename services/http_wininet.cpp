#include "services/http_wininet.h"

#include <windows.h>
#include <wininet.h>

#include "services/cookies.h"
#include "services/encoding.h"
#include "services/http_headers.h"
#include "services/internet_handle.h"
#include "services/url_parts.h"

namespace tovik {
namespace {

constexpr DWORD kFirstHeaderBufferBytes = 5000;
constexpr DWORD kIgnoreCertificateErrors = 0x1F380;

bool IsSecure(const Text& url) {
  Text scheme = url.substr(0, 8);
  for (char& c : scheme) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return scheme == "https://";
}

DWORD RequestFlags(bool cookiesGiven, bool noRedirect, bool secure) {
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
  if (cookiesGiven) flags |= INTERNET_FLAG_NO_COOKIES;
  if (noRedirect) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= secure ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  return flags;
}

void SetTimeouts(HINTERNET handle, int seconds) {
  if (seconds < 1) return;
  DWORD ms = static_cast<DWORD>(seconds) * 1000;
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    InternetSetOptionA(handle, option, &ms, sizeof ms);
  }
}

bool QueryNumber(HINTERNET request, DWORD query, DWORD* value) {
  DWORD size = sizeof *value;
  return HttpQueryInfoA(request, query | HTTP_QUERY_FLAG_NUMBER, value, &size, nullptr) != FALSE;
}

// Reads until WinINet reports the end; false when a read fails on the way or the body grows
// past the limit (refused at once when the reply announces more).
bool ReadBody(HINTERNET request, std::size_t maxBytes, Bytes& body) {
  DWORD announced = 0;
  if (QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &announced) && announced > maxBytes) return false;
  char buffer[1024];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, buffer, sizeof buffer, &read)) return false;
    if (read == 0) return true;
    if (read > maxBytes - body.size()) return false;
    body.insert(body.end(), buffer, buffer + read);
  }
}

// WinINet ends the body quietly when the server closes the connection early; fewer bytes than
// the reply announced means the body was cut off.
bool ShorterThanAnnounced(HINTERNET request, const Text& verb, std::size_t received) {
  DWORD status = 0;
  DWORD announced = 0;
  if (verb == "HEAD" || !QueryNumber(request, HTTP_QUERY_STATUS_CODE, &status)) return false;
  if (status < 200 || status == 204 || status == 304) return false;
  return QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &announced) && received < announced;
}

// The raw reply headers, status line first. A block larger than the first buffer is read
// again at the size WinINet asks for, so its lines and cookies are not lost.
Text RawHeaders(HINTERNET request) {
  Text buffer(kFirstHeaderBufferBytes, '\0');
  DWORD size = kFirstHeaderBufferBytes;
  BOOL ok = HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, TextBufferPointer(buffer), &size, nullptr);
  if (!ok && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    buffer.assign(size, '\0');
    ok = HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, TextBufferPointer(buffer), &size, nullptr);
  }
  if (!ok) return {};
  buffer.resize(size);
  return buffer;
}

// WinINet takes an IPv6 address without the brackets it has in an address.
Text ConnectHost(const Text& url) {
  const Text host = UrlHost(url);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
  return host;
}

}  // namespace

Bytes HttpRequestWinInet(const Text& url, const WinInetRequestOptions& options,
                         WinInetExchange* exchange) {
  WinInetExchange unused;
  WinInetExchange& io = exchange ? *exchange : unused;

  const Text verb = HttpMethodName(options.method);
  const bool secure = IsSecure(url);
  const Text callerBlock =
      options.normalizeHeaderNames ? NormalizeHeaderNames(options.headers) : options.headers;
  const Text agent = WinInetAgentName(callerBlock);

  const Text proxyName = secure ? options.proxy : "http=" + options.proxy;
  InternetHandle internet(
      options.proxy.empty()
          ? InternetOpenA(TextPointer(agent), INTERNET_OPEN_TYPE_DIRECT, "", "", 0)
          : InternetOpenA(TextPointer(agent), INTERNET_OPEN_TYPE_PROXY, TextPointer(proxyName), "", 0));
  if (!internet) return {};
  SetTimeouts(internet.get(), options.timeoutSeconds);

  // A port WinINet cannot hold would wrap around to another port.
  const int port = UrlPort(url);
  if (port > 0xFFFF) return {};
  // User info in the address is the server's credentials, never a part of the host.
  const UrlUserInfo credentials = UrlCredentials(url).value_or(UrlUserInfo{});
  InternetHandle connection(InternetConnectA(internet.get(), TextPointer(ConnectHost(url)),
                                             static_cast<INTERNET_PORT>(port),
                                             TextPointer(credentials.user),
                                             TextPointer(credentials.password),
                                             INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return {};

  InternetHandle request(HttpOpenRequestA(connection.get(), TextPointer(verb), TextPointer(UrlPath(url)),
                                          "HTTP/1.1", nullptr, nullptr,
                                          RequestFlags(io.cookies.has_value(), options.noRedirect, secure),
                                          0));
  if (!request) return {};
  // Some WinINet versions take the timeouts from the request handle only.
  SetTimeouts(request.get(), options.timeoutSeconds);
  if (TolerateCertificateErrors()) {
    DWORD flags = kIgnoreCertificateErrors;
    InternetSetOptionA(request.get(), INTERNET_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
  }

  const Text block = WinInetHeaderBlock(options, url, io.cookies.value_or(Text()));
  Bytes body;
  if (verb != "GET") body = options.bodyBytes.empty() ? ToBytes(options.bodyText) : options.bodyBytes;
  // Nothing came when the send failed; some WinINet versions still hand out an empty header
  // block then, so it is not asked for.
  const bool sent = HttpSendRequestA(request.get(), TextPointer(block), static_cast<DWORD>(block.size()),
                                     BytesPointerUnchecked(body), static_cast<DWORD>(body.size())) != FALSE;

  Bytes received;
  const bool complete = sent && ReadBody(request.get(), options.maxBodyBytes, received) &&
                        !ShorterThanAnnounced(request.get(), verb, received.size());
  const Text headerText = sent ? RawHeaders(request.get()) : Text();
  io.responseHeaders = headerText;

  io.receivedCookies = GatherReceivedCookies(headerText);
  if (options.mergeCookies && io.cookies) io.receivedCookies = MergeCookies(*io.cookies, io.receivedCookies);
  return complete ? received : Bytes();
}

}  // namespace tovik
