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

// The host in lower case (ASCII letters only; a GBK character stays as it is).
Text UrlHost(const Text& url, const UrlHostOptions& options = {});
// The port after the host's last ":", else 443 for an "https" address and 80 otherwise.
int UrlPort(const Text& url);
// The path and query after the host; "/" when the address has none.
Text UrlPath(const Text& url);

}  // namespace tovik
