// The stand-in the end-to-end cases plant for system commands, which the hand-over cases name
// as the script's interpreter: it records that it ran and ends without running the script, as
// an interpreter a policy keeps from running scripts.
#pragma once

#include "services/bytes.h"

namespace tovik::test {

// Its path as Windows names it.
inline Text PlantedCommand() {
  Text path = "Z:" TOVIK_PLANTED_COMMAND_UNIX_PATH;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

}  // namespace tovik::test
