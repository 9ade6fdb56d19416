// Every HTTP client keeps at most its maximum body size in memory: a larger reply fails the
// request cleanly instead of growing until the address space runs out.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "services/http_com.h"
#include "services/http_winhttp.h"
#include "services/http_wininet.h"
#include "tests/support/http_test_server.h"

namespace tovik {
namespace {

using test::HttpTestServerUrl;

// A loopback server whose replies announce no length: the body ends when the connection
// closes, so only the client's own count can stop it.
class UnannouncedBodyServer {
 public:
  // bodyBytes is the exact body length of every reply. Each accepted connection gets exactly one
  // reply.
  explicit UnannouncedBodyServer(std::size_t bodyBytes) : bodyBytes_(bodyBytes) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The zero-initialised port lets the system choose a free one, which getsockname reads back
    // below.
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      // Setup failed, so port_ stays 0, no thread starts, and running() reports false.
      return;
    }
    port_ = ntohs(address.sin_port);
    // The thread starts only after the listener is bound and listening, so its first accept cannot
    // run ahead of the setup.
    thread_ = std::thread([this] { Serve(); });
  }

  // The listener must be closed before the join: that close is what makes the blocked accept
  // return.
  ~UnannouncedBodyServer() {
    closesocket(listener_);  // ends the accept loop
    if (thread_.joinable()) thread_.join();
    // Balances this instance's own WSAStartup, so two servers alive at the same time each keep
    // Winsock initialised.
    WSACleanup();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/big"; }
  bool running() const { return port_ != 0; }

 private:
  // Serves connections one after another until accept fails. Each connection gets one reply and is
  // then closed.
  void Serve() {
    for (;;) {
      const SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      std::string request;
      char buffer[4096];
      // Reads only up to the end of the request head; a POST body is never waited for.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      // The reply has no Content-Length and says Connection: close, so the client learns where the
      // body ends only when the connection closes.
      const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
      send(client, head.data(), static_cast<int>(head.size()), 0);
      const std::string chunk(65536, 'x');
      // A client that gave up closes its end, and the next send fails.
      for (std::size_t sent = 0; sent < bodyBytes_;) {
        // For example, 300,000 bytes go out as four 65,536-byte chunks followed by a last chunk of
        // 37,856.
        const int n = static_cast<int>(std::min(chunk.size(), bodyBytes_ - sent));
        if (send(client, chunk.data(), n, 0) != n) break;
        sent += static_cast<std::size_t>(n);
      }
      // The half-close marks the end of the body before the socket is released.
      shutdown(client, SD_SEND);
      closesocket(client);
    }
  }

  std::size_t bodyBytes_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
};

// One request of each client with the given limit (0 = the default); the body it returned.
struct Outcome {
  // Each field is one client's body size in bytes. A refused body counts as 0.
  std::size_t winInet;
  std::size_t winHttp;
  // Only WinHTTP reports a status text, and that text tells a refused body (code 714) apart from
  // other failures.
  Text winHttpStatus;
  std::size_t com;
};

// Sends the same request through WinINet, WinHTTP and the COM request object, in that order. A
// limit of 0 leaves each client's own default in place.
Outcome RequestAll(const std::string& url, std::size_t limit, const Text& postBody = "") {
  Outcome outcome;
  WinInetRequestOptions winInet;
  WinHttpRequestOptions winHttp;
  ComRequestOptions com;
  // One limit is applied to all three clients, so a test can compare all of them against a single
  // number.
  if (limit) winInet.maxBodyBytes = winHttp.maxBodyBytes = com.maxBodyBytes = limit;
  if (!postBody.empty()) {
    // The method is set to POST only when a body is given; otherwise each client uses its default
    // method.
    winInet.method = winHttp.method = com.method = MethodIndex(HttpMethod::Post);
    winInet.bodyText = winHttp.bodyText = com.bodyText = postBody;
  }
  outcome.winInet = HttpRequestWinInet(url, winInet).size();
  WinHttpExchange exchange;
  // The size is taken from responseBody rather than from the returned text, which can stop at a
  // zero byte.
  HttpRequestWinHttp(url, winHttp, &exchange);
  outcome.winHttp = exchange.responseBody.size();
  outcome.winHttpStatus = exchange.status;
  outcome.com = HttpRequestCom(url, com).size();
  return outcome;
}

// The echo route announces its length: the body is refused before it is read.
TEST(HttpBodyLimit, AnnouncedBodiesUpToTheLimitOnly) {
  const std::string url = HttpTestServerUrl("/echo");
  const Text post(3000, 'p');
  // This unlimited run measures each client's echo. With 3,000 body bytes posted, every echo is
  // longer than the post itself.
  const Outcome unlimited = RequestAll(url, 0, post);
  ASSERT_GT(unlimited.winInet, post.size());
  ASSERT_EQ(unlimited.winHttpStatus, "200 OK");
  ASSERT_GT(unlimited.com, post.size());

  // Each client's own echo differs a little (its header lines), so each gets its own limit.
  WinInetRequestOptions winInet;
  winInet.method = MethodIndex(HttpMethod::Post);
  winInet.bodyText = post;
  // The exact measured size passes and one byte less fails, so the limit is inclusive.
  winInet.maxBodyBytes = unlimited.winInet;
  EXPECT_EQ(HttpRequestWinInet(url, winInet).size(), unlimited.winInet);
  winInet.maxBodyBytes = unlimited.winInet - 1;
  EXPECT_TRUE(HttpRequestWinInet(url, winInet).empty());

  WinHttpRequestOptions winHttp;
  winHttp.method = MethodIndex(HttpMethod::Post);
  winHttp.bodyText = post;
  winHttp.maxBodyBytes = unlimited.winHttp;
  WinHttpExchange exchange;
  HttpRequestWinHttp(url, winHttp, &exchange);
  EXPECT_EQ(exchange.responseBody.size(), unlimited.winHttp);
  EXPECT_EQ(exchange.status, "200 OK");
  winHttp.maxBodyBytes = unlimited.winHttp - 1;
  exchange = WinHttpExchange{};
  // A refused body gives empty text and an empty responseBody. The status names the limit with
  // code 714, while the reply headers are still filled in.
  EXPECT_EQ(HttpRequestWinHttp(url, winHttp, &exchange), "");
  EXPECT_TRUE(exchange.responseBody.empty());
  EXPECT_EQ(exchange.status, "714 返回数据超过大小上限!");
  EXPECT_EQ(exchange.responseHeaders.substr(0, 15), "HTTP/1.1 200 OK");

  ComRequestOptions com;
  com.method = MethodIndex(HttpMethod::Post);
  com.bodyText = post;
  com.maxBodyBytes = unlimited.com;
  EXPECT_EQ(HttpRequestCom(url, com).size(), unlimited.com);
  com.maxBodyBytes = unlimited.com - 1;
  ComExchange comExchange;
  EXPECT_TRUE(HttpRequestCom(url, com, &comExchange).empty());
  // The COM client reports the server's 200 even though it refused the body.
  EXPECT_EQ(comExchange.status, 200);
}

TEST(HttpBodyLimit, UnannouncedBodiesAreCountedAsTheyArrive) {
  UnannouncedBodyServer server(300000);
  ASSERT_TRUE(server.running());
  // A limit equal to the body passes; one byte less makes every client fail.
  const Outcome under = RequestAll(server.Url(), 300000);
  EXPECT_EQ(under.winInet, 300000u);
  EXPECT_EQ(under.winHttp, 300000u);
  EXPECT_EQ(under.winHttpStatus, "200 OK");
  EXPECT_EQ(under.com, 300000u);

  const Outcome over = RequestAll(server.Url(), 299999);
  EXPECT_EQ(over.winInet, 0u);
  EXPECT_EQ(over.winHttp, 0u);
  EXPECT_EQ(over.winHttpStatus, "714 返回数据超过大小上限!");
  EXPECT_EQ(over.com, 0u);
}

TEST(HttpBodyLimit, TheDefaultHoldsAFewMegabytes) {
  // A body of exactly the default size still arrives whole, while one byte more is refused.
  UnannouncedBodyServer exact(kDefaultMaxBodyBytes);
  ASSERT_TRUE(exact.running());
  const Outcome under = RequestAll(exact.Url(), 0);
  EXPECT_EQ(under.winInet, kDefaultMaxBodyBytes);
  EXPECT_EQ(under.winHttp, kDefaultMaxBodyBytes);
  EXPECT_EQ(under.com, kDefaultMaxBodyBytes);

  UnannouncedBodyServer larger(kDefaultMaxBodyBytes + 1);
  ASSERT_TRUE(larger.running());
  const Outcome over = RequestAll(larger.Url(), 0);
  EXPECT_EQ(over.winInet, 0u);
  EXPECT_EQ(over.winHttp, 0u);
  EXPECT_EQ(over.winHttpStatus, "714 返回数据超过大小上限!");
  EXPECT_EQ(over.com, 0u);
}

}  // namespace
}  // namespace tovik
