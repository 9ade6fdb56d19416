// Inflate for zlib streams (RFC 1950/1951): the built-in PNGs are unpacked here instead of by
// the system codecs, whose registry lookups cost more than the pictures themselves.
//
// Strict by design: the caller names the exact size the data must unpack to, and anything else
// (a bad header, a preset dictionary, an invalid code, a distance before the start, a wrong
// checksum, too much or too little output, input left over) gives nothing, so the caller can
// fall back to the system decoder and let it decide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "services/bytes.h"

namespace tovik {

std::optional<Bytes> InflateZlib(const std::uint8_t* data, std::size_t size,
                                 std::size_t outputSize);

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

}  // namespace tovik
