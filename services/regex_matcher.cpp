/*
 * Wraps the VBScript.RegExp automation object: Execute builds a fresh expression, sets its options
 * and pattern, runs it on the subject and keeps the expression, the match collection and the
 * subject as members. The other methods read those three members, so their results refer to the
 * last Execute, and each gives "" or 0 when the member it needs is empty. Positions the object
 * reports in UTF-16 units are turned into GBK byte offsets by walking the subject.
 */
#include "services/regex_matcher.h"

#include "services/automation.h"
#include "services/com_init.h"
#include "services/text_search.h"

namespace tovik {
namespace {

// Takes over the reference DispatchAddRef adds, so the smart pointer releases it exactly once.
ComPtr<IDispatch> ObjectOf(const Variant& value) {
  return ComPtr<IDispatch>::Adopt(value.DispatchAddRef());
}

// Byte offset in the GBK text of the character that has the given UTF-16 index: every GBK
// character is one UTF-16 unit, one byte or two.
int ByteOffsetOfUnit(const Text& text, long unitIndex) {
  std::size_t offset = 0;
  // A byte 0x81-0xFE starts a two-byte character unless it is the last byte; in "a中b" unit index 2
  // lands at byte 3, and an index past the end gives the text's size.
  for (long unit = 0; unit < unitIndex && offset < text.size(); ++unit) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    offset += (byte >= 0x81 && byte <= 0xFE && offset + 1 < text.size()) ? 2 : 1;
  }
  return static_cast<int>(offset);
}

}  // namespace

RegexMatcher::RegexMatcher() : comInitialised_(InitCom()) {}

// The objects are released before UninitCom balances the constructor's InitCom, since COM objects
// must not outlive the thread's COM initialisation.
RegexMatcher::~RegexMatcher() {
  regExp_.Reset();
  matches_.Reset();
  subject_.Put();
  if (comInitialised_) UninitCom();
}

// comInitialised_ keeps its default false in a copy, so only the object that called InitCom calls
// UninitCom; assignment likewise keeps this object's own flag.
RegexMatcher::RegexMatcher(const RegexMatcher& other)
    : regExp_(other.regExp_), matches_(other.matches_), subject_(other.subject_) {}

RegexMatcher& RegexMatcher::operator=(const RegexMatcher& other) {
  regExp_ = other.regExp_;
  matches_ = other.matches_;
  subject_ = other.subject_;
  return *this;
}

bool RegexMatcher::Execute(const Text& pattern, const Text& subject, const RegexOptions& options) {
  // Cleared first, so when the object cannot be created no expression or matches of an earlier
  // call remain.
  regExp_.Reset();
  matches_.Reset();
  regExp_ = CreateAutomationObject(L"VBScript.RegExp");
  if (!regExp_) return false;
  // IgnoreCase is the opposite of caseSensitive.
  PutProperty(regExp_.get(), L"IgnoreCase", Variant(!options.caseSensitive));
  PutProperty(regExp_.get(), L"Multiline", Variant(options.multiline));
  PutProperty(regExp_.get(), L"Global", Variant(options.global));
  PutProperty(regExp_.get(), L"Pattern",
              Variant(options.quoteMarker ? ReplaceAll(pattern, "#引号", "\"") : pattern));
  // The subject is kept so Replace and the offset lookups work on the very text the matches came
  // from.
  subject_ = Variant(subject);
  // When the call gives back no object, matches_ stays empty and Execute returns false; regExp_ is
  // kept either way, so Pattern still answers.
  matches_ = ObjectOf(CallMethod(regExp_.get(), L"Execute", {subject_}));
  return static_cast<bool>(matches_);
}

Text RegexMatcher::Pattern() const {
  if (!regExp_) return {};
  return GetProperty(regExp_.get(), L"Pattern").ToText();
}

Text RegexMatcher::Replace(const Text& replacement) const {
  if (!regExp_) return {};
  return CallMethod(regExp_.get(), L"Replace", {subject_, Variant(replacement)}).ToText();
}

int RegexMatcher::MatchCount() const {
  if (!matches_) return 0;
  return static_cast<int>(GetProperty(matches_.get(), L"Count").ToLong());
}

ComPtr<IDispatch> RegexMatcher::Match(int index0) const {
  // A negative index is refused before the collection is asked; MatchText(0) arrives here as -1.
  if (!matches_ || index0 < 0) return {};
  return ObjectOf(GetProperty(matches_.get(), L"Item", {Variant(index0)}));
}

int RegexMatcher::MatchByteOffset(IDispatch* match) const {
  const long firstIndex = GetProperty(match, L"FirstIndex").ToLong();
  // FirstIndex counts UTF-16 units from the start of the subject.
  return ByteOffsetOfUnit(subject_.ToText(), firstIndex);
}

Text RegexMatcher::MatchText(int n, int* position) const {
  if (position) *position = kNoPosition;
  const ComPtr<IDispatch> match = Match(n - 1);
  if (!match) return {};
  const Text text = GetProperty(match.get(), L"Value").ToText();
  if (position) *position = MatchByteOffset(match.get());
  return text;
}

Text RegexMatcher::SubMatchText(int i, int j, int* position) const {
  if (position) *position = kNoPosition;
  const ComPtr<IDispatch> match = Match(i - 1);
  if (!match || j < 1) return {};
  const ComPtr<IDispatch> groups = ObjectOf(GetProperty(match.get(), L"SubMatches"));
  if (!groups || j > GetProperty(groups.get(), L"Count").ToLong()) return {};
  const Text text = GetProperty(groups.get(), L"Item", {Variant(j - 1)}).ToText();
  if (position) {
    // The object gives no offset for a group: it is the first place in the match where its
    // text stands, which is exact when the group's text occurs once in the match.
    const Text subject = subject_.ToText();
    const int matchStart = MatchByteOffset(match.get());
    // matchStart + 1 and found - 1 convert between the 0-based byte offsets of this class and the
    // 1-based positions FindForward takes and gives.
    const int found = FindForward(subject, text, matchStart + 1);
    *position = found < 0 ? kNoPosition : found - 1;
  }
  return text;
}

int RegexMatcher::SubMatchCount() const {
  const ComPtr<IDispatch> match = Match(0);
  if (!match) return 0;
  const ComPtr<IDispatch> groups = ObjectOf(GetProperty(match.get(), L"SubMatches"));
  return groups ? static_cast<int>(GetProperty(groups.get(), L"Count").ToLong()) : 0;
}

}  // namespace tovik
