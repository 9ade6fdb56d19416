// Texts and byte buffers as the whole program passes them around.
//
// A Text is a byte string in the system ANSI code page (GBK, 936 on the machines we ship to):
// lengths, positions and comparisons count bytes. A Bytes buffer is raw data: images, sounds,
// HTTP bodies, UTF-16 code units. Keeping them as two types stops a body from being handed to
// something that expects GBK by accident.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tovik {

using Text = std::string;
using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(const Text& text) { return Bytes(text.begin(), text.end()); }
inline Text ToText(const Bytes& bytes) { return Text(bytes.begin(), bytes.end()); }

}  // namespace tovik
