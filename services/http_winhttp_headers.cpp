/*
 * Builds the extra header block the WinHTTP request sends. It starts from the caller's lines,
 * fills in the browser-like defaults they lack through AddDefaultHeaders, normalises the names,
 * drops a keep-alive Connection line and appends the cookie line last, so the cookie line is never
 * normalised.
 */
#include "services/http_headers.h"
#include "services/http_winhttp.h"
#include "services/text_search.h"

namespace tovik {
namespace {

bool Lacks(const Text& block, const Text& text) { return FindForward(block, text, 1, true) < 0; }

}  // namespace

Text WinHttpHeaderBlock(const WinHttpRequestOptions& options, const Text& cookies) {
  // A non-empty caller block is closed with CR LF before the defaults join it; an empty block
  // stays empty.
  Text block = options.headers.empty() ? Text() : options.headers + "\r\n";
  if (options.addDefaultHeaders) {
    // Built per call, not a function-level static: the update check's thread may still be
    // here while the process's exit destroys statics.
    const DefaultHeader kDefaults[] = {
        {"User-Agent: ",
         "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)"},
        {"Accept: ", "Accept: text/html, application/xhtml+xml, */*"},
        {"Accept-Encoding: ", "Accept-Encoding: gbk, GB2312"},
        {"Accept-Language: ", "Accept-Language: zh-cn"},
        {"Content-Type:", "Content-Type: application/x-www-form-urlencoded", true},
        {"Cache-Control: ", "Cache-Control: no-cache"},
    };
    block = AddDefaultHeaders(block, kDefaults, IsPost(options.method), HeaderBreak::After);
  }
  if (options.normalizeHeaderNames) block = NormalizeHeaderNames(block);
  // Only the exact text "Connection: keep-alive" followed by CR LF is removed, so a line with
  // other spacing or case stays.
  if (FindForward(block, "Connection") > 0 && HeaderValueOf(block, "Connection") == "keep-alive") {
    block = ReplaceAll(block, "Connection: keep-alive\r\n", "");
  }
  // The cookie line is added only when the block has none. Cookies that already contain "Cookie:"
  // go in as they stand; otherwise they are prefixed, so "a=1" adds "\r\nCookie: a=1\r\n".
  if (!cookies.empty() && Lacks(block, "Cookie:")) {
    block += Lacks(cookies, "Cookie:") ? "\r\nCookie: " + cookies + "\r\n" : "\r\n" + cookies + "\r\n";
  }
  return block;
}

}  // namespace tovik
