/*
 * Tests the COM-based HTTP client against the loopback test server, which records each request
 * under a unique tag so the exact bytes on the wire can be inspected. ComHeaderBlock builds the
 * header text, and HttpRequestCom sends it and fills ComExchange with the status and the merged
 * cookies. The network-time functions send a HEAD request and derive a time from the reply. A
 * shared request object and proxy credentials chosen by target are checked too.
 */
#include "services/http_com.h"

#include <windows.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "services/automation.h"
#include "services/com_init.h"
#include "tests/support/http_test_server.h"

namespace tovik {
namespace {

using test::CountStartingWith;
using test::HttpTestServerUrl;
using test::RecordedHeaderLines;
using test::RecordedRequests;
using test::UniqueTag;

// Returns the request line, or the whole text when it contains no CRLF.
std::string FirstLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

TEST(ComHeaderBlock, DefaultLinesWithoutAnEmptyFirstLine) {
  // With no options the result is the four default lines joined by CRLF, with the Referer set to
  // the target address and no line end after the last line.
  EXPECT_EQ(ComHeaderBlock({}, "http://h/p"),
            "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\n"
            "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
  ComRequestOptions post;
  post.method = MethodIndex(HttpMethod::Post);
  // A lower-case caller line is normalised and replaces the default Accept instead of adding a
  // second one. POST alone adds the form Content-Type.
  post.headers = "accept: text/plain";
  EXPECT_EQ(ComHeaderBlock(post, "u"),
            "Accept: text/plain\r\nReferer: u\r\nAccept-Language: zh-cn\r\n"
            "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n"
            "Content-Type: application/x-www-form-urlencoded");
}

TEST(HttpRequestCom, RequestShapeOnTheWire) {
  const std::string tag = UniqueTag("com-shape");
  const std::string url = HttpTestServerUrl("/t/" + tag + "/hello");
  ComRequestOptions options;
  // 8 is an index outside the method list, and the request still goes out as GET, as checked
  // below.
  options.method = 8;
  options.headers = "Connection: keep-alive\r\nX-Kept: yes";
  ComExchange exchange;
  EXPECT_EQ(ToText(HttpRequestCom(url, options, &exchange)), "hello");
  EXPECT_EQ(exchange.status, 200);

  ComRequestOptions post;
  post.method = MethodIndex(HttpMethod::Post);
  post.bodyText = "a=1";
  // This cookie text already starts with "Cookie:", and the sent line must not carry the prefix
  // twice.
  exchange.cookies = "Cookie: sid=5";
  HttpRequestCom(url, post, &exchange);

  const auto requests = RecordedRequests(tag);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(FirstLine(requests[0]), "GET /t/" + tag + "/hello HTTP/1.1");
  const auto get = RecordedHeaderLines(requests[0]);
  EXPECT_EQ(CountStartingWith(get, "Accept: */*"), 1);
  EXPECT_EQ(CountStartingWith(get, "Referer: " + url), 1);
  EXPECT_EQ(CountStartingWith(get, "Accept-Language: zh-cn"), 1);
  EXPECT_EQ(CountStartingWith(get, "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"), 1);
  EXPECT_EQ(CountStartingWith(get, "X-Kept: yes"), 1);
  // The caller's keep-alive line is dropped while X-Kept is sent. A GET gets no Content-Type and,
  // without cookies, no Cookie line.
  EXPECT_EQ(CountStartingWith(get, "Connection: keep-alive"), 0);
  EXPECT_EQ(CountStartingWith(get, "Content-Type"), 0);
  EXPECT_EQ(CountStartingWith(get, "Cookie"), 0);

  EXPECT_EQ(FirstLine(requests[1]), "POST /t/" + tag + "/hello HTTP/1.1");
  const auto sent = RecordedHeaderLines(requests[1]);
  EXPECT_EQ(CountStartingWith(sent, "Content-Type: application/x-www-form-urlencoded"), 1);
  ASSERT_EQ(CountStartingWith(sent, "Cookie:"), 1);
  const std::string cookie = *std::find_if(sent.begin(), sent.end(), [](const std::string& l) {
    return l.compare(0, 7, "Cookie:") == 0;
  });
  EXPECT_EQ(cookie.find("Cookie:", 1), std::string::npos);
  EXPECT_NE(cookie.find("sid=5"), std::string::npos);
  // The form body is the last three bytes of the recorded request.
  EXPECT_EQ(requests[1].substr(requests[1].size() - 3), "a=1");
}

TEST(HttpRequestCom, ProxyCredentialsByTarget) {
  const std::string proxy = "127.0.0.1:" + std::to_string(test::HttpTestServerPort());
  // Target 1 sends the proxy credentials and target 0 does not. The expected value is the Base64
  // of user:pass.
  for (int target : {1, 0}) {
    const std::string tag = UniqueTag("com-proxy");
    ComRequestOptions options;
    options.proxy = proxy;
    options.proxyUser = "user";
    options.proxyPassword = "pass";
    options.credentialTarget = target;
    // The proxy is the test server itself, which records the request whichever way it came.
    HttpRequestCom(HttpTestServerUrl("/t/" + tag + "/hello"), options);
    const auto requests = RecordedRequests(tag);
    ASSERT_EQ(requests.size(), 1u) << target;
    EXPECT_EQ(CountStartingWith(RecordedHeaderLines(requests[0]),
                                "Proxy-Authorization: Basic dXNlcjpwYXNz"),
              target == 1 ? 1 : 0);
  }
}

TEST(HttpRequestCom, RepliesStatusesAndCookies) {
  ComExchange exchange;
  EXPECT_EQ(ToText(HttpRequestCom(HttpTestServerUrl("/status/404"), {}, &exchange)), "status 404");
  EXPECT_EQ(exchange.status, 404);

  exchange = {};
  exchange.cookies = "a=0; c=3";
  // The query sets a=1 with a path attribute, and d=4. The result drops the attribute, lists the
  // received cookies first with a=1 replacing a=0, and keeps c=3 from before.
  HttpRequestCom(HttpTestServerUrl("/setcookie?c=a%3D1%3B+path%3D%2F&c=d%3D4"), {}, &exchange);
  EXPECT_EQ(exchange.receivedCookies, "a=1; d=4; c=3");
  EXPECT_EQ(*exchange.cookies, "a=1; d=4; c=3");

  exchange = {};
  HttpRequestCom(HttpTestServerUrl("/setcookie?c=a%3D1"), {}, &exchange);
  EXPECT_EQ(exchange.receivedCookies, "a=1");
  // When no cookies were given, exchange.cookies stays unset even though a cookie arrived.
  EXPECT_FALSE(exchange.cookies.has_value());

  ComRequestOptions noRedirect;
  noRedirect.noRedirect = true;
  exchange = {};
  EXPECT_EQ(ToText(HttpRequestCom(HttpTestServerUrl("/redirect?to=/hello"), noRedirect, &exchange)),
            "moved");
  EXPECT_EQ(exchange.status, 302);
  // The COM client returns all seven bytes, including the zero byte.
  EXPECT_EQ(ToText(HttpRequestCom(HttpTestServerUrl("/zero"))), Text("abc\0def", 7));
}

TEST(HttpRequestCom, SharedRequestObject) {
  // COM must be initialised on this thread before the automation object is created and while it is
  // used.
  ComScope com;
  ComRequestOptions options;
  // The same object serves both requests below.
  options.requestObject = CreateAutomationObject(L"WinHttp.WinHttpRequest.5.1");
  ASSERT_TRUE(options.requestObject);
  EXPECT_EQ(ToText(HttpRequestCom(HttpTestServerUrl("/hello"), options)), "hello");
  EXPECT_EQ(ToText(HttpRequestCom(HttpTestServerUrl("/zero"), options)), Text("abc\0def", 7));
}

TEST(NetworkTime, DateHeaderPlusEightHours) {
  const std::string tag = UniqueTag("com-date");
  // The recorded request below shows that the time is fetched with a HEAD request.
  EXPECT_EQ(FormatDateTime(GetNetworkTime(HttpTestServerUrl("/t/" + tag + "/date")), {"-", ":", 3}),
            "2024-01-01 20:00:00");
  const auto requests = RecordedRequests(tag);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(FirstLine(requests[0]), "HEAD /t/" + tag + "/date HTTP/1.1");
  // Port 1 refuses the connection, so the call returns the failure value, which formats as year
  // 100.
  EXPECT_EQ(GetNetworkTime("http://127.0.0.1:1/"), NetworkTimeFailure());
  EXPECT_EQ(FormatDateTime(NetworkTimeFailure(), {"-", ":", 3}), "100-01-01 08:00:00");
}

TEST(NetworkTime, TimestampTextsAndFailure) {
  const Text saved = NetworkTimeUrl();
  SetNetworkTimeUrl(HttpTestServerUrl("/date"));
  // 1,704,110,400 s is 2024-01-01 12:00:00 UTC, the 20:00 above less eight hours. The default form
  // appends three digits of milliseconds.
  EXPECT_EQ(NetworkTimestampText(true), "1704110400");
  EXPECT_EQ(NetworkTimestampText(), "1704110400000");
  // A failed request gives empty text in both forms, not the failure date.
  SetNetworkTimeUrl("http://127.0.0.1:1/");
  EXPECT_EQ(NetworkTimestampText(true), "");
  EXPECT_EQ(NetworkTimestampText(), "");
  // The address is shared state kept between calls, so it is restored for later tests.
  SetNetworkTimeUrl(saved);
}

}  // namespace
}  // namespace tovik
