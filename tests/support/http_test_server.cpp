/*
 * Client side of the loopback test server. The port comes from a file named by the environment.
 * Code under test talks to HttpTestServerUrl addresses, while RawHttpExchange sends bytes over a
 * fresh Winsock connection. RecordedRequests asks the server for what it logged under a tag and
 * splits the answer into single requests. Each exchange starts and cleans up Winsock itself, so
 * callers need no set-up.
 */
#include "tests/support/http_test_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/test_environment.h"

namespace tovik::test {

int HttpTestServerPort() {
  const std::string path = EnvironmentValue("TOVIK_TEST_HTTP_PORT_FILE");
  if (path.empty()) return 0;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  char buffer[16] = {};
  // At most 15 bytes are read so the terminator always fits. atoi stops at the first non-digit, so
  // a trailing newline is harmless, and an empty file gives 0.
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  buffer[n] = '\0';
  return std::atoi(buffer);
}

std::string HttpTestServerUrl(const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(HttpTestServerPort()) + path;
}

std::string RawHttpExchange(const std::string& request) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return {};
  std::string answer;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s != INVALID_SOCKET) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(HttpTestServerPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(s, request.data(), static_cast<int>(request.size()), 0) ==
            static_cast<int>(request.size())) {
      char buffer[4096];
      int n;
      while ((n = recv(s, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
    }
    closesocket(s);
  }
  WSACleanup();
  return answer;
}

std::string UniqueTag(const std::string& prefix) {
  static int counter = 0;
  return prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

std::string CannedReplyPath(int status, const std::string& body) {
  static const char kHex[] = "0123456789abcdef";
  std::string path = "/reply/" + std::to_string(status) + "/";
  for (unsigned char c : body) {
    // Each byte becomes two lowercase hex digits, high nibble first: status 200 with body "OK"
    // gives /reply/200/4f4b.
    path.push_back(kHex[c >> 4]);
    path.push_back(kHex[c & 15]);
  }
  return path;
}

std::vector<std::string> RecordedRequests(const std::string& tag) {
  const std::string answer = RawHttpExchange("GET /recorded/" + tag + " HTTP/1.0\r\n\r\n");
  std::vector<std::string> requests;
  const auto bodyAt = answer.find("\r\n\r\n");
  // No blank line means no answer or no HTTP head; the list is then empty.
  if (bodyAt == std::string::npos) return requests;
  const std::string separator = "=====\r\n";
  std::size_t position = bodyAt + 4;
  // Every request in the body is followed by the separator line. Text after the last separator is
  // not returned.
  for (;;) {
    const auto end = answer.find(separator, position);
    if (end == std::string::npos) break;
    requests.push_back(answer.substr(position, end - position));
    position = end + separator.size();
  }
  return requests;
}

std::vector<std::string> RecordedHeaderLines(const std::string& request) {
  std::vector<std::string> lines;
  const auto headEnd = request.find("\r\n\r\n");
  std::size_t position = request.find("\r\n");
  // position starts at the CR LF ending the request line, and each turn takes the text up to the
  // next CR LF. "GET / HTTP/1.0\r\nA: 1\r\nB: 2\r\n\r\n" gives {"A: 1", "B: 2"}: the CR LF opening
  // the blank line equals headEnd and stops the loop. With no blank line, headEnd is npos and
  // every line after the first is taken.
  while (position != std::string::npos && position < headEnd) {
    const auto next = request.find("\r\n", position + 2);
    lines.push_back(request.substr(position + 2, next - position - 2));
    position = next;
  }
  return lines;
}

int CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    // compare takes only what a shorter line has, so a line shorter than the prefix never matches,
    // and an empty prefix matches every line.
    return line.compare(0, prefix.size(), prefix) == 0;
  }));
}

}  // namespace tovik::test
