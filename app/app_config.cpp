/*
 * Turns build-time defaults and one environment variable into the program's service and page
 * addresses.
 */
#include "app/app_config.h"

#include <windows.h>

namespace tovik {
namespace {

Text EnvironmentText(const char* name) {
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) return {};
  Text value(size, '\0');
  const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
  // The first call's size counts the terminator and the second's length does not, so "abc" gives
  // 4, then 3. A length that is not below size yields an empty result.
  value.resize(length < size ? length : 0);
  return value;
}

}  // namespace

Text DefaultApiBaseUrl() { return TOVIK_DEFAULT_API_BASE_URL; }

Text ApiBaseUrl() {
  Text url = EnvironmentText("TOVIK_API_BASE_URL");
  if (url.empty()) url = DefaultApiBaseUrl();
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

Text WebsiteUrl() { return TOVIK_DEFAULT_WEBSITE_URL; }
Text ContactPageUrl() { return TOVIK_DEFAULT_CONTACT_URL; }

}  // namespace tovik
