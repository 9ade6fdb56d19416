// Regular expressions over the system's regular-expression object.
//
// Each Execute replaces the expression, its match collection and the subject; the other
// operations read the state of the last Execute. Positions that this class reports are 0-based
// byte offsets in the GBK subject (the object itself counts UTF-16 characters). A call the
// object rejects gives "" or 0. One object is used on the thread that built it; it initialises
// COM for that thread for its lifetime.
#pragma once

#include "services/com_ptr.h"
#include "services/variant.h"

namespace tovik {

struct RegexOptions {
  bool caseSensitive = false;
  bool multiline = true;
  bool global = true;
  bool quoteMarker = false;  // "#引号" in the pattern stands for a double quote
};

class RegexMatcher {
 public:
  // Returned as a position when the text cannot be placed in the subject.
  static constexpr int kNoPosition = -2;

  RegexMatcher();
  ~RegexMatcher();
  // A copy shares the expression and its matches and initialises nothing of its own.
  RegexMatcher(const RegexMatcher& other);
  RegexMatcher& operator=(const RegexMatcher& other);

  // True when a match collection came back, also an empty one; false for an invalid pattern.
  bool Execute(const Text& pattern, const Text& subject, const RegexOptions& options = {});
  Text Pattern() const;
  // The subject with the matches replaced ("$1" stands for group 1); "" without an expression.
  Text Replace(const Text& replacement) const;
  int MatchCount() const;
  // Match n (1-based); position receives its byte offset.
  Text MatchText(int n, int* position = nullptr) const;
  // Group j of match i (both 1-based); position receives the group's byte offset.
  Text SubMatchText(int i, int j, int* position = nullptr) const;
  // Groups of the first match; 0 without a match.
  int SubMatchCount() const;

 private:
  ComPtr<IDispatch> Match(int index0) const;
  int MatchByteOffset(IDispatch* match) const;

  ComPtr<IDispatch> regExp_;
  ComPtr<IDispatch> matches_;
  Variant subject_{0};
  bool comInitialised_ = false;
};

}  // namespace tovik
