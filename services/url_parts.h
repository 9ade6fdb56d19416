// Taking a web address apart: its host, its port and the path with the query.
//
// These read the address as text, the way a user types it: a missing scheme counts as
// "http://", and a host without a port gets the scheme's default. They never fail; an address
// they cannot read gives an empty host, port 80 or the path "/".
#pragma once

#include <optional>

#include "services/bytes.h"

namespace tovik {

struct UrlHostOptions {
  bool domainOnly = false;          // only the registrable part: the last two labels
  bool keepPort = false;            // keep ":port" after the host
  std::optional<int> labelCount;    // keep n labels in front of the domain (below 0 counts as 0)
};

// The host in lower case (ASCII letters only; a GBK character stays as it is). User info
// ("user:password@") is no part of it; an IPv6 address keeps its brackets.
Text UrlHost(const Text& url, const UrlHostOptions& options = {});
// The port after the host, else (also for an empty one) 443 for an "https" address and 80.
int UrlPort(const Text& url);
// The path and query after the host, without the fragment; "/" when the address has none.
Text UrlPath(const Text& url);

struct UrlUserInfo {
  Text user;
  Text password;
};
// The user info before the host, percent escapes decoded; nothing when the address has none.
std::optional<UrlUserInfo> UrlCredentials(const Text& url);
// The address as a Referer line may show it: without user info and fragment.
Text UrlForReferer(const Text& url);

}  // namespace tovik
