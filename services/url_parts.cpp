#include "services/url_parts.h"

#include <algorithm>
#include <climits>

#include "services/text_markers.h"
#include "services/text_search.h"

namespace tovik {
namespace {

// Folds A-Z, leaving both bytes of a GBK character alone (a trail byte may be a capital).
Text ToLowerAscii(const Text& text) {
  Text out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 0x80) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

bool StartsWith(const Text& text, const Text& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The last `keep` dot-separated labels; the whole host when it has no more than that.
Text LastLabels(const Text& host, int keep) {
  const Array<Text> labels = SplitText(host, ".");
  if (labels.Count() <= keep) return host;
  Text out;
  for (int i = labels.Count() - keep + 1; i <= labels.Count(); ++i) {
    if (!out.empty()) out += '.';
    out += labels[i];
  }
  return out;
}

Text HostByScheme(Text url, bool domainOnly) {
  if (url.empty() || url.back() != '/') url += '/';
  Text scheme = "https://";
  if (!StartsWith(url, scheme)) {
    scheme = "http://";
    if (FindForward(url, scheme) < 0) url = scheme + url;
  }
  Text host = TextBetween(url, scheme, "/");
  if (domainOnly && FindForward(host, ".") > 0) host = LastLabels(host, 2);
  return host;
}

Text HostByLabelCount(Text url, bool domainOnly, int count) {
  url = ReplaceAll(ReplaceAll(url, "http://", ""), "https://", "");
  const int slash = FindForward(url, "/");
  if (slash > 0) url.resize(static_cast<std::size_t>(slash - 1));
  return LastLabels(url, std::max(count, 0) + (domainOnly ? 1 : 2));
}

}  // namespace

Text UrlHost(const Text& url, const UrlHostOptions& options) {
  const Text lower = ToLowerAscii(url);
  Text host = options.labelCount ? HostByLabelCount(lower, options.domainOnly, *options.labelCount)
                                 : HostByScheme(lower, options.domainOnly);
  if (!options.keepPort) {
    const int colon = FindForward(host, ":");
    if (colon > 0) host.resize(static_cast<std::size_t>(colon - 1));
  }
  return host;
}

int UrlPort(const Text& url) {
  UrlHostOptions keepPort;
  keepPort.keepPort = true;
  const Text host = UrlHost(url, keepPort);
  const int colon = FindBackward(host, ":");
  if (colon < 0) return StartsWith(ToLowerAscii(url), "https") ? 443 : 80;
  long long port = 0;
  for (std::size_t i = static_cast<std::size_t>(colon); i < host.size(); ++i) {
    if (host[i] < '0' || host[i] > '9') break;
    port = std::min<long long>(port * 10 + (host[i] - '0'), INT_MAX);
  }
  return static_cast<int>(port);
}

Text UrlPath(const Text& url) {
  // The host is looked for after the scheme, so that a host such as "h" or "tp" is not found
  // inside "http://" itself.
  const int schemeEnd = FindForward(url, "://");
  const int searchFrom = schemeEnd > 0 ? schemeEnd + 3 : 1;
  const int hostAt = FindForward(url, UrlHost(url), searchFrom, true);
  const int slash = hostAt > 0 ? FindForward(url, "/", hostAt) : -1;
  return slash > 0 ? url.substr(static_cast<std::size_t>(slash - 1)) : Text("/");
}

}  // namespace tovik
