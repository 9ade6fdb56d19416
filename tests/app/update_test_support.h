// Canned replies of the loopback server for the update tests.
#pragma once

#include <string>

#include "tests/support/http_test_server.h"

namespace tovik::test {

// The server path that answers `status` with exactly these body bytes.
inline std::string CannedReplyPath(int status, const std::string& body) {
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : body) {
    hex.push_back(kHex[c >> 4]);
    hex.push_back(kHex[c & 15]);
  }
  return "/reply/" + std::to_string(status) + "/" + hex;
}

}  // namespace tovik::test
