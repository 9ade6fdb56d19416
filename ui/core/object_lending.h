// Lending an object held in one variable to another for a while: swap the pointers in, use
// the borrower, swap back before it goes away, so the lent object is never freed by it.
#pragma once

#include <memory>
#include <utility>

namespace tovik {

// 1 when the 4 bytes at the address lie in committed, readable memory (asked of the memory
// manager; nothing is read).
int IsReadableText(const void* address);

template <typename T>
T* AddressOf(T& variable) {
  return std::addressof(variable);
}

// Exchanges what the two variables point at; nothing changes when b's variable is not readable.
template <typename T>
void ExchangeObjectPointer(T*& a, T*& b) {
  if (!IsReadableText(&b)) return;
  std::swap(a, b);
}

// As ExchangeObjectPointer, with both variables checked.
template <typename T>
void ExchangeObjectPointerChecked(T*& a, T*& b) {
  if (!IsReadableText(&a) || !IsReadableText(&b)) return;
  std::swap(a, b);
}

}  // namespace tovik
