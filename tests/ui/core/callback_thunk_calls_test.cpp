// Calls through real stubs of this build: every argument word count, and exceptions and stack
// walks that cross a callback.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ui/core/callback_thunk.h"

namespace tovik {
namespace {

// Maps any index to one machine word, so an index pack expands to that many uintptr_t parameters.
template <std::size_t>
using Word = std::uintptr_t;

struct Seen {
  void* object = nullptr;
  std::vector<std::uintptr_t> words;
};
Seen g_seen;

// The thunk's target: handle points at the bound object pointer, and the caller's words follow it;
// returning -1000 - n tells the caller that the right instantiation ran.
template <std::size_t... I>
std::intptr_t Record(void** handle, Word<I>... words) {
  g_seen = {*handle, {words...}};
  return -1000 - static_cast<std::intptr_t>(sizeof...(I));
}

// Distinct for each index, so a shifted or dropped word shows in the comparison.
constexpr std::uintptr_t ValueOf(std::size_t i) {
  return static_cast<std::uintptr_t>(0x0123456789ABCDEFull * (i + 1));
}

template <std::size_t... I>
void CallWithWords(std::index_sequence<I...>) {
  constexpr int k = sizeof...(I);
  int object = 0;
  // argumentWords matches the k words that Record takes, so caller and target agree on the count.
  CallbackThunk thunk(&object, reinterpret_cast<std::uintptr_t>(&Record<I...>),
                      {.argumentWords = k});
  ASSERT_TRUE(thunk) << k;
  g_seen = {};
  using Callback = std::intptr_t(CALLBACK*)(Word<I>...);
  EXPECT_EQ(thunk.As<Callback>()(ValueOf(I)...), -1000 - k);
  EXPECT_EQ(g_seen.object, &object) << k;
  EXPECT_EQ(g_seen.words, (std::vector<std::uintptr_t>{ValueOf(I)...})) << k;
}

// Counts 0, 1, 3, 4, 5, 12 and the maximum; with the object in front, four caller words already
// spill past the x64 register arguments.
TEST(CallbackThunkCalls, EveryWordCountArrivesBehindTheObject) {
  CallWithWords(std::make_index_sequence<0>());
  CallWithWords(std::make_index_sequence<1>());
  CallWithWords(std::make_index_sequence<3>());
  CallWithWords(std::make_index_sequence<4>());
  CallWithWords(std::make_index_sequence<5>());
  CallWithWords(std::make_index_sequence<12>());
  CallWithWords(std::make_index_sequence<kMaxThunkArgumentWords>());
}

#if defined(_WIN64)
// Throws through the stub's frame and the caller catches it, so unwinding has to pass the stub.
std::intptr_t Throw(void**, std::uintptr_t code) {
  throw std::runtime_error("code " + std::to_string(code));
}

TEST(CallbackThunkCalls, AnExceptionCrossesACallback) {
  int object = 0;
  CallbackThunk thunk(&object, reinterpret_cast<std::uintptr_t>(&Throw), {.argumentWords = 1});
  ASSERT_TRUE(thunk);
  using Callback = std::intptr_t(CALLBACK*)(std::uintptr_t);
  try {
    thunk.As<Callback>()(7);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "code 7");
  }
}

// The routine whose frame a walk from inside the operation must reach.
DWORD64 g_walkedCaller = 0;
bool g_walkReachedCaller = false;

// Start of the function holding address, found through the x64 unwind tables; 0 when there is no
// entry.
DWORD64 FunctionStart(void* address) {
  DWORD64 base = 0;
  const RUNTIME_FUNCTION* entry =
      RtlLookupFunctionEntry(reinterpret_cast<DWORD64>(address), &base, nullptr);
  return entry ? base + entry->BeginAddress : 0;
}

std::intptr_t WalkStack(void**) {
  void* frames[32] = {};
  const USHORT count = RtlCaptureStackBackTrace(0, 32, frames, nullptr);
  for (USHORT i = 0; i < count; ++i) {
    if (FunctionStart(frames[i]) == g_walkedCaller) g_walkReachedCaller = true;
  }
  return count;
}

// noinline keeps CallThrough a real frame with its own function entry for the walk to find.
[[gnu::noinline]] std::intptr_t CallThrough(const CallbackThunk& thunk) {
  using Callback = std::intptr_t(CALLBACK*)();
  const std::intptr_t frames = thunk.As<Callback>()();
  asm volatile("" ::: "memory");  // keeps the call from becoming a tail jump
  return frames;
}

TEST(CallbackThunkCalls, AStackWalkPassesThroughACallback) {
  g_walkedCaller = FunctionStart(reinterpret_cast<void*>(&CallThrough));
  ASSERT_NE(g_walkedCaller, 0u);
  int object = 0;
  CallbackThunk thunk(&object, reinterpret_cast<std::uintptr_t>(&WalkStack), {});
  ASSERT_TRUE(thunk);
  // More than two frames, with CallThrough among them, shows the walk got past the thunk.
  EXPECT_GT(CallThrough(thunk), 2);
  EXPECT_TRUE(g_walkReachedCaller);
}
#endif

}  // namespace
}  // namespace tovik
