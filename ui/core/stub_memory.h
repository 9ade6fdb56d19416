// Executable memory for callback stubs.
//
// A window with many controls holds seven stubs per control. Giving each its own VirtualAlloc
// spends one allocation granule (64 KB of address space) per stub, which the 32-bit release
// cannot afford, so stubs share blocks cut into fixed slots. A slot is written with its page
// briefly writable and the page is then sealed execute-read again: code is never left writable.
// Pages stay executable while one of their slots is written, because other threads may be
// running other stubs of that page.
//
// Freed slots are filled with breakpoints and reused; blocks are kept for the process, so the
// pool is as large as the most stubs alive at once. Thread-safe.
//
// Changing a page's protection is a system call, two per stub written. A control makes seven
// stubs at once: inside a StubWriteBatch the pages written stay writable until the batch ends
// and are then sealed, once each.
#pragma once

#include <cstddef>

#include "services/bytes.h"

namespace tovik {

// The largest stub a slot holds.
inline constexpr std::size_t kStubSlotBytes = 64;

// A slot holding a copy of the code, executable; nullptr for empty or oversized code, or when
// the system refuses memory.
void* ToExecutableMemory(const Bytes& code);
// Gives a slot back; nothing for nullptr. The stub must no longer be entered.
void FreeExecutableMemory(void* address);

// While one is alive (on any thread), stub pages written stay writable; the last one to end
// seals them execute-read. Keep it to a few stubs' writing: nothing else may run in between.
class StubWriteBatch {
 public:
  StubWriteBatch();
  ~StubWriteBatch();
  StubWriteBatch(const StubWriteBatch&) = delete;
  StubWriteBatch& operator=(const StubWriteBatch&) = delete;
};

#if defined(_WIN64)
// Code of its own, sealed execute-read, with Windows unwind information (an UNWIND_INFO block)
// registered for the whole of it, so exceptions and stack walks can pass through it. Never
// freed. nullptr when the system refuses.
void* ToUnwindableCode(const Bytes& code, const Bytes& unwindInfo);
#endif

}  // namespace tovik
