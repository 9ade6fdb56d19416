#include "ui/core/cursor_bytes.h"

#include <cstdint>

namespace tovik {
namespace {

std::uint32_t ReadWord(const Bytes& b, size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | b[at + static_cast<size_t>(i)];
  return value;
}

}  // namespace

HCURSOR CreateCursorFromBytes(const Bytes& file) {
  // Header: reserved 0, type 2 (cursor), count; then the first 16-byte entry, which is all
  // that is used.
  constexpr size_t kHeaderAndEntry = 6 + 16;
  const size_t length = file.size();
  if (length <= kHeaderAndEntry) return nullptr;
  if (ReadWord(file, 0, 2) != 0 || ReadWord(file, 2, 2) != 2 || ReadWord(file, 4, 2) == 0) {
    return nullptr;
  }
  const int width = file[6];
  const int height = file[7];
  const std::uint32_t hotX = ReadWord(file, 10, 2);
  const std::uint32_t hotY = ReadWord(file, 12, 2);
  const std::uint32_t size = ReadWord(file, 14, 4);
  const std::uint32_t offset = ReadWord(file, 18, 4);
  if (size > length - kHeaderAndEntry || offset > length || size > length - offset) {
    return nullptr;
  }
  // A cursor resource is the image preceded by its hot spot.
  Bytes resource;
  resource.reserve(size + 4);
  for (std::uint32_t v : {hotX, hotY}) {
    resource.push_back(static_cast<std::uint8_t>(v & 0xFF));
    resource.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  resource.insert(resource.end(), file.begin() + offset, file.begin() + offset + size);
  return reinterpret_cast<HCURSOR>(CreateIconFromResourceEx(
      resource.data(), static_cast<DWORD>(resource.size()), FALSE, 0x00030000, width, height,
      LR_DEFAULTCOLOR));
}

}  // namespace tovik
