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

// The text between the scheme and the path, case kept: user info, host and port.
Text AuthorityByScheme(Text url) {
  if (url.empty() || url.back() != '/') url += '/';
  Text scheme = "https://";
  if (!StartsWith(ToLowerAscii(url), scheme)) {
    scheme = "http://";
    if (FindForward(url, scheme, 1, true) < 0) url = scheme + url;
  }
  MarkerSearch anyCase;
  anyCase.ignoreCase = true;
  return TextBetween(url, scheme, "/", anyCase);
}

Text AuthorityByLabelCount(Text url) {
  url = ReplaceAll(ReplaceAll(url, "http://", "", true), "https://", "", true);
  const int slash = FindForward(url, "/");
  if (slash > 0) url.resize(static_cast<std::size_t>(slash - 1));
  return url;
}

// A query or a fragment may follow the authority without a path in between.
Text CutAtQueryOrFragment(Text authority) {
  const std::size_t end = authority.find_first_of("?#");
  if (end != Text::npos) authority.resize(end);
  return authority;
}

// The host and port of an authority: the user info before its last "@" is not part of them.
Text HostAndPort(const Text& authority) {
  const Text cut = CutAtQueryOrFragment(authority);
  const std::size_t at = cut.rfind('@');
  return at == Text::npos ? cut : cut.substr(at + 1);
}

// Where the port's ":" is in a host and port: after the "]" of a bracketed IPv6 address.
std::size_t PortColon(const Text& hostAndPort) {
  if (!hostAndPort.empty() && hostAndPort[0] == '[') {
    const std::size_t close = hostAndPort.find(']');
    if (close == Text::npos) return Text::npos;
    return close + 1 < hostAndPort.size() && hostAndPort[close + 1] == ':' ? close + 1 : Text::npos;
  }
  return hostAndPort.find(':');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Text PercentDecoded(const Text& text) {
  Text out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

Text UrlHost(const Text& url, const UrlHostOptions& options) {
  Text host;
  if (options.labelCount) {
    host = ToLowerAscii(HostAndPort(AuthorityByLabelCount(url)));
    host = LastLabels(host, std::max(*options.labelCount, 0) + (options.domainOnly ? 1 : 2));
  } else {
    host = ToLowerAscii(HostAndPort(AuthorityByScheme(url)));
    if (options.domainOnly && FindForward(host, ".") > 0) host = LastLabels(host, 2);
  }
  if (!options.keepPort) {
    const std::size_t colon = PortColon(host);
    if (colon != Text::npos) host.resize(colon);
  }
  return host;
}

int UrlPort(const Text& url) {
  UrlHostOptions keepPort;
  keepPort.keepPort = true;
  const Text host = UrlHost(url, keepPort);
  const std::size_t colon = PortColon(host);
  // No port, or an empty one, means the scheme's own.
  if (colon == Text::npos || colon + 1 == host.size()) {
    return StartsWith(ToLowerAscii(url), "https") ? 443 : 80;
  }
  long long port = 0;
  for (std::size_t i = colon + 1; i < host.size(); ++i) {
    if (host[i] < '0' || host[i] > '9') break;
    port = std::min<long long>(port * 10 + (host[i] - '0'), INT_MAX);
  }
  return static_cast<int>(port);
}

Text UrlPath(const Text& url) {
  // The host is looked for after the scheme, so that a host such as "h" or "tp" is not found
  // inside "http://" itself, and after any user info, which may spell the host too.
  const int schemeEnd = FindForward(url, "://");
  int searchFrom = schemeEnd > 0 ? schemeEnd + 3 : 1;
  const Text authority = CutAtQueryOrFragment(AuthorityByScheme(url));
  const std::size_t at = authority.rfind('@');
  if (at != Text::npos) {
    const int userInfoAt = FindForward(url, authority.substr(0, at + 1), searchFrom);
    if (userInfoAt > 0) searchFrom = userInfoAt + static_cast<int>(at) + 1;
  }
  const int hostAt = FindForward(url, UrlHost(url), searchFrom, true);
  if (hostAt < 1) return "/";
  // The fragment is the browser's own and never goes to the server.
  const Text rest = url.substr(static_cast<std::size_t>(hostAt - 1));
  const std::size_t end = rest.find_first_of("/?#");
  if (end == Text::npos || rest[end] == '#') return "/";
  Text path = rest.substr(end);
  path.resize(std::min(path.size(), path.find('#')));
  return path[0] == '?' ? "/" + path : path;
}

std::optional<UrlUserInfo> UrlCredentials(const Text& url) {
  const Text authority = CutAtQueryOrFragment(AuthorityByScheme(url));
  const std::size_t at = authority.rfind('@');
  if (at == Text::npos) return std::nullopt;
  const Text userInfo = authority.substr(0, at);
  const std::size_t colon = userInfo.find(':');
  UrlUserInfo credentials;
  credentials.user = PercentDecoded(userInfo.substr(0, colon));
  if (colon != Text::npos) credentials.password = PercentDecoded(userInfo.substr(colon + 1));
  return credentials;
}

Text UrlForReferer(const Text& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t authorityAt = scheme == Text::npos ? 0 : scheme + 3;
  const std::size_t authorityEnd = std::min(url.find_first_of("/?#", authorityAt), url.size());
  const std::size_t at = url.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
  Text out = url;
  if (at != Text::npos && at >= authorityAt && at < authorityEnd) out.erase(authorityAt, at + 1 - authorityAt);
  out.resize(std::min(out.size(), out.find('#')));
  return out;
}

}  // namespace tovik
