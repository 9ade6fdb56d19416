// Turns the fatal run-time error into an exception for the lifetime of the trap, so a test can
// prove a path is fatal without a blocking error box or the process ending.
#pragma once

#include <stdexcept>
#include <string>

#include "services/fatal_error.h"

namespace tovik::test {

struct FatalErrorRaised : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class FatalErrorTrap {
 public:
  FatalErrorTrap() : previous_(SetFatalErrorReporter(&Raise)) {}
  ~FatalErrorTrap() { SetFatalErrorReporter(previous_); }
  FatalErrorTrap(const FatalErrorTrap&) = delete;
  FatalErrorTrap& operator=(const FatalErrorTrap&) = delete;
  const std::string& lastMessage() const { return LastMessage(); }

 private:
  static std::string& LastMessage() {
    static std::string message;
    return message;
  }
  static void Raise(const Text& message) {
    LastMessage() = message;
    throw FatalErrorRaised(message);
  }
  FatalErrorReporter previous_;
};

}  // namespace tovik::test
