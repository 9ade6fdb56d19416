#include "ui/core/callback_thunk.h"

#include <windows.h>

#include <algorithm>
#include <initializer_list>

namespace tovik {
namespace {

// 4 x 31 = 124 still fits the signed release byte of the 32-bit stub.
static_assert(4 * kMaxThunkArgumentWords <= 127);
// The 64-bit dispatcher's frame: shadow space, the words after the fourth (the callee's fifth
// argument on) and the handle cell; 8 off a 16-byte multiple, which realigns the stack.
constexpr std::uint32_t kX64Frame = 8 * (4 + (kMaxThunkArgumentWords - 3) + 1);
static_assert(kX64Frame % 16 == 8);
constexpr std::uint8_t kX64PrologueBytes = 7;  // sub rsp, kX64Frame

void Put(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) out.push_back(byte);
}

void PutLittleEndian(Bytes& out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Bytes AssembleX86Thunk(std::uint32_t object, std::uint32_t operation, std::uint32_t epilogue,
                       const ThunkOptions& options) {
  if (static_cast<std::int32_t>(operation) <= 0) return {};
  const int k = options.argumentWords;
  if (k < 0 || k > kMaxThunkArgumentWords) return {};
  const std::uint32_t byteCount = 4u * static_cast<std::uint32_t>(k);
  const std::uint8_t releaseCount = options.callerCleans ? 0 : static_cast<std::uint8_t>(byteCount);

  Bytes out;
  Put(out, {0x55, 0x8B, 0xEC});             // push ebp; mov ebp, esp
  Put(out, {0x6A, releaseCount});           // push release count (the epilogue reads it)
  Put(out, {0x53, 0x56, 0x57});             // push ebx; push esi; push edi
  Put(out, {0x6A, 0x00, 0xD9, 0x3C, 0x24}); // room for and save of the FPU control word
  Put(out, {0xDB, 0xE3});                   // fninit
  Put(out, {0x68});                         // push object: the temporary handle cell
  PutLittleEndian(out, object, 4);
  Put(out, {0x8B, 0xC4});                   // mov eax, esp (address of the cell)
  if (k != 0) {
    Put(out, {0xB9});                       // mov ecx, byte count
    PutLittleEndian(out, byteCount, 4);
    Put(out, {0x2B, 0xE1});                 // sub esp, ecx
    Put(out, {0x8D, 0x75, 0x08});           // lea esi, [ebp+8]
    Put(out, {0x8D, 0x3C, 0x24});           // lea edi, [esp]
    Put(out, {0xFC, 0xF3, 0xA4});           // cld; rep movsb
    Put(out, {0x8B, 0x4D, 0xF8});           // mov ecx, [ebp-8]
    Put(out, {0x8B, 0x75, 0xF4});           // mov esi, [ebp-0Ch]
    Put(out, {0x8B, 0x7D, 0xF0});           // mov edi, [ebp-10h]
  }
  Put(out, {0x50});                         // push eax: the handle goes first
  Put(out, {0xB8});                         // mov eax, operation
  PutLittleEndian(out, operation, 4);
  Put(out, {0x68});                         // push epilogue: the operation returns into it
  PutLittleEndian(out, epilogue, 4);
  Put(out, {0xFF, 0xE0});                   // jmp eax
  return out;
}

Bytes X86ThunkEpilogue() {
  return {
      0x8B, 0x4D, 0xFC,        // mov ecx, [ebp-4]      release count
      0x8B, 0x5D, 0xF8,        // mov ebx, [ebp-8]
      0x8B, 0x75, 0xF4,        // mov esi, [ebp-0Ch]
      0x8B, 0x7D, 0xF0,        // mov edi, [ebp-10h]
      0xD9, 0x6D, 0xEC,        // fldcw [ebp-14h]
      0x8B, 0xE5,              // mov esp, ebp
      0x5D,                    // pop ebp
      0x8D, 0x64, 0x0C, 0x04,  // lea esp, [esp+ecx+4]  skip return address and arguments
      0xF7, 0xD9,              // neg ecx
      0x8B, 0x4C, 0x0C, 0xFC,  // mov ecx, [esp+ecx-4]  the caller's return address
      0xFF, 0xE1,              // jmp ecx
  };
}

Bytes AssembleX64Thunk(std::uint64_t object, std::uint64_t operation, std::uint64_t dispatcher,
                       const ThunkOptions& options) {
  if (static_cast<std::int64_t>(operation) <= 0) return {};
  const int k = options.argumentWords;
  if (k < 0 || k > kMaxThunkArgumentWords) return {};
  Bytes out;
  Put(out, {0x49, 0xBA});  // mov r10, object
  PutLittleEndian(out, object, 8);
  Put(out, {0x48, 0xB8});  // mov rax, operation
  PutLittleEndian(out, operation, 8);
  Put(out, {0x41, 0xBB});  // mov r11d, word count
  PutLittleEndian(out, static_cast<std::uint32_t>(k), 4);
  Put(out, {0xFF, 0x25, 0x00, 0x00, 0x00, 0x00});  // jmp [rip]: the dispatcher address follows
  PutLittleEndian(out, dispatcher, 8);
  return out;
}

Bytes X64ThunkDispatcher() {
  // r10 = object, rax = operation, r11 = word count, rcx/rdx/r8/r9 = the caller's first words,
  // the caller's word i (from 4) at [entry rsp + 8 + 8i]. The callee gets the handle first, so
  // every word moves one place on: the fourth to the stack, word i to [rsp + 8 + 8i].
  Bytes out;
  Put(out, {0x48, 0x81, 0xEC});  // sub rsp, frame (the whole prologue)
  PutLittleEndian(out, kX64Frame, 4);
  Put(out, {0x4C, 0x89, 0x94, 0x24});  // mov [rsp+frame-8], r10   the handle cell
  PutLittleEndian(out, kX64Frame - 8, 4);
  Put(out, {0x4C, 0x89, 0x4C, 0x24, 0x20});  // mov [rsp+20h], r9
  Put(out, {0x4D, 0x89, 0xC1});              // mov r9, r8
  Put(out, {0x49, 0x89, 0xD0});              // mov r8, rdx
  Put(out, {0x48, 0x89, 0xCA});              // mov rdx, rcx
  Put(out, {0x48, 0x8D, 0x8C, 0x24});        // lea rcx, [rsp+frame-8]: the handle goes first
  PutLittleEndian(out, kX64Frame - 8, 4);
  // copy: while r11 > 4 { --r11; [rsp + 8 + 8 r11] = [rsp + frame + 8 + 8 r11] }
  Put(out, {0x41, 0x83, 0xFB, 0x04});        // cmp r11d, 4
  Put(out, {0x76, 0x12});                    // jbe call
  Put(out, {0x41, 0xFF, 0xCB});              // dec r11d
  Put(out, {0x4E, 0x8B, 0x94, 0xDC});        // mov r10, [rsp + r11*8 + frame+8]
  PutLittleEndian(out, kX64Frame + 8, 4);
  Put(out, {0x4E, 0x89, 0x54, 0xDC, 0x08});  // mov [rsp + r11*8 + 8], r10
  Put(out, {0xEB, 0xE8});                    // jmp cmp
  Put(out, {0xFF, 0xD0});                    // call: call rax
  Put(out, {0x48, 0x81, 0xC4});              // add rsp, frame
  PutLittleEndian(out, kX64Frame, 4);
  Put(out, {0xC3});                          // ret
  return out;
}

Bytes X64ThunkDispatcherUnwindInfo() {
  // Version 1, no handler, no frame register; one fixed allocation made by the prologue.
  return {
      0x01, kX64PrologueBytes, 0x02, 0x00,
      kX64PrologueBytes, 0x01,  // at the prologue's end: UWOP_ALLOC_LARGE, size in one slot
      static_cast<std::uint8_t>(kX64Frame / 8), static_cast<std::uint8_t>((kX64Frame / 8) >> 8),
  };
}

void* SharedThunkEpilogue() {
#if defined(_M_IX86) || defined(__i386__)
  static void* const shared = ToExecutableMemory(X86ThunkEpilogue());
#else
  static void* const shared =
      ToUnwindableCode(X64ThunkDispatcher(), X64ThunkDispatcherUnwindInfo());
#endif
  return shared;
}

std::uintptr_t TableEntry(const std::uintptr_t* table, int n) {
  if (!table || n < 1) return 0;
  return table[n - 1];
}

CallbackThunk::CallbackThunk(void* object, std::uintptr_t operation, const ThunkOptions& options) {
  void* shared = SharedThunkEpilogue();
  if (!shared) return;
#if defined(_M_IX86) || defined(__i386__)
  code_ = ToExecutableMemory(AssembleX86Thunk(reinterpret_cast<std::uintptr_t>(object),
                                              static_cast<std::uint32_t>(operation),
                                              reinterpret_cast<std::uintptr_t>(shared), options));
#else
  code_ = ToExecutableMemory(AssembleX64Thunk(reinterpret_cast<std::uintptr_t>(object), operation,
                                              reinterpret_cast<std::uintptr_t>(shared), options));
#endif
}

CallbackThunk CallbackThunk::FromTable(void* object, const std::uintptr_t* table, int n,
                                       const ThunkOptions& options) {
  return CallbackThunk(object, TableEntry(table, n), options);
}

CallbackThunk& CallbackThunk::operator=(CallbackThunk&& other) noexcept {
  if (this != &other) {
    Free();
    code_ = other.code_;
    other.code_ = nullptr;
  }
  return *this;
}

void CallbackThunk::Free() {
  FreeExecutableMemory(code_);
  code_ = nullptr;
}

}  // namespace tovik
