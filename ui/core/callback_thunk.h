// Executable stubs that let Windows call an object's operation through a plain function pointer.
//
// Window procedures, timer procedures and thread routines are plain function pointers, while
// the library's handlers are operations of objects. A stub binds one object and one operation:
// calling the stub with the usual arguments calls
//
//     operation(handle, arg1, ..., argK)
//
// where `handle` is the address of a fresh temporary cell holding the bound object's address,
// and returns the operation's result unchanged. The object must outlive the stub; the stub keeps
// the object and operation addresses it was made with.
//
// 32-bit: the stub and a shared epilogue are x86 code assembled byte for byte at run time; the
// epilogue unwinds from the stub's frame, so the operation may use any calling convention.
// 64-bit: an equivalent stub for the Microsoft x64 convention. It only loads its addresses and
// word count and jumps into a shared dispatcher that makes the call; the dispatcher carries
// registered unwind information, so exceptions and stack walks pass through a callback.
// Both take at most 31 argument words (the 32-bit release count is one signed byte).
//
// On both, no code of a stub runs after the operation returns (it returns into the shared
// epilogue or dispatcher, which are never freed), so an operation may free its own stub: a timer
// that stops itself from its own tick, for example.
//
// Stubs live in shared sealed pages (stub_memory.h); CallbackThunk owns its slot.
#pragma once

#include <cstdint>

#include "services/bytes.h"
#include "ui/core/stub_memory.h"

namespace tovik {

inline constexpr int kMaxThunkArgumentWords = 31;

struct ThunkOptions {
  int argumentWords = 0;      // words the caller passes, at most kMaxThunkArgumentWords
  bool callerCleans = false;  // x86: release nothing on return (cdecl callers)
};

// The 32-bit stub as bytes, for the given addresses. Empty when the request is refused: an
// operation address that is 0 or negative as a signed 32-bit number, or more than 31 argument
// words (the release count is one signed byte). Pure data, so both builds can check it.
Bytes AssembleX86Thunk(std::uint32_t object, std::uint32_t operation, std::uint32_t epilogue,
                       const ThunkOptions& options);
// The 30-byte shared epilogue every 32-bit stub returns through.
Bytes X86ThunkEpilogue();
// The 64-bit stub; empty when the operation is 0 or negative, or for more than 31 words.
Bytes AssembleX64Thunk(std::uint64_t object, std::uint64_t operation, std::uint64_t dispatcher,
                       const ThunkOptions& options);
// The shared 64-bit dispatcher every 64-bit stub jumps into, and its unwind information.
Bytes X64ThunkDispatcher();
Bytes X64ThunkDispatcherUnwindInfo();

// The shared code of this build's stubs (the 32-bit epilogue or the 64-bit dispatcher) in
// executable memory, made once and kept for the process.
void* SharedThunkEpilogue();

// Entry n (1-based) of a method table: destroy and copy first, then the operations.
std::uintptr_t TableEntry(const std::uintptr_t* table, int n);

class CallbackThunk {
 public:
  CallbackThunk() = default;
  // Binds `object` to `operation`; an empty thunk when refused or out of executable memory.
  CallbackThunk(void* object, std::uintptr_t operation, const ThunkOptions& options);
  // Binds entry n of the object's method table.
  static CallbackThunk FromTable(void* object, const std::uintptr_t* table, int n,
                                 const ThunkOptions& options);
  ~CallbackThunk() { Free(); }

  CallbackThunk(CallbackThunk&& other) noexcept : code_(other.code_) { other.code_ = nullptr; }
  CallbackThunk& operator=(CallbackThunk&& other) noexcept;
  CallbackThunk(const CallbackThunk&) = delete;
  CallbackThunk& operator=(const CallbackThunk&) = delete;

  void* Address() const { return code_; }
  explicit operator bool() const { return code_ != nullptr; }
  // The stub as a typed Windows callback (WNDPROC, TIMERPROC, ...).
  template <typename Fn>
  Fn As() const { return reinterpret_cast<Fn>(code_); }
  void Free();

 private:
  void* code_ = nullptr;
};

}  // namespace tovik
