// Addresses of the maker's web service and pages: defaults chosen at build time, and the
// environment variable TOVIK_API_BASE_URL, which replaces the update service's address at run
// time (to try the update path against a local server).
#pragma once

#include "services/bytes.h"

namespace tovik {

Text DefaultApiBaseUrl();
// TOVIK_API_BASE_URL when set and not empty, else the build default; no trailing slash.
Text ApiBaseUrl();
Text WebsiteUrl();
Text ContactPageUrl();

}  // namespace tovik
