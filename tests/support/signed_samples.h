// The program files tools/make_signed_samples.py signs with throw-away keys at build time, for
// the tests of the signature gate. Header-only: the folder is a definition of each test target
// that uses them.
#pragma once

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

}  // namespace tovik::test
