/*
 * Tests the WinHTTP client. WinHttpHeaderBlock builds the header text from the options and
 * cookies, and HttpRequestWinHttp sends it to the recording loopback test server. The request
 * fills a WinHttpExchange with the status text, reply headers, raw body, redirect target and
 * merged cookies. The returned text is the decoded page, which can differ from the raw body bytes.
 * Failures come back as numbered status texts, and the cases check which step each failure is
 * reported under.
 */
#include "services/http_winhttp.h"

#include <windows.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "tests/support/http_test_server.h"

namespace tovik {
namespace {

using test::CountStartingWith;
using test::HttpTestServerUrl;
using test::RecordedHeaderLines;
using test::RecordedRequests;
using test::UniqueTag;

// Splits on CRLF and always adds the piece after the last CRLF. Empty text therefore gives one
// empty line, and a trailing CRLF gives an empty last line.
std::vector<std::string> Lines(const Text& text) {
  std::vector<std::string> lines;
  std::size_t position = 0;
  for (;;) {
    const auto end = text.find("\r\n", position);
    lines.push_back(text.substr(position, end - position));
    if (end == Text::npos) break;
    position = end + 2;
  }
  return lines;
}

TEST(WinHttpHeaderBlock, DefaultLinesInOrderWithoutTrailingLineEnd) {
  // With no caller headers, the defaults come in this fixed order with no line end after the last
  // one.
  EXPECT_EQ(WinHttpHeaderBlock({}, ""),
            "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
            "Accept: text/html, application/xhtml+xml, */*\r\n"
            "Accept-Encoding: gbk, GB2312\r\n"
            "Accept-Language: zh-cn\r\n"
            "Cache-Control: no-cache");
  WinHttpRequestOptions post;
  post.method = MethodIndex(HttpMethod::Post);
  // Caller lines are normalised and placed first, each replacing the default of the same name. The
  // remaining defaults follow in their usual order.
  post.headers = "content-type: text/plain\r\nuser-agent: Mine";
  EXPECT_EQ(WinHttpHeaderBlock(post, ""),
            "Content-Type: text/plain\r\nUser-Agent: Mine\r\n"
            "Accept: text/html, application/xhtml+xml, */*\r\n"
            "Accept-Encoding: gbk, GB2312\r\nAccept-Language: zh-cn\r\nCache-Control: no-cache");
}

TEST(WinHttpHeaderBlock, KeepAliveAndCookieLines) {
  struct Case {
    const char* headers;
    const char* cookies;
    bool normalize;
    const char* block;
  };
  // A keep-alive line is dropped only when names are normalised; an unnormalised block keeps it
  // and ends with CRLF. Cookies are appended as a Cookie line ending in CRLF, unless the text
  // already carries the prefix or the caller sent its own Cookie header.
  const Case cases[] = {
      {"Connection: keep-alive\r\nX-A: 1", "", true, "X-A: 1"},
      {"connection: keep-alive\r\nX-A: 1", "", true, "X-A: 1"},
      {"connection: keep-alive\r\nX-A: 1", "", false, "connection: keep-alive\r\nX-A: 1\r\n"},
      {"Connection: close\r\nX-A: 1", "", true, "Connection: close\r\nX-A: 1"},
      {"X-A: 1", "a=1; b=2", true, "X-A: 1\r\nCookie: a=1; b=2\r\n"},
      {"X-A: 1", "cookie: a=1", true, "X-A: 1\r\ncookie: a=1\r\n"},
      {"Cookie: mine=1", "a=1", true, "Cookie: mine=1"},
  };
  for (const Case& c : cases) {
    WinHttpRequestOptions options;
    options.headers = c.headers;
    options.addDefaultHeaders = false;
    options.normalizeHeaderNames = c.normalize;
    EXPECT_EQ(WinHttpHeaderBlock(options, c.cookies), c.block) << c.headers << " / " << c.cookies;
  }
}

TEST(HttpRequestWinHttp, ObjectNameAndMethod) {
  // An empty path goes out as "/".
  EXPECT_EQ(Lines(HttpRequestWinHttp(HttpTestServerUrl("")))[0], "GET / HTTP/1.1");
  EXPECT_EQ(Lines(HttpRequestWinHttp(HttpTestServerUrl("/echo?a=1&b=%E4")))[0],
            "GET /echo?a=1&b=%E4 HTTP/1.1");
  // The fragment stays with the caller.
  EXPECT_EQ(Lines(HttpRequestWinHttp(HttpTestServerUrl("/echo?a=1#frag")))[0], "GET /echo?a=1 HTTP/1.1");
  EXPECT_EQ(Lines(HttpRequestWinHttp(HttpTestServerUrl("/echo#frag")))[0], "GET /echo HTTP/1.1");
  // 9 and -1 are outside the method list and fall back to GET.
  for (int method : {9, -1}) {
    WinHttpRequestOptions options;
    options.method = method;
    EXPECT_EQ(Lines(HttpRequestWinHttp(HttpTestServerUrl("/echo"), options))[0], "GET /echo HTTP/1.1");
  }
  WinHttpRequestOptions put;
  put.method = MethodIndex(HttpMethod::Put);
  put.bodyText = "payload";
  // The echo route returns the raw request, so its first line is the request line and its last
  // line is the body.
  const Text echoed = HttpRequestWinHttp(HttpTestServerUrl("/echo"), put);
  EXPECT_EQ(Lines(echoed)[0], "PUT /echo HTTP/1.1");
  EXPECT_EQ(Lines(echoed).back(), "payload");
}

TEST(HttpRequestWinHttp, SendsTheDefaultLinesOnce) {
  const std::string tag = UniqueTag("winhttp-defaults");
  WinHttpExchange exchange;
  HttpRequestWinHttp(HttpTestServerUrl("/t/" + tag + "/hello"), {}, &exchange);
  EXPECT_EQ(exchange.status, "200 OK");
  const auto requests = RecordedRequests(tag);
  ASSERT_EQ(requests.size(), 1u);
  const auto lines = RecordedHeaderLines(requests[0]);
  const char* const expected[] = {
      "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
      "Accept: text/html, application/xhtml+xml, */*", "Accept-Encoding: gbk, GB2312",
      "Accept-Language: zh-cn", "Cache-Control: no-cache"};
  // Each search starts where the previous line was found, so the loop checks order as well as
  // presence. Once one line is missing, every later one is reported missing too.
  auto at = lines.begin();
  for (const char* line : expected) {
    at = std::find(at, lines.end(), line);
    EXPECT_NE(at, lines.end()) << "missing or out of order: " << line;
  }
  // A GET without cookies sends neither a Content-Type nor a Cookie line.
  EXPECT_EQ(CountStartingWith(lines, "Content-Type"), 0);
  EXPECT_EQ(CountStartingWith(lines, "Cookie"), 0);
}

TEST(HttpRequestWinHttp, CallerHeadersWinAndCookiesAreNotDoubled) {
  const std::string tag = UniqueTag("winhttp-caller");
  WinHttpRequestOptions options;
  options.method = MethodIndex(HttpMethod::Post);
  options.headers = "user-agent: Tester/1\r\ncontent-type: text/plain\r\nConnection: keep-alive";
  options.bodyText = "x=1";
  WinHttpExchange exchange;
  // Plain cookie text is sent with a "Cookie: " prefix added.
  exchange.cookies = "a=1; b=2";
  HttpRequestWinHttp(HttpTestServerUrl("/t/" + tag + "/hello"), options, &exchange);
  // Text that already starts with the prefix is sent as it is, with no second Cookie line.
  exchange.cookies = "Cookie: c=3";
  HttpRequestWinHttp(HttpTestServerUrl("/t/" + tag + "/hello"), options, &exchange);

  const auto requests = RecordedRequests(tag);
  ASSERT_EQ(requests.size(), 2u);
  const auto first = RecordedHeaderLines(requests[0]);
  EXPECT_EQ(CountStartingWith(first, "User-Agent: Tester/1"), 1);
  EXPECT_EQ(CountStartingWith(first, "User-Agent"), 1);
  EXPECT_EQ(CountStartingWith(first, "Content-Type: text/plain"), 1);
  EXPECT_EQ(CountStartingWith(first, "Content-Type"), 1);
  // The caller's keep-alive line is left out of the sent request, as in the header block cases.
  EXPECT_EQ(CountStartingWith(first, "Connection: keep-alive"), 0);
  EXPECT_EQ(CountStartingWith(first, "Cookie: a=1; b=2"), 1);
  EXPECT_EQ(requests[0].substr(requests[0].size() - 3), "x=1");
  const auto second = RecordedHeaderLines(requests[1]);
  EXPECT_EQ(CountStartingWith(second, "Cookie: c=3"), 1);
  EXPECT_EQ(CountStartingWith(second, "Cookie"), 1);
}

// A secure address goes to the proxy under its bare name, so the proxy is asked for a tunnel.
// (A plain address uses "http=" + proxy, the per-scheme form of the proxy list; Wine's WinHTTP
// reads that form as a host name, so that half can only be seen on Windows.)
TEST(HttpRequestWinHttp, SecureAddressesAskTheProxyForATunnel) {
  WinHttpRequestOptions options;
  options.proxy = "127.0.0.1:" + std::to_string(test::HttpTestServerPort());
  const std::string tag = UniqueTag("winhttp-tunnel");
  WinHttpExchange exchange;
  // The test server, acting as proxy, records the CONNECT under the host name with port 443. The
  // call itself returns empty text.
  EXPECT_EQ(HttpRequestWinHttp("https://" + tag + ".invalid/", options, &exchange), "");
  const auto tunnel = RecordedRequests(tag + ".invalid");
  ASSERT_FALSE(tunnel.empty());
  EXPECT_EQ(Lines(tunnel[0])[0], "CONNECT " + tag + ".invalid:443 HTTP/1.1");
}

TEST(HttpRequestWinHttp, StatusRedirectsAndCookiesOfTheReply) {
  WinHttpExchange exchange;
  EXPECT_EQ(HttpRequestWinHttp(HttpTestServerUrl("/status/404"), {}, &exchange), "status 404");
  EXPECT_EQ(exchange.status, "404 Not Found");
  // The reply headers start with the raw status line, while status holds only the code and reason.
  EXPECT_EQ(exchange.responseHeaders.substr(0, 22), "HTTP/1.1 404 Not Found");

  WinHttpRequestOptions noRedirect;
  noRedirect.noRedirect = true;
  exchange = {};
  EXPECT_EQ(HttpRequestWinHttp(HttpTestServerUrl("/redirect?to=/hello"), noRedirect, &exchange), "moved");
  EXPECT_EQ(exchange.status, "302 Found");
  // With noRedirect the 302 reply itself is returned, and its Location target is kept in
  // redirectLocation.
  EXPECT_EQ(exchange.redirectLocation, "/hello");
  exchange = {};
  EXPECT_EQ(HttpRequestWinHttp(HttpTestServerUrl("/redirect?to=/hello"), {}, &exchange), "hello");
  EXPECT_EQ(exchange.status, "200 OK");

  exchange = {};
  // The path attribute is dropped, and the two cookies are joined with "; ".
  HttpRequestWinHttp(HttpTestServerUrl("/setcookie?c=sid%3D1%3B+path%3D%2F&c=t%3D2"), {}, &exchange);
  EXPECT_EQ(exchange.receivedCookies, "sid=1; t=2");

  exchange = {};
  exchange.cookies = "a=0; c=3";
  HttpRequestWinHttp(HttpTestServerUrl("/setcookie?c=a%3D1"), {}, &exchange);
  // The received a=1 replaces a=0 and c=3 is kept, in both receivedCookies and cookies.
  EXPECT_EQ(exchange.receivedCookies, "a=1; c=3");
  EXPECT_EQ(exchange.cookies, "a=1; c=3");
}

TEST(HttpRequestWinHttp, BodiesWithZeroBytesAndCharsets) {
  WinHttpExchange exchange;
  // The returned text stops at the zero byte, while responseBody keeps all seven bytes.
  EXPECT_EQ(HttpRequestWinHttp(HttpTestServerUrl("/zero"), {}, &exchange), "abc");
  EXPECT_EQ(ToText(exchange.responseBody), Text("abc\0def", 7));

  const Text utf8Page = HttpRequestWinHttp(HttpTestServerUrl("/charset/utf-8"));
  EXPECT_NE(utf8Page.find("中文页面"), Text::npos) << utf8Page;
  // Pages declared as UTF-8 and as GBK both come back as the same text.
  EXPECT_NE(HttpRequestWinHttp(HttpTestServerUrl("/charset/gbk")).find("中文页面"), Text::npos);
  // A declaration after the first 1,024 bytes is not seen: the UTF-8 bytes come as they are.
  exchange = {};
  const Text late = HttpRequestWinHttp(HttpTestServerUrl("/charset/utf-8?late=1"), {}, &exchange);
  EXPECT_EQ(late.find("中文页面"), Text::npos);
  // Without a recognised declaration, the returned text is the body bytes unchanged.
  EXPECT_EQ(late, ToText(exchange.responseBody));
}

TEST(HttpRequestWinHttp, FailuresNameTheirStep) {
  WinHttpExchange exchange;
  exchange.responseHeaders = "kept";
  // Port 1 refuses the connection. The reply headers set before the call are left untouched when
  // the request fails before any reply arrives.
  EXPECT_EQ(HttpRequestWinHttp("http://127.0.0.1:1/", {}, &exchange), "");
  EXPECT_EQ(exchange.status, "711 发送请求失败!");
  EXPECT_EQ(exchange.responseHeaders, "kept");
  // Text that is no address fails at URL parsing, with status 701 instead of 711.
  EXPECT_EQ(HttpRequestWinHttp("no address", {}, &exchange), "");
  EXPECT_EQ(exchange.status, "701 解析URL地址失败!");
}

TEST(HttpRequestWinHttp, SlowReplyFailsWithinTheTimeout) {
  WinHttpRequestOptions options;
  options.timeoutSeconds = 1;
  WinHttpExchange exchange;
  // The server answers after 5 s: this failure is the 1-s timeout, not the reply.
  EXPECT_EQ(HttpRequestWinHttp(HttpTestServerUrl("/slow?ms=5000"), options, &exchange), "");
  // 712 is the status for a server that did not answer within the timeout.
  EXPECT_EQ(exchange.status, "712 服务器未响应!");
}

TEST(HttpRequestWinHttp, BodyCutOffIsAFailedRead) {
  WinHttpExchange exchange;
  // The cut route's body ends early. The bytes read so far are kept and returned, and the status
  // is 713 even though the headers said 200.
  const Text page = HttpRequestWinHttp(HttpTestServerUrl("/cut"), {}, &exchange);
  EXPECT_EQ(exchange.status, "713 读取数据失败!");
  EXPECT_EQ(page, "0123456789");
  EXPECT_EQ(ToText(exchange.responseBody), "0123456789");
  EXPECT_EQ(exchange.responseHeaders.substr(0, 15), "HTTP/1.1 200 OK");
}

}  // namespace
}  // namespace tovik
