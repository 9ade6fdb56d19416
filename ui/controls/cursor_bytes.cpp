/*
 * Builds a cursor from a .cur file held in memory. It checks the header and reads the first
 * directory entry's hot spot, image size and offset. It then puts the hot spot in front of that
 * image's bytes and passes the result to CreateIconFromResourceEx as a cursor resource.
 */
#include "ui/controls/cursor_bytes.h"

#include <cstdint>

namespace tovik {
namespace {

// Reads `size` bytes from `at` as little-endian, so the bytes 0x10, 0x02 give 0x0210. Callers keep
// at + size within the data.
std::uint32_t ReadWord(const Bytes& b, size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | b[at + static_cast<size_t>(i)];
  return value;
}

}  // namespace

HCURSOR CreateCursorFromBytes(const Bytes& file) {
  // Header: reserved 0, type 2 (cursor), count; then 16-byte entries.
  constexpr size_t kHeader = 6, kEntry = 16;
  // Requiring the header plus one entry keeps every directory read below within the data.
  if (file.size() < kHeader + kEntry) return nullptr;
  if (ReadWord(file, 0, 2) != 0 || ReadWord(file, 2, 2) != 2 || ReadWord(file, 4, 2) < 1) {
    return nullptr;
  }
  const std::uint32_t hotX = ReadWord(file, kHeader + 4, 2);
  const std::uint32_t hotY = ReadWord(file, kHeader + 6, 2);
  const std::uint32_t size = ReadWord(file, kHeader + 8, 4);
  const std::uint32_t offset = ReadWord(file, kHeader + 12, 4);
  // The size is compared with what remains after the offset rather than with offset + size, so a
  // huge size cannot wrap around the check.
  if (size == 0 || offset > file.size() || size > file.size() - offset) return nullptr;
  // A cursor resource is the image preceded by its hot spot.
  Bytes resource;
  resource.reserve(size + 4);
  for (std::uint32_t v : {hotX, hotY}) {
    resource.push_back(static_cast<std::uint8_t>(v & 0xFF));
    resource.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  resource.insert(resource.end(), file.begin() + offset, file.begin() + offset + size);
  // FALSE asks for a cursor, and 0x00030000 is the resource format version the call expects. Zero
  // width and height take the image's own size.
  return reinterpret_cast<HCURSOR>(CreateIconFromResourceEx(
      resource.data(), static_cast<DWORD>(resource.size()), FALSE, 0x00030000, 0, 0,
      LR_DEFAULTCOLOR));
}

}  // namespace tovik
