/*
 * Builds the header block the WinINet request sends and the agent name WinINet announces. The
 * block is the caller's lines, optionally normalised, then the defaults they lack, each placed
 * after a break, then the cookie line. The agent name is read from that same block, with a fixed
 * browser string when the block has no User-Agent line.
 */
#include "services/http_headers.h"
#include "services/http_wininet.h"
#include "services/text_markers.h"
#include "services/text_search.h"
#include "services/url_parts.h"

namespace tovik {
namespace {

bool Lacks(const Text& block, const Text& text) { return FindForward(block, text, 1, true) < 0; }

}  // namespace

Text WinInetHeaderBlock(const WinInetRequestOptions& options, const Text& url, const Text& cookies) {
  Text block = options.normalizeHeaderNames ? NormalizeHeaderNames(options.headers) : options.headers;
  if (options.addDefaultHeaders) {
    if (block.empty()) block = "Accept: */*";
    const DefaultHeader defaults[] = {
        {"Accept:", "Accept: */*"},
        {"Referer:", "Referer: " + UrlForReferer(url)},
        {"Accept-Language:", "Accept-Language: zh-cn"},
        {"Content-Type:", "Content-Type: application/x-www-form-urlencoded", true},
    };
    block = AddDefaultHeaders(block, defaults, IsPost(options.method), HeaderBreak::Before);
  }
  if (!cookies.empty()) {
    // Unlike the WinHTTP block, no caller Cookie line is checked for and no CR LF follows, so
    // "a=1" adds "\r\nCookie: a=1" at the very end.
    block += FindForward(cookies, "Cookie:") > 0 ? "\r\n" + cookies : "\r\nCookie: " + cookies;
  }
  return block;
}

Text WinInetAgentName(const Text& block) {
  if (Lacks(block, "User-Agent:")) return "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
  // The CR LF appended to a copy lets a User-Agent line that ends the block be found as well.
  const Text agent = TrimBlanks(TextBetween(block + "\r\n", "User-Agent:", "\r\n"));
  if (!agent.empty()) return agent;
  // A name written in another case: the value of that line, not of whatever line comes first.
  for (const Text& line : SplitText(block, "\r\n")) {
    const Text name = HeaderName(line);
    // A ten-character name matching at position 1 is the whole name in any case, so a longer name
    // that only starts with it is passed over.
    if (name.size() == 10 && FindForward(name, "User-Agent", 1, true) == 1) return HeaderValue(line);
  }
  // A block that has the search text but no line with that name gives an empty agent name.
  return {};
}

}  // namespace tovik
