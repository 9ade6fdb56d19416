/*
 * Answers whether four bytes at an address lie in readable memory by asking VirtualQuery about
 * their pages, without reading them; the exchange templates call it before swapping.
 */
#include "ui/core/object_lending.h"

#include <windows.h>

#include <cstdint>

namespace tovik {
namespace {

bool PageReadable(const void* address) {
  MEMORY_BASIC_INFORMATION info = {};
  if (!VirtualQuery(address, &info, sizeof info)) return false;
  if (info.State != MEM_COMMIT) return false;
  // A guard or no-access page fails even when committed, since reading it would fault or trip the
  // guard.
  if (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
  constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                              PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                              PAGE_EXECUTE_WRITECOPY;
  return (info.Protect & kReadable) != 0;
}

}  // namespace

int IsReadableText(const void* address) {
  if (!address) return 0;
  // first + 3 is the last of the four bytes.
  const auto first = reinterpret_cast<std::uintptr_t>(address);
  // The four bytes may straddle a page boundary: both pages must be readable.
  return PageReadable(address) && PageReadable(reinterpret_cast<const void*>(first + 3)) ? 1 : 0;
}

}  // namespace tovik
