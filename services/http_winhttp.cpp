/*
 * Sends one request through the WinHTTP flat API and returns the reply as text. HttpRequestWinHttp
 * cracks the URL and opens session, connection and request handles, which close in reverse order
 * on return. It applies timeouts, credentials, certificate, cookie and redirect options, adds the
 * header block and sends the body. It then reads the body in chunks within the size limit and
 * checks it against Content-Length. It fills the caller's WinHttpExchange with status, headers,
 * redirect target and cookies, and decodes the body when it declares a charset other than GBK.
 * Each setup failure ends the call with a numbered status text and an empty page.
 */
#include "services/http_winhttp.h"

#include <windows.h>
#include <winhttp.h>

#include "services/charset_decoding.h"
#include "services/closing_handle.h"
#include "services/com_init.h"
#include "services/cookies.h"
#include "services/encoding.h"
#include "services/message_pump.h"
#include "services/text_search.h"

namespace tovik {
namespace {

void CloseWinHttpHandle(HINTERNET handle) { WinHttpCloseHandle(handle); }
using WinHttpHandle = ClosingHandle<HINTERNET, &CloseWinHttpHandle>;

// Pumps the calling thread's messages on every way out of the request.
struct PumpOnExit {
  ~PumpOnExit() { PumpPendingMessages(); }
};

bool SetDwordOption(HINTERNET request, DWORD option, DWORD value) {
  return WinHttpSetOption(request, option, &value, sizeof value) != FALSE;
}

// FindForward returns 1 when the prefix matches at the first byte of the slice, ignoring case.
bool StartsWithIgnoringCase(const Text& text, const Text& prefix) {
  return text.size() >= prefix.size() && FindForward(text.substr(0, prefix.size()), prefix, 1, true) == 1;
}

}  // namespace

Text HttpRequestWinHttp(const Text& url, const WinHttpRequestOptions& options,
                        WinHttpExchange* exchange) {
  WinHttpExchange unused;
  WinHttpExchange& io = exchange ? *exchange : unused;
  // Declared before the handles, so its destructor runs after they are closed, on every return
  // path.
  PumpOnExit pumpOnExit;
  // Sets the status text and gives an empty page; the headers, cookies and body fields of io keep
  // whatever they held.
  auto fail = [&](const char* text) {
    io.status = text;
    return Text();
  };

  if (!WinHttpCheckPlatform()) return fail("700 当前系统不支持WinHttp服务!");

  const std::wstring wideUrl = ToWide(url, kCodePageGbk);
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof parts;
  // Lengths of -1 with null pointers make WinHttpCrackUrl point each part into wideUrl rather than
  // copy it; host and object copy those parts while wideUrl is alive.
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wideUrl.c_str(), 0, 0, &parts)) return fail("701 解析URL地址失败!");
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  std::wstring object = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                        std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (parts.dwUrlPathLength == 0) object = L"/" + object;
  // The fragment is the browser's own and never goes to the server.
  object.resize(std::min(object.size(), object.find(L'#')));

  // For HTTP the proxy is written as http=host:port so WinHTTP uses it for the http scheme; for
  // HTTPS it is given bare. The name is built even without a proxy, but only used when one is set.
  const std::wstring proxyName = ToWide(secure ? options.proxy : "http=" + options.proxy, kCodePageGbk);
  WinHttpHandle session(
      options.proxy.empty()
          ? WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                        WINHTTP_NO_PROXY_BYPASS, 0)
          : WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxyName.c_str(),
                        WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return fail("702 创建WinHttp会话失败!");

  // 5 seconds gives 5000 ms for resolve, connect, send and receive; anything below 1 gives 30000.
  const int timeout = options.timeoutSeconds >= 1 ? options.timeoutSeconds * 1000 : 30000;
  if (!WinHttpSetTimeouts(session.get(), timeout, timeout, timeout, timeout)) {
    return fail("705 设置超时时间失败!");
  }
  WinHttpHandle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return fail("703 创建WinHttp连接失败!");

  const std::wstring verb = ToWide(HttpMethodName(options.method));
  WinHttpHandle request(WinHttpOpenRequest(connection.get(), verb.c_str(), object.c_str(), nullptr,
                                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                           secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return fail("704 创建WinHttp请求失败!");
  // Some WinHTTP versions wait for the reply headers by a timeout of their own instead of the
  // receive timeout; the same value keeps a slow server from holding the call for minutes.
  SetDwordOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(timeout));

  // Credentials are set only when both user and password are non-empty, and only for Basic
  // authentication.
  if (!options.userName.empty() && !options.password.empty() &&
      !WinHttpSetCredentials(request.get(), WINHTTP_AUTH_TARGET_SERVER, WINHTTP_AUTH_SCHEME_BASIC,
                             ToWide(options.userName, kCodePageGbk).c_str(),
                             ToWide(options.password, kCodePageGbk).c_str(), nullptr)) {
    return fail("707 设置代理凭证失败!");
  }
  if (!options.proxyUser.empty() && !options.proxyPassword.empty() &&
      !WinHttpSetCredentials(request.get(), WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC,
                             ToWide(options.proxyUser, kCodePageGbk).c_str(),
                             ToWide(options.proxyPassword, kCodePageGbk).c_str(), nullptr)) {
    return fail("707 设置代理凭证失败!");
  }
  if (TolerateCertificateErrors() &&
      !SetDwordOption(request.get(), WINHTTP_OPTION_SECURITY_FLAGS,
                      SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE |
                          SECURITY_FLAG_IGNORE_CERT_CN_INVALID |
                          SECURITY_FLAG_IGNORE_CERT_DATE_INVALID)) {
    return fail("忽略错误/证书错误  失败！");
  }
  // WinHTTP keeps no cookies of its own: the request sends exactly the caller's list, also
  // after a redirect.
  if (!SetDwordOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES)) {
    return fail("708 禁止自动设置Cookies失败!");
  }
  if (options.noRedirect &&
      !SetDwordOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS)) {
    return fail("709 重定向设置失败!");
  }

  const Text block = WinHttpHeaderBlock(options, io.cookies);
  if (!block.empty()) {
    const std::wstring wideBlock = ToWide(block, kCodePageGbk);
    if (!WinHttpAddRequestHeaders(request.get(), wideBlock.c_str(),
                                  static_cast<DWORD>(wideBlock.size()), WINHTTP_ADDREQ_FLAG_ADD)) {
      return fail("710 设置协议头失败!");
    }
  }

  // bodyBytes wins over bodyText; the whole body goes in this one call, so the total length equals
  // the length sent.
  Bytes body = options.bodyBytes.empty() ? ToBytes(options.bodyText) : options.bodyBytes;
  const DWORD bodyLength = static_cast<DWORD>(body.size());
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                          body.empty() ? WINHTTP_NO_REQUEST_DATA : body.data(), bodyLength,
                          bodyLength, 0)) {
    return fail("711 发送请求失败!");
  }
  if (!WinHttpReceiveResponse(request.get(), nullptr)) return fail("712 服务器未响应!");

  // A failure in the middle of the body, of either call, keeps what came and says so. A body
  // past the limit is not kept at all (refused at once when the reply announces it).
  Bytes received;
  bool readFailed = false;
  bool tooLarge = false;
  DWORD announcedBody = 0;
  DWORD announcedSize = sizeof announcedBody;
  // An announced Content-Length above the limit refuses the body before any read; a reply without
  // the header relies on the checks in the loop.
  if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &announcedBody, &announcedSize,
                          WINHTTP_NO_HEADER_INDEX) &&
      announcedBody > options.maxBodyBytes) {
    tooLarge = true;
  }
  while (!tooLarge) {
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request.get(), &available)) {
      readFailed = true;
      break;
    }
    if (available == 0) break;
    // received never exceeds maxBodyBytes, so the subtraction cannot wrap; with 100 bytes left
    // under the limit, 200 available stops the loop.
    if (available > options.maxBodyBytes - received.size()) {
      tooLarge = true;
      break;
    }
    Bytes chunk(available);
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), chunk.data(), available, &read)) {
      readFailed = true;
      break;
    }
    // WinHttpReadData may deliver fewer bytes than available; only those read are kept.
    received.insert(received.end(), chunk.begin(), chunk.begin() + read);
  }
  if (tooLarge) {
    received.clear();
    // shrink_to_fit also releases the memory, not only the contents.
    received.shrink_to_fit();
  }
  // A connection closed before the announced length is a failed read too, though some WinHTTP
  // versions report it as the end of the body.
  DWORD announced = 0;
  DWORD size = sizeof announced;
  DWORD statusCode = 0;
  DWORD statusSize = sizeof statusCode;
  // HEAD replies and statuses 204 and 304 carry no body even with a Content-Length, so they are
  // exempt; a reply without Content-Length is never flagged here.
  if (!readFailed && !tooLarge && HttpMethodName(options.method) != "HEAD" &&
      WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &statusCode, &statusSize,
                          WINHTTP_NO_HEADER_INDEX) &&
      statusCode != 204 && statusCode != 304 &&
      WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &announced, &size, WINHTTP_NO_HEADER_INDEX) &&
      received.size() < announced) {
    readFailed = true;
  }
  if (readFailed) io.status = "713 读取数据失败!";
  if (tooLarge) io.status = "714 返回数据超过大小上限!";

  DWORD headerBytes = 0;
  // This first call, without a buffer, only reports the needed size in bytes in headerBytes; the
  // extra wide character leaves room for the terminator.
  WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                      WINHTTP_NO_OUTPUT_BUFFER, &headerBytes, WINHTTP_NO_HEADER_INDEX);
  std::wstring rawHeaders(headerBytes / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF,
                           WINHTTP_HEADER_NAME_BY_INDEX, rawHeaders.data(), &headerBytes,
                           WINHTTP_NO_HEADER_INDEX)) {
    // When the headers cannot be read the page is empty and status keeps what it was set to above.
    return {};
  }
  rawHeaders.resize(headerBytes / sizeof(wchar_t));
  const Text headerText = FromWide(rawHeaders, kCodePageGbk);
  io.responseHeaders = headerText;
  if (!readFailed && !tooLarge) {
    const int lineEnd = FindForward(headerText, "\r\n", 10);
    // For HTTP/1.1 200 OK followed by CR LF, lineEnd is 16, the 1-based position of the CR, and
    // substr(9, 6) gives 200 OK: the code and reason after the 9-byte version prefix.
    io.status = (headerText.size() >= 10 && lineEnd > 0)
                    ? headerText.substr(9, static_cast<std::size_t>(lineEnd - 10))
                    : Text();
  }

  Text gathered;
  for (const Text& line : SplitText(headerText, "\r\n")) {
    AddReceivedCookie(line, gathered);
    // The value is taken after the 10 bytes of Location and its colon and blank; a later Location
    // line overrides an earlier one.
    if (StartsWithIgnoringCase(line, "Location: ")) io.redirectLocation = line.substr(10);
    PumpPendingMessages();
  }
  io.receivedCookies = FinishReceivedCookies(gathered);
  // Here the caller's cookies are plain text, so an empty list means there is nothing to merge.
  if (options.mergeCookies && !io.cookies.empty()) {
    io.receivedCookies = MergeCookies(io.cookies, io.receivedCookies);
  }

  io.responseBody = received;
  Text page = ToText(received);
  // The page text stops at its first NUL byte, while responseBody keeps every byte.
  page.resize(std::min(page.size(), page.find('\0')));

  // COM stays initialised from here until return, covering the charset lookup and decoding.
  ComScope com;
  const Text charset = DeclaredCharset(page);
  // A declared gbk or gb2312 leaves the text as it is; other charsets are decoded from the full
  // received bytes, and a failed decode keeps the undecoded page.
  if (!charset.empty() && charset != "gbk" && charset != "gb2312") {
    Text decoded;
    if (DecodeInCharset(received, charset, &decoded)) page = decoded;
  }
  return page;
}

}  // namespace tovik
