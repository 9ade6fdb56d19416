// The program files tools/make_signed_samples.py signs with throw-away keys at build time, for
// the tests of the signature gate. Header-only: the folder is a definition of each test target
// that uses them.
#pragma once

#include <string>

#include "services/bytes.h"

namespace tovik::test {

// A signed sample by its file name, as a Windows path.
inline Text SignedSample(const char* name) {
  Text path = "Z:" TOVIK_SIGNED_SAMPLES_UNIX_PATH "/";
  path += name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// The address the test server (tools/http_test_server.py) serves a signed sample from: its
// Unix path in hex; "?chunked=1" after it sends it without a length.
inline std::string SignedSampleRoute(const char* name) {
  static const char kHex[] = "0123456789abcdef";
  std::string route = "/file/";
  for (const unsigned char c : std::string(TOVIK_SIGNED_SAMPLES_UNIX_PATH "/") + name) {
    route.push_back(kHex[c >> 4]);
    route.push_back(kHex[c & 15]);
  }
  return route;
}

}  // namespace tovik::test
