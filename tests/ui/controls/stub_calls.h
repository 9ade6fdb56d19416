// Calling a control's method stub the way foreign code does: plain words in, one word out.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/controls/control_base.h"

namespace tovik::test {

template <typename T>
INT_PTR StubWord(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<INT_PTR>(value);
  } else {
    return static_cast<INT_PTR>(value);
  }
}

inline INT_PTR CallStubWords(void* stub, const std::vector<INT_PTR>& w) {
  using W = INT_PTR;
  switch (w.size()) {
    case 0: return reinterpret_cast<W(CALLBACK*)()>(stub)();
    case 1: return reinterpret_cast<W(CALLBACK*)(W)>(stub)(w[0]);
    case 2: return reinterpret_cast<W(CALLBACK*)(W, W)>(stub)(w[0], w[1]);
    case 3: return reinterpret_cast<W(CALLBACK*)(W, W, W)>(stub)(w[0], w[1], w[2]);
    case 4: return reinterpret_cast<W(CALLBACK*)(W, W, W, W)>(stub)(w[0], w[1], w[2], w[3]);
    case 5:
      return reinterpret_cast<W(CALLBACK*)(W, W, W, W, W)>(stub)(w[0], w[1], w[2], w[3], w[4]);
    case 6:
      return reinterpret_cast<W(CALLBACK*)(W, W, W, W, W, W)>(stub)(w[0], w[1], w[2], w[3], w[4],
                                                                    w[5]);
    default: ADD_FAILURE() << "no call form for " << w.size() << " words"; return 0;
  }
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
};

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
    EXPECT_TRUE(c.took());
  }
}

// The operations without a word form have no stub.
inline void ExpectNoStubs(ControlBase& control, const std::vector<std::int32_t>& unbound) {
  for (std::int32_t slot : unbound) {
    EXPECT_EQ(control.MethodCallback(slot, 1), nullptr) << "slot " << slot;
  }
}

// Every slot 1..slotCount is either called by a case or declared without a stub.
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

inline void ExpectStubsWork(ControlBase& control, const std::vector<StubCase>& cases,
                            std::int32_t slotCount, const std::vector<std::int32_t>& unbound) {
  RunStubCases(control, cases);
  ExpectNoStubs(control, unbound);
  ExpectEverySlotNamed(slotCount, {&cases}, unbound);
}

}  // namespace tovik::test
