// Script evaluation through the system's script control, in JScript.
//
// A thin wrapper: code, expressions and procedure calls go to the control as they are, and the
// control's properties pass through. A call the control rejects gives "", 0 or false, and its
// description is readable through ErrorText. One object is used on the thread that built it;
// it initialises COM for that thread for its lifetime.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "services/com_ptr.h"
#include "services/variant.h"

namespace tovik {

class ScriptHost {
 public:
  ScriptHost();
  ~ScriptHost();
  // A copy shares the control and initialises nothing of its own.
  ScriptHost(const ScriptHost& other);
  ScriptHost& operator=(const ScriptHost& other);

  bool ExecuteStatement(const Text& code);
  Text Eval(const Text& expression);
  void Reset();
  // The description of the last automation call made on this thread; empty after a success.
  Text ErrorText() const;
  ComPtr<IDispatch> ScriptObject() const { return engine_; }
  // Passes the leading run of given arguments (at most six), each with its own type: an
  // argument after a missing one is not passed.
  Text Run(const Text& procedure, const std::vector<std::optional<Variant>>& arguments = {});
  // 0 selects JScript, 1 VBScript, anything else changes nothing; returns the language.
  Text Language(int value = 0);
  // No value means no time limit (-1).
  long Timeout(std::optional<long> value = std::nullopt);
  long State(std::optional<long> value = std::nullopt);
  bool AllowUi(std::optional<bool> value = std::nullopt);
  HWND SiteWindow(std::optional<HWND> value = std::nullopt);
  bool AddCode(const Text& code);

 private:
  ComPtr<IDispatch> engine_;
  bool comInitialised_ = false;
};

}  // namespace tovik
