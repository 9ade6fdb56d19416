#include "services/http_headers.h"
#include "services/http_winhttp.h"
#include "services/text_search.h"

namespace tovik {
namespace {

bool Lacks(const Text& block, const Text& text) { return FindForward(block, text, 1, true) < 0; }

}  // namespace

Text WinHttpHeaderBlock(const WinHttpRequestOptions& options, const Text& cookies) {
  Text block = options.headers.empty() ? Text() : options.headers + "\r\n";
  if (options.addDefaultHeaders) {
    struct DefaultLine {
      const char* test;
      const char* line;
      bool postOnly;
    };
    static const DefaultLine kDefaults[] = {
        {"User-Agent: ",
         "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)", false},
        {"Accept: ", "Accept: text/html, application/xhtml+xml, */*", false},
        {"Accept-Encoding: ", "Accept-Encoding: gbk, GB2312", false},
        {"Accept-Language: ", "Accept-Language: zh-cn", false},
        {"Content-Type:", "Content-Type: application/x-www-form-urlencoded", true},
        {"Cache-Control: ", "Cache-Control: no-cache", false},
    };
    for (const DefaultLine& entry : kDefaults) {
      if (entry.postOnly && !IsPost(options.method)) continue;
      if (Lacks(block, entry.test)) block += Text(entry.line) + "\r\n";
    }
  }
  if (options.normalizeHeaderNames) block = NormalizeHeaderNames(block);
  if (FindForward(block, "Connection") > 0 && HeaderValueOf(block, "Connection") == "keep-alive") {
    block = ReplaceAll(block, "Connection: keep-alive\r\n", "");
  }
  if (!cookies.empty() && Lacks(block, "Cookie:")) {
    block += Lacks(cookies, "Cookie:") ? "\r\nCookie: " + cookies + "\r\n" : "\r\n" + cookies + "\r\n";
  }
  return block;
}

}  // namespace tovik
