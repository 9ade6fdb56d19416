// Calling a control's method stub the way foreign code does: plain words in, one word (or a
// floating-point value) out.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "services/bytes.h"
#include "ui/controls/control_base.h"
#include "ui/core/callback_thunk.h"

namespace tovik::test {

template <typename T>
INT_PTR StubWord(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<INT_PTR>(value);
  } else {
    return static_cast<INT_PTR>(value);
  }
}

template <std::size_t>
using StubWordType = INT_PTR;

template <typename R, std::size_t... I>
R CallStubWith(void* stub, const std::vector<INT_PTR>& w, std::index_sequence<I...>) {
  return reinterpret_cast<R(CALLBACK*)(StubWordType<I>...)>(stub)(w[I]...);
}

// Calls the stub with the words as a caller of that many words does; R is the result as the
// caller reads it (a float or double result is read where the platform returns one).
template <typename R = INT_PTR, std::size_t N = 0>
R CallStubAs(void* stub, const std::vector<INT_PTR>& w) {
  if constexpr (N > static_cast<std::size_t>(kMaxThunkArgumentWords)) {
    ADD_FAILURE() << "no call form for " << w.size() << " words";
    return R{};
  } else {
    if (w.size() == N) return CallStubWith<R>(stub, w, std::make_index_sequence<N>{});
    return CallStubAs<R, N + 1>(stub, w);
  }
}

inline INT_PTR CallStubWords(void* stub, const std::vector<INT_PTR>& w) {
  return CallStubAs<INT_PTR>(stub, w);
}

// One bound operation: the words it is called with, what it answers and what it changed.
// A result of kAnyResult is not compared (the effect says it all).
inline constexpr INT_PTR kAnyResult = INT_PTR(0x5EED5EED);
struct StubCase {
  std::int32_t slot;
  std::string what;
  std::vector<INT_PTR> words;
  INT_PTR result;
  std::function<bool()> took;
  std::function<void()> before = nullptr;  // sets the stage, when the case needs one
  std::function<bool(INT_PTR)> answer = nullptr;  // checks a result that is an address
};

// A stub whose operation gives a floating-point result.
struct FloatStubCase {
  std::int32_t slot;
  std::string what;
  std::vector<INT_PTR> words;
  std::function<bool(float)> check;
  std::function<void()> before = nullptr;
};

inline void RunFloatStubCases(ControlBase& control, const std::vector<FloatStubCase>& cases) {
  for (const FloatStubCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) c.before();
    void* stub = control.MethodCallback(c.slot, static_cast<std::int32_t>(c.words.size()));
    ASSERT_NE(stub, nullptr);
    const float result = CallStubAs<float>(stub, c.words);
    EXPECT_TRUE(c.check(result)) << result;
  }
}

template <typename Cases>
std::vector<std::int32_t> SlotsOf(const Cases& cases) {
  std::vector<std::int32_t> slots;
  for (const auto& c : cases) slots.push_back(c.slot);
  return slots;
}

// Bytes in the counted form a stub takes and gives: the 32-bit length in the four bytes
// before the first byte, two zero bytes after the last.
struct CountedBytes {
  explicit CountedBytes(const Bytes& bytes) : block(4 + bytes.size() + 2, 0) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(block.data(), &size, 4);
    if (!bytes.empty()) std::memcpy(block.data() + 4, bytes.data(), bytes.size());
  }
  INT_PTR Word() const { return reinterpret_cast<INT_PTR>(block.data() + 4); }
  Bytes block;
};

// The bytes of a counted result, checked to end in two zero bytes; empty for 0.
inline Bytes CountedResult(INT_PTR address) {
  if (address == 0) return {};
  const auto* data = reinterpret_cast<const std::uint8_t*>(address);
  std::uint32_t size;
  std::memcpy(&size, data - 4, 4);
  EXPECT_EQ(data[size], 0);
  EXPECT_EQ(data[size + 1], 0);
  return Bytes(data, data + size);
}
inline Text TextResult(INT_PTR address) {
  const Bytes bytes = CountedResult(address);
  return Text(bytes.begin(), bytes.end());
}

// A record of the process heap the caller owns, compared and freed.
template <typename Record, typename Same>
bool HeapRecordHolds(INT_PTR address, Same same) {
  if (address == 0) return false;
  const bool holds = same(*reinterpret_cast<const Record*>(address));
  return HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(address)) != 0 && holds;
}

// Calls each case's stub and checks its answer and effect.
inline void RunStubCases(ControlBase& control, const std::vector<StubCase>& cases) {
  for (const StubCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) c.before();
    void* stub = control.MethodCallback(c.slot, static_cast<std::int32_t>(c.words.size()));
    ASSERT_NE(stub, nullptr);
    const INT_PTR result = CallStubWords(stub, c.words);
    if (c.result != kAnyResult) {
      EXPECT_EQ(result, c.result);
    }
    if (c.answer) {
      EXPECT_TRUE(c.answer(result));
    }
    EXPECT_TRUE(c.took());
  }
}

// The operations without a stub.
inline void ExpectNoStubs(ControlBase& control, const std::vector<std::int32_t>& unbound) {
  for (std::int32_t slot : unbound) {
    EXPECT_EQ(control.MethodCallback(slot, 1), nullptr) << "slot " << slot;
  }
}

// Every slot 1..slotCount is called by a case of the tables or named in `unbound` (no stub, or
// called by another test).
inline void ExpectEverySlotNamed(std::int32_t slotCount,
                                 const std::vector<const std::vector<StubCase>*>& tables,
                                 const std::vector<std::int32_t>& unbound) {
  std::vector<bool> named(static_cast<std::size_t>(slotCount) + 1, false);
  for (const auto* cases : tables) {
    for (const StubCase& c : *cases) named[static_cast<std::size_t>(c.slot)] = true;
  }
  for (std::int32_t slot : unbound) named[static_cast<std::size_t>(slot)] = true;
  for (std::int32_t slot = 1; slot <= slotCount; ++slot) {
    EXPECT_TRUE(named[static_cast<std::size_t>(slot)]) << "slot " << slot << " is in no table";
  }
}

}  // namespace tovik::test
