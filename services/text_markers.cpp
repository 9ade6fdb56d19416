/*
 * Each function turns its MarkerSearch into a 1-based start for FindForward or FindBackward, then
 * cuts with substr, subtracting 1 to get a 0-based index.
 */
#include "services/text_markers.h"

#include "services/text_search.h"

namespace tovik {

Text TextLeftOf(const Text& text, const Text& marker, const MarkerSearch& search) {
  int found;
  if (search.position >= 0) {
    found = FindForward(text, marker, search.position == 0 ? 1 : search.position, search.ignoreCase);
  } else {
    // With -1 the backward search gets the text length as start, so only occurrences ending before
    // the last byte count: for "a=b=c" and "=" it finds 4 and gives "a=b".
    const int n = -search.position;
    const int length = static_cast<int>(text.size());
    found = FindBackward(text, marker, n == 1 ? length : length - n, search.ignoreCase);
  }
  if (found < 0) return {};
  return text.substr(0, static_cast<std::size_t>(found - 1));
}

Text TextRightOf(const Text& text, const Text& marker, const MarkerSearch& search) {
  int found;
  if (search.position >= 0) {
    found = FindBackward(text, marker, static_cast<int>(text.size()) - search.position,
                         search.ignoreCase);
  } else {
    found = FindForward(text, marker, -search.position, search.ignoreCase);
  }
  if (found < 0) return {};
  return text.substr(static_cast<std::size_t>(found - 1) + marker.size());
}

Text TextBetween(const Text& text, const Text& left, const Text& right, const MarkerSearch& search) {
  // A literal, not a static Text: worker threads may still call this while exit runs.
  constexpr char kQuoteMarker[] = "#引号";
  const Text leftMarker = ReplaceAll(left, kQuoteMarker, "\"");
  const Text rightMarker = ReplaceAll(right, kQuoteMarker, "\"");
  const int leftAt = FindForward(text, leftMarker, search.position, search.ignoreCase);
  if (leftAt < 0) return {};
  // The 1-based position of the first content byte: for `k="v";` with markers `="` and `"`, leftAt
  // 2 gives 4, the right marker is found at 5, and one byte, "v", is cut.
  const int contentAt = leftAt + static_cast<int>(leftMarker.size());
  const int rightAt = FindForward(text, rightMarker, contentAt, search.ignoreCase);
  if (rightAt < 0) return {};
  return text.substr(static_cast<std::size_t>(contentAt - 1),
                     static_cast<std::size_t>(rightAt - contentAt));
}

}  // namespace tovik
