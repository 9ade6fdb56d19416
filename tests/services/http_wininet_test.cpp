/*
 * Checks the WinINet request helper in two ways: pure calls that build the outgoing header block
 * and pick the agent name from options, and real requests sent to a local recording test server.
 * Each wire test makes a tag with UniqueTag and puts it in the URL path as /t/<tag>/. It then
 * fetches what the server recorded under that tag, so one test never reads another's traffic. A
 * WinInetExchange passed to a call carries the cookies to send. After the call, the tests read
 * from it the reply's header block and the cookies the reply set.
 */
#include "services/http_wininet.h"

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

// Agent name expected when a header block has no User-Agent line; the defaults test also finds it
// on the wire exactly once.
constexpr char kDefaultAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// Request line of a recorded request: the text before the first CRLF, or the whole text if there
// is none.
std::string FirstLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }
// Body of a recorded request: the text after the first CRLF CRLF that ends the headers.
std::string BodyOf(const std::string& request) { return request.substr(request.find("\r\n\r\n") + 4); }

// The one request recorded under the tag.
std::string OnlyRecorded(const std::string& tag) {
  // A count other than one is only a non-fatal expectation, so the caller's later checks still run
  // and report their own mismatches.
  const auto requests = RecordedRequests(tag);
  EXPECT_EQ(requests.size(), 1u) << tag;
  // An empty text stands in for the request when nothing was recorded, so later comparisons fail
  // instead of indexing an empty vector.
  return requests.empty() ? std::string() : requests[0];
}

TEST(WinInetHeaderBlock, DefaultsCallerLinesAndCookies) {
  // One row per call: method index, the caller's raw header lines, the two option flags, the
  // cookie text, and the exact block expected, lines joined by CRLF with none after the last.
  struct Case {
    int method;
    const char* headers;
    bool defaults;
    bool normalize;
    const char* cookies;
    const char* block;
  };
  // A GET with defaults gives Accept, Referer set to the URL passed in, and Accept-Language, in
  // that order; method 1 also adds the form Content-Type. Caller lines come first, names
  // normalized, and replace defaults of the same name. With normalizing off, 'x-a' stays
  // lowercase. Cookie text is prefixed with 'Cookie: ' unless it already starts with exactly that,
  // so 'cookie: c=3' is prefixed again. No defaults and no cookies give an empty block.
  const Case cases[] = {
      {0, "", true, true, "", "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn"},
      {1, "", true, true, "",
       "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\n"
       "Content-Type: application/x-www-form-urlencoded"},
      {1, "content-type: text/plain\r\naccept-language: en", true, true, "",
       "Content-Type: text/plain\r\nAccept-Language: en\r\nAccept: */*\r\nReferer: http://h/p"},
      {0, "x-a: 1", true, false, "", "x-a: 1\r\nAccept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn"},
      {0, "X-A: 1", false, true, "a=1; b=2", "X-A: 1\r\nCookie: a=1; b=2"},
      {0, "X-A: 1", false, true, "Cookie: c=3", "X-A: 1\r\nCookie: c=3"},
      {0, "X-A: 1", false, true, "cookie: c=3", "X-A: 1\r\nCookie: cookie: c=3"},
      {0, "", false, true, "", ""},
  };
  for (const Case& c : cases) {
    WinInetRequestOptions options;
    options.method = c.method;
    options.headers = c.headers;
    options.addDefaultHeaders = c.defaults;
    options.normalizeHeaderNames = c.normalize;
    // The rows have no names, so the message names the header and cookie inputs.
    EXPECT_EQ(WinInetHeaderBlock(options, "http://h/p", c.cookies), c.block) << c.headers << " / " << c.cookies;
  }
}

TEST(WinInetAgentName, FromTheUserAgentLine) {
  struct Case {
    const char* block;
    const char* agent;
  };
  // The User-Agent line is matched in any letter case and at any position, its value is trimmed of
  // surrounding spaces, and a block without one gives kDefaultAgent.
  const Case cases[] = {
      {"", kDefaultAgent},
      {"Accept: */*", kDefaultAgent},
      {"User-Agent: X", "X"},
      {"Accept: */*\r\nUser-Agent:  Tester/2 (x)  \r\nX-A: 1", "Tester/2 (x)"},
      {"user-agent: Y", "Y"},
      {"Accept: a\r\nuser-agent: Z\r\nX-A: 1", "Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(WinInetAgentName(c.block), c.agent) << c.block;
}

TEST(HttpRequestWinInet, DefaultRequestOnTheWire) {
  const std::string tag = UniqueTag("wininet-defaults");
  const std::string url = HttpTestServerUrl("/t/" + tag + "/hello");
  WinInetExchange exchange;
  // Empty options take every default; the exchange receives the reply's header block, which starts
  // with the status line.
  EXPECT_EQ(ToText(HttpRequestWinInet(url, {}, &exchange)), "hello");
  EXPECT_EQ(exchange.responseHeaders.substr(0, 17), "HTTP/1.1 200 OK\r\n");

  const std::string request = OnlyRecorded(tag);
  EXPECT_EQ(FirstLine(request), "GET /t/" + tag + "/hello HTTP/1.1");
  const auto lines = RecordedHeaderLines(request);
  // The default lines must appear in this order, though other lines may sit between them: each
  // search starts at the previous match.
  const std::string expected[] = {"Accept: */*", "Referer: " + url, "Accept-Language: zh-cn"};
  auto at = lines.begin();
  for (const std::string& line : expected) {
    at = std::find(at, lines.end(), line);
    EXPECT_NE(at, lines.end()) << "missing or out of order: " << line;
  }
  // WinINet's own agent line is absent: the only User-Agent sent is the default name taken from
  // the header block.
  EXPECT_EQ(CountStartingWith(lines, std::string("User-Agent: ") + kDefaultAgent), 1);
  EXPECT_EQ(CountStartingWith(lines, "User-Agent"), 1);
  EXPECT_EQ(CountStartingWith(lines, "Accept:"), 1);
  // A GET gets no form Content-Type, and the fresh tag path has no stored cookie, so no Cookie
  // line goes out.
  EXPECT_EQ(CountStartingWith(lines, "Content-Type"), 0);
  EXPECT_EQ(CountStartingWith(lines, "Cookie"), 0);
  EXPECT_EQ(BodyOf(request), "");
}

// The echo route answers with the request line it received.
TEST(HttpRequestWinInet, BareHostAsksForTheRoot) {
  // The URL with an empty path has no path at all; the reply body is the echoed request line.
  EXPECT_EQ(FirstLine(ToText(HttpRequestWinInet(HttpTestServerUrl("")))), "GET / HTTP/1.1");
}

// The test server listens on 127.0.0.1 only: a request that took the user name for the host
// would reach nobody.
TEST(HttpRequestWinInet, UserInfoIsNoHostAndTheFragmentStaysHome) {
  const std::string tag = UniqueTag("wininet-userinfo");
  const std::string url = HttpTestServerUrl("/t/" + tag + "/hello?q=1#frag");
  const std::string withUser = "http://user:pass@" + url.substr(7);
  EXPECT_EQ(ToText(HttpRequestWinInet(withUser)), "hello");
  const std::string request = OnlyRecorded(tag);
  // The fragment is left out of the request target while the query stays.
  EXPECT_EQ(FirstLine(request), "GET /t/" + tag + "/hello?q=1 HTTP/1.1");
  // Nor do the credentials travel in the default Referer line.
  EXPECT_EQ(CountStartingWith(RecordedHeaderLines(request), "Referer: " + url.substr(0, url.find('#'))), 1);
  // The password appears nowhere in the recorded request, neither in the target nor in any header.
  EXPECT_EQ(request.find("pass"), std::string::npos);
}

TEST(HttpRequestWinInet, ObjectNamesMethodsAndBodies) {
  struct Case {
    const char* path;  // after the tag
    int method;
    const char* bodyText;
    Text bodyBytes;
    const char* requestLine;  // after the verb
    const char* verb;
    Text sentBody;
  };
  // Method indices 0, 1, 3 and 5 give GET, POST, PUT and DELETE; 9 and -1 fall back to GET. A GET
  // sends no body even when bodyText is set. When bodyBytes is given it is sent instead of
  // bodyText, its zero byte intact. The percent escape in the query passes through unchanged.
  const Case cases[] = {
      {"/", 0, "", "", "/t/%s/", "GET", ""},
      {"/echo?a=1&b=%E4", 0, "", "", "/t/%s/echo?a=1&b=%E4", "GET", ""},
      {"/hello", 9, "", "", "/t/%s/hello", "GET", ""},
      {"/hello", -1, "", "", "/t/%s/hello", "GET", ""},
      {"/hello", 0, "ignored", "", "/t/%s/hello", "GET", ""},
      {"/hello", 1, "", "", "/t/%s/hello", "POST", ""},
      {"/hello", 1, "x=1", "", "/t/%s/hello", "POST", "x=1"},
      {"/hello", 3, "text", Text("b\0y", 3), "/t/%s/hello", "PUT", Text("b\0y", 3)},
      {"/hello", 5, "", "", "/t/%s/hello", "DELETE", ""},
  };
  for (const Case& c : cases) {
    const std::string tag = UniqueTag("wininet-shape");
    WinInetRequestOptions options;
    options.method = c.method;
    options.bodyText = c.bodyText;
    options.bodyBytes = ToBytes(c.bodyBytes);
    // The reply is not checked; only what the server recorded matters here.
    HttpRequestWinInet(HttpTestServerUrl("/t/" + tag + c.path), options);
    const std::string request = OnlyRecorded(tag);
    std::string target = c.requestLine;
    // Puts the tag in place of the %s marker in the expected target.
    target.replace(target.find("%s"), 2, tag);
    EXPECT_EQ(FirstLine(request), std::string(c.verb) + " " + target + " HTTP/1.1") << c.path;
    EXPECT_EQ(BodyOf(request), c.sentBody) << c.verb;
    const auto lines = RecordedHeaderLines(request);
    // Only POST rows expect the default form Content-Type.
    EXPECT_EQ(CountStartingWith(lines, "Content-Type: application/x-www-form-urlencoded"),
              c.method == 1 ? 1 : 0)
        << c.verb;
  }
}

TEST(HttpRequestWinInet, CallerHeadersAndAgent) {
  const std::string tag = UniqueTag("wininet-caller");
  WinInetRequestOptions options;
  options.method = MethodIndex(HttpMethod::Post);
  // Lowercase caller lines arrive with normalized names and take the place of the agent, Accept
  // and Content-Type lines, each sent exactly once.
  options.headers = "user-agent: X\r\ncontent-type: text/plain\r\naccept: text/html\r\nx-b: 2";
  options.bodyText = "a=1";
  HttpRequestWinInet(HttpTestServerUrl("/t/" + tag + "/hello"), options);
  const std::string request = OnlyRecorded(tag);
  const auto lines = RecordedHeaderLines(request);
  EXPECT_EQ(CountStartingWith(lines, "User-Agent: X"), 1);
  EXPECT_EQ(CountStartingWith(lines, "User-Agent"), 1);
  EXPECT_EQ(CountStartingWith(lines, "Content-Type: text/plain"), 1);
  EXPECT_EQ(CountStartingWith(lines, "Content-Type"), 1);
  EXPECT_EQ(CountStartingWith(lines, "Accept: text/html"), 1);
  EXPECT_EQ(CountStartingWith(lines, "Accept:"), 1);
  EXPECT_EQ(CountStartingWith(lines, "X-B: 2"), 1);
  EXPECT_EQ(BodyOf(request), "a=1");
}

TEST(HttpRequestWinInet, GivenCookiesReplaceWinInetsOwn) {
  const std::string tag = UniqueTag("wininet-cookies");
  const std::string base = "/t/" + tag;
  // WinINet keeps this cookie for the tag's path and sends it whenever the caller gives none.
  HttpRequestWinInet(HttpTestServerUrl(base + "/setcookie?c=jar%3D1%3B+path%3D" + base));
  // No exchange here, so WinINet sends its stored cookie: row 1 expects 'Cookie: jar=1'.
  HttpRequestWinInet(HttpTestServerUrl(base + "/hello"));

  WinInetExchange exchange;
  // An empty cookie text still counts as given: it keeps the stored cookie out, and row 2 expects
  // no Cookie line.
  exchange.cookies = "";
  HttpRequestWinInet(HttpTestServerUrl(base + "/hello"), {}, &exchange);
  exchange.cookies = "a=1; b=2";
  HttpRequestWinInet(HttpTestServerUrl(base + "/hello"), {}, &exchange);
  // Text that already starts 'Cookie: ' is sent as it stands.
  exchange.cookies = "Cookie: c=3";
  HttpRequestWinInet(HttpTestServerUrl(base + "/hello"), {}, &exchange);
  // With defaults off, the given cookie is still the request's one Cookie line.
  WinInetRequestOptions bare;
  bare.addDefaultHeaders = false;
  exchange.cookies = "d=4";
  HttpRequestWinInet(HttpTestServerUrl(base + "/hello"), bare, &exchange);

  const auto requests = RecordedRequests(tag);
  ASSERT_EQ(requests.size(), 6u);
  // Expected Cookie line for each recorded request, null meaning none; index 0 is the setcookie
  // request, which the loop skips by starting at 1.
  const char* const cookieLines[] = {nullptr, "Cookie: jar=1", nullptr, "Cookie: a=1; b=2",
                                     "Cookie: c=3", "Cookie: d=4"};
  for (std::size_t i = 1; i < requests.size(); ++i) {
    const auto lines = RecordedHeaderLines(requests[i]);
    if (!cookieLines[i]) {
      EXPECT_EQ(CountStartingWith(lines, "Cookie"), 0) << i;
      continue;
    }
    EXPECT_EQ(CountStartingWith(lines, "Cookie"), 1) << i;
    EXPECT_NE(std::find(lines.begin(), lines.end(), cookieLines[i]), lines.end()) << i;
  }
}

TEST(HttpRequestWinInet, ReceivedCookiesGatheredAndMerged) {
  WinInetExchange exchange;
  // Both Set-Cookie values come back as name=value pairs joined by '; ', the path attribute
  // dropped. With no cookies given, the exchange's cookies stay unset.
  HttpRequestWinInet(HttpTestServerUrl("/setcookie?c=sid%3D1%3B+path%3D%2Fnone&c=t%3D2"), {}, &exchange);
  EXPECT_EQ(exchange.receivedCookies, "sid=1; t=2");
  EXPECT_FALSE(exchange.cookies.has_value());

  exchange = {};
  exchange.cookies = "a=0; c=3";
  // With merging on, received pairs come first and given pairs with other names follow: a=0 gives
  // way to a=1, d=4 is added and c=3 kept, so both outputs read 'a=1; d=4; c=3'.
  HttpRequestWinInet(HttpTestServerUrl("/setcookie?c=a%3D1&c=d%3D4"), {}, &exchange);
  EXPECT_EQ(exchange.receivedCookies, "a=1; d=4; c=3");
  EXPECT_EQ(*exchange.cookies, "a=1; d=4; c=3");

  WinInetRequestOptions noMerge;
  noMerge.mergeCookies = false;
  exchange = {};
  exchange.cookies = "a=0; c=3";
  // With mergeCookies off, receivedCookies holds only what arrived and the given cookies are left
  // untouched.
  HttpRequestWinInet(HttpTestServerUrl("/setcookie?c=a%3D1"), noMerge, &exchange);
  EXPECT_EQ(exchange.receivedCookies, "a=1");
  EXPECT_EQ(*exchange.cookies, "a=0; c=3");
}

TEST(HttpRequestWinInet, StatusesRedirectsAndZeroBytes) {
  WinInetExchange exchange;
  // Error statuses still return their body and fill the response headers.
  EXPECT_EQ(ToText(HttpRequestWinInet(HttpTestServerUrl("/status/404"), {}, &exchange)), "status 404");
  EXPECT_EQ(exchange.responseHeaders.substr(0, 24), "HTTP/1.1 404 Not Found\r\n");
  EXPECT_EQ(ToText(HttpRequestWinInet(HttpTestServerUrl("/status/500"))), "status 500");

  const std::string tag = UniqueTag("wininet-redirect");
  const std::string target = "/t/" + tag + "/hello";
  WinInetRequestOptions noRedirect;
  noRedirect.noRedirect = true;
  exchange = {};
  // With noRedirect the 302 reply itself is returned, and the target path is never requested.
  EXPECT_EQ(ToText(HttpRequestWinInet(HttpTestServerUrl("/redirect?to=" + target), noRedirect, &exchange)),
            "moved");
  EXPECT_EQ(exchange.responseHeaders.substr(0, 18), "HTTP/1.1 302 Found");
  EXPECT_NE(exchange.responseHeaders.find("\r\nLocation: " + target + "\r\n"), Text::npos);
  EXPECT_EQ(RecordedRequests(tag).size(), 0u);

  exchange = {};
  // By default the redirect is followed: body and status are the target's, and the target is hit
  // once.
  EXPECT_EQ(ToText(HttpRequestWinInet(HttpTestServerUrl("/redirect?to=" + target), {}, &exchange)), "hello");
  EXPECT_EQ(exchange.responseHeaders.substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(RecordedRequests(tag).size(), 1u);

  // A body with a zero byte in it comes back with all seven bytes.
  EXPECT_EQ(ToText(HttpRequestWinInet(HttpTestServerUrl("/zero"))), Text("abc\0def", 7));
}

// The reply's header block is larger than the first buffer: it is read again, whole.
TEST(HttpRequestWinInet, HeaderBlockLargerThanTheFirstBuffer) {
  WinInetExchange exchange;
  EXPECT_EQ(ToText(HttpRequestWinInet(HttpTestServerUrl("/bigheaders"), {}, &exchange)), "big");
  // The whole header block must arrive: more than 5000 bytes, the late filler line, the closing
  // blank line, and the cookie it sets.
  EXPECT_GT(exchange.responseHeaders.size(), 5000u);
  EXPECT_EQ(exchange.responseHeaders.substr(0, 17), "HTTP/1.1 200 OK\r\n");
  EXPECT_NE(exchange.responseHeaders.find("X-Filler-59: "), Text::npos);
  EXPECT_EQ(exchange.responseHeaders.substr(exchange.responseHeaders.size() - 4), "\r\n\r\n");
  EXPECT_EQ(exchange.receivedCookies, "big=1");
}

TEST(HttpRequestWinInet, FailuresGiveAnEmptyBody) {
  // Nothing answers: the request was opened, so the outputs say that nothing came.
  WinInetExchange exchange;
  // Preset outputs show whether the call cleared them.
  exchange.responseHeaders = "kept";
  exchange.receivedCookies = "kept";
  // Nothing listens on port 1: the request was opened before the connection failed, so headers and
  // received cookies are reset to empty.
  EXPECT_TRUE(HttpRequestWinInet("http://127.0.0.1:1/", {}, &exchange).empty());
  EXPECT_EQ(exchange.responseHeaders, "");
  EXPECT_EQ(exchange.receivedCookies, "");

  // No request can be opened: the outputs stay as they were.
  for (const char* url : {"http:///x", "http://127.0.0.1:70000/"}) {
    exchange = {};
    exchange.responseHeaders = "kept";
    exchange.cookies = "a=1";
    EXPECT_TRUE(HttpRequestWinInet(url, {}, &exchange).empty()) << url;
    EXPECT_EQ(exchange.responseHeaders, "kept") << url;
    EXPECT_EQ(*exchange.cookies, "a=1") << url;
  }
  // A text with no scheme or host also gives an empty body.
  EXPECT_TRUE(HttpRequestWinInet("no address").empty());
}

TEST(HttpRequestWinInet, BodyCutOffGivesNothing) {
  WinInetExchange exchange;
  // The server stops before the announced body ends: the whole body is dropped, but the headers
  // read so far are kept.
  EXPECT_TRUE(HttpRequestWinInet(HttpTestServerUrl("/cut"), {}, &exchange).empty());
  EXPECT_EQ(exchange.responseHeaders.substr(0, 15), "HTTP/1.1 200 OK");
  // HEAD announces a length it never sends.
  WinInetRequestOptions head;
  head.method = MethodIndex(HttpMethod::Head);
  exchange = {};
  // The HEAD reply announces 5 bytes and sends none, which is read the same way as the cut body:
  // empty result, headers kept.
  EXPECT_TRUE(HttpRequestWinInet(HttpTestServerUrl("/hello"), head, &exchange).empty());
  EXPECT_NE(exchange.responseHeaders.find("Content-Length: 5"), Text::npos);
}

TEST(HttpRequestWinInet, SlowReplyFailsWithinTheTimeout) {
  WinInetRequestOptions options;
  options.timeoutSeconds = 1;
  // The server answers "slow" after 5 s: an empty reply is the 1-s timeout.
  EXPECT_TRUE(HttpRequestWinInet(HttpTestServerUrl("/slow?ms=5000"), options).empty());
  // A reply within the timeout still arrives.
  EXPECT_EQ(ToText(HttpRequestWinInet(HttpTestServerUrl("/slow?ms=100"), options)), "slow");
}

// The proxy gets the bare name for a secure address (it is asked for a tunnel) and the
// per-scheme form "http=" for a plain one (it is asked for the whole address).
TEST(HttpRequestWinInet, ProxyNames) {
  WinInetRequestOptions options;
  // The test server itself is the proxy.
  options.proxy = "127.0.0.1:" + std::to_string(test::HttpTestServerPort());
  const std::string secureTag = UniqueTag("wininet-tunnel");
  WinInetExchange exchange;
  // The .invalid host cannot resolve, so only the proxy sees the request; its 502 answer to the
  // CONNECT appears as the reply's status line.
  HttpRequestWinInet("https://" + secureTag + ".invalid/x", options, &exchange);
  EXPECT_EQ(exchange.responseHeaders.substr(0, 12), "HTTP/1.1 502");
  // The CONNECT is recorded under the host name, which holds the tag.
  const auto tunnel = RecordedRequests(secureTag + ".invalid");
  ASSERT_FALSE(tunnel.empty());
  EXPECT_EQ(FirstLine(tunnel[0]), "CONNECT " + secureTag + ".invalid:443 HTTP/1.1");

  const std::string plainTag = UniqueTag("wininet-proxy");
  const std::string url = "http://" + plainTag + ".invalid/t/" + plainTag + "/hello";
  EXPECT_EQ(ToText(HttpRequestWinInet(url, options)), "hello");
  // Wine writes the default port into the address; Windows may leave it out.
  const std::string line = FirstLine(OnlyRecorded(plainTag));
  EXPECT_EQ(line.find("GET http://" + plainTag + ".invalid"), 0u) << line;
  const std::string end = "/t/" + plainTag + "/hello HTTP/1.1";
  // The line must end with the path and protocol; min keeps substr in range if the line is shorter
  // than that end.
  EXPECT_EQ(line.substr(line.size() - std::min(line.size(), end.size())), end) << line;
}

}  // namespace
}  // namespace tovik
