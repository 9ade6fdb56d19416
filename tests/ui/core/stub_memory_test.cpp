/*
 * Tests the executable stub allocator. ToExecutableMemory copies code of up to kStubSlotBytes into
 * a slot of a shared block, and FreeExecutableMemory gives the slot back. Outside a
 * StubWriteBatch, each write leaves its page execute-read at once. Inside nested batches, pages
 * stay writable until the outermost batch ends. Protection is read with VirtualQuery, and the
 * stubs are run to confirm they still return 42, including from another thread while their page is
 * being written.
 */
#include "ui/core/stub_memory.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace tovik {
namespace {

const Bytes kReturn42 = {0xB8, 0x2A, 0x00, 0x00, 0x00, 0xC3};  // mov eax, 42; ret

// The VirtualQuery result is not checked; on failure the zeroed info gives Protect 0, which fails
// the expectations.
MEMORY_BASIC_INFORMATION Query(const void* address) {
  MEMORY_BASIC_INFORMATION info = {};
  VirtualQuery(address, &info, sizeof info);
  return info;
}

// Runs the stub's bytes as a function returning int.
int CallCode(void* code) { return reinterpret_cast<int (*)()>(code)(); }

TEST(StubMemory, ManyStubsShareSealedBlocks) {
  std::vector<void*> stubs;
  std::set<void*> blocks;
  // blocks collects each distinct allocation base, to show the 300 stubs share at most two.
  for (int i = 0; i < 300; ++i) {
    void* stub = ToExecutableMemory(kReturn42);
    ASSERT_NE(stub, nullptr);
    stubs.push_back(stub);
    const MEMORY_BASIC_INFORMATION info = Query(stub);
    blocks.insert(info.AllocationBase);
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ)) << i;
  }
  EXPECT_LE(blocks.size(), 2u);  // 300 slots fill less than one granule, which may be split
  EXPECT_EQ(CallCode(stubs.front()), 42);
  EXPECT_EQ(CallCode(stubs.back()), 42);
  for (void* stub : stubs) FreeExecutableMemory(stub);
}

TEST(StubMemory, FreedSlotsTrapAndAreReused) {
  void* first = ToExecutableMemory(kReturn42);
  ASSERT_NE(first, nullptr);
  FreeExecutableMemory(first);
  const auto* bytes = static_cast<const std::uint8_t*>(first);
  // Freeing fills every byte of the slot with 0xCC, and the page is read-only again afterwards.
  for (std::size_t i = 0; i < kStubSlotBytes; ++i) ASSERT_EQ(bytes[i], 0xCC) << i;
  EXPECT_EQ(Query(first).Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
  void* again = ToExecutableMemory(kReturn42);
  // The freed slot is the next one handed out, so the same address comes back.
  EXPECT_EQ(again, first);
  EXPECT_EQ(CallCode(again), 42);
  FreeExecutableMemory(again);
}

TEST(StubMemory, RefusesWhatNoSlotHoldsAndIgnoresForeignAddresses) {
  // Empty code is refused, as is code one byte longer than a slot; code of exactly a slot's size
  // is accepted.
  EXPECT_EQ(ToExecutableMemory({}), nullptr);
  EXPECT_EQ(ToExecutableMemory(Bytes(kStubSlotBytes + 1, 0xC3)), nullptr);
  void* full = ToExecutableMemory(Bytes(kStubSlotBytes, 0xC3));
  EXPECT_NE(full, nullptr);
  FreeExecutableMemory(full);

  // An address outside every block is ignored, as is null: the local buffer stays all zero.
  alignas(64) std::uint8_t foreign[kStubSlotBytes] = {};
  FreeExecutableMemory(foreign);
  FreeExecutableMemory(nullptr);
  for (std::uint8_t byte : foreign) EXPECT_EQ(byte, 0);
}

TEST(StubMemory, ABatchSealsItsPagesWhenTheLastBatchEnds) {
  std::vector<void*> stubs;
  {
    StubWriteBatch outer;
    {
      StubWriteBatch inner;
      // Seven stubs are written and one is freed, leaving six. The inner batch ends while the
      // outer one is still open.
      for (int i = 0; i < 7; ++i) stubs.push_back(ToExecutableMemory(kReturn42));
      FreeExecutableMemory(stubs.back());
      stubs.pop_back();
    }
    ASSERT_NE(stubs.front(), nullptr);
    // Still inside the outer batch: written, runnable, not sealed yet.
    EXPECT_EQ(Query(stubs.front()).Protect, static_cast<DWORD>(PAGE_EXECUTE_READWRITE));
    EXPECT_EQ(CallCode(stubs.front()), 42);
  }
  for (void* stub : stubs) {
    EXPECT_EQ(Query(stub).Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
    EXPECT_EQ(CallCode(stub), 42);
  }
  // Outside a batch every write is sealed at once again.
  void* alone = ToExecutableMemory(kReturn42);
  // The protection checked here is the one the lone write left, with no batch open.
  EXPECT_EQ(Query(alone).Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
  for (void* stub : stubs) FreeExecutableMemory(stub);
  FreeExecutableMemory(alone);
}

// Writing a slot must not take execution away from the other stubs of its page, which other
// threads may be running (timer threads do).
TEST(StubMemory, StubsRunWhileTheirPageIsWritten) {
  void* running = ToExecutableMemory(kReturn42);
  ASSERT_NE(running, nullptr);
  std::atomic<bool> stop{false};
  std::atomic<long> runs{0}, wrong{0};
  std::thread caller([&] {
    while (!stop) {
      if (CallCode(running) != 42) ++wrong;
      ++runs;
    }
  });
  while (runs == 0) std::this_thread::yield();
  // Each of the 2000 allocate-and-free pairs rewrites a slot, possibly on the page of running.
  // wrong counts any answer other than 42.
  for (int i = 0; i < 2000; ++i) FreeExecutableMemory(ToExecutableMemory(kReturn42));
  stop = true;
  caller.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(runs, 0);
  FreeExecutableMemory(running);
}

}  // namespace
}  // namespace tovik
