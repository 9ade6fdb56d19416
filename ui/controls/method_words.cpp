/*
 * Turns the words a stub passes into texts and counted buffers, and builds counted results.
 * CountedForm lays out a 32-bit length, the bytes and two zero bytes. KeepBytes stores that on the
 * control and returns the address just past the length, the same kind of address CountedBytesAt
 * reads back.
 */
#include "ui/controls/method_words.h"

namespace tovik::method_words {

Text TextAt(INT_PTR address) {
  if (address == 0) return {};
  return Text(reinterpret_cast<const char*>(address));
}

std::wstring WideTextAt(INT_PTR address) {
  if (address == 0) return {};
  return std::wstring(reinterpret_cast<const wchar_t*>(address));
}

Bytes CountedBytesAt(INT_PTR address) {
  if (address == 0) return {};
  const auto* data = reinterpret_cast<const std::uint8_t*>(address);
  std::uint32_t size;
  // memcpy reads the length word whatever the address's alignment.
  std::memcpy(&size, data - sizeof size, sizeof size);
  return Bytes(data, data + size);
}

Bytes CountedForm(const std::uint8_t* data, std::size_t size) {
  const auto count = static_cast<std::uint32_t>(size);
  // Example: 3 bytes give 4 + 3 + 2 = 9 bytes, all zero before the copies, so the tail stays zero.
  Bytes out(sizeof count + size + 2, 0);
  std::memcpy(out.data(), &count, sizeof count);
  if (size != 0) std::memcpy(out.data() + sizeof count, data, size);
  return out;
}

INT_PTR KeepBytes(void** handle, const void* operation, const std::uint8_t* data,
                  std::size_t size) {
  const std::uint8_t* kept = ControlOf(handle).KeepStubResult(operation, CountedForm(data, size));
  return reinterpret_cast<INT_PTR>(kept + sizeof(std::uint32_t));
}

INT_PTR NewHeapRecord(const void* record, std::size_t size) {
  void* block = HeapAlloc(GetProcessHeap(), 0, size);
  if (!block) return 0;
  std::memcpy(block, record, size);
  return reinterpret_cast<INT_PTR>(block);
}

}  // namespace tovik::method_words
