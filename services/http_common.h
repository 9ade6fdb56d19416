// What the three HTTP clients share: request methods, the web services' settings, the cookie
// exchange with the caller and the shape of a received header block.
#pragma once

#include <cstddef>
#include <optional>

#include "services/bytes.h"
#include "services/date_time.h"

namespace tovik {

enum class HttpMethod { Get = 0, Post = 1, Head = 2, Put = 3, Options = 4, Delete = 5, Trace = 6, Connect = 7 };

// The largest reply body a client keeps in memory unless its caller says otherwise; a larger
// one fails the request instead of exhausting the address space.
constexpr std::size_t kDefaultMaxBodyBytes = 8 * 1024 * 1024;

// The verb of a method index; an index outside 0-7 is GET.
Text HttpMethodName(int method);
inline int MethodIndex(HttpMethod method) { return static_cast<int>(method); }
// Any index outside 0-7 is Get.
bool IsPost(int method);

// Settings of the web services. Certificate errors are never tolerated unless a caller turns
// it on; nothing in the program does.
bool TolerateCertificateErrors();
void SetTolerateCertificateErrors(bool tolerate);
// The address GetNetworkTime asks when it is given none.
Text NetworkTimeUrl();
void SetNetworkTimeUrl(const Text& url);

// The cookies of a reply's header text: AddReceivedCookie over every CR LF line, in order.
Text GatherReceivedCookies(const Text& headerText);

}  // namespace tovik
