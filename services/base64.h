// Base64 of a byte buffer, for the Basic proxy credentials of the HTTP clients.
#pragma once

#include "services/bytes.h"

namespace tovik {

// RFC 4648 with the standard alphabet and "=" padding; empty for an empty buffer.
Text Base64Encode(const Bytes& data);

}  // namespace tovik
