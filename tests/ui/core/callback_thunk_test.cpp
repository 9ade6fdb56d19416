/*
 * Tests that build and run the stubs binding an object and a method entry into a plain callback.
 * The byte tests check the 32-bit stub and its shared epilogue against fixed sequences and check
 * which argument counts and entries are refused. The run tests bind a Recorder or SelfFreeing
 * object and drive it through a real window procedure or timer. The ownership tests check that a
 * stub can be freed from inside its own call and that moving a CallbackThunk hands over the one
 * stub.
 */
#include "ui/core/callback_thunk.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/gui.h"

namespace tovik {
namespace {

// These are arbitrary addresses that the tests find again, little-endian, inside the assembled
// bytes: kObject shows up as 0x00, 0x20, 0x40, 0x00.
constexpr std::uint32_t kObject = 0x00402000, kOperation = 0x00401000, kEpilogue = 0x00AB0000;

// The 32-bit stubs are data on this machine: check them byte for byte.
TEST(X86Thunk, FourWordStubIsSixtyBytesAndReleasesSixteen) {
  // Four argument words give a 16-byte argument block (4 x 4) and the same 16 as the release count
  // in byte 4.
  const Bytes stub = AssembleX86Thunk(kObject, kOperation, kEpilogue, {.argumentWords = 4});
  const Bytes expected = {
      0x55, 0x8B, 0xEC, 0x6A, 0x10, 0x53, 0x56, 0x57, 0x6A, 0x00, 0xD9, 0x3C, 0x24, 0xDB, 0xE3,
      0x68, 0x00, 0x20, 0x40, 0x00,  // push object
      0x8B, 0xC4,
      0xB9, 0x10, 0x00, 0x00, 0x00,  // mov ecx, 16: the argument block
      0x2B, 0xE1, 0x8D, 0x75, 0x08, 0x8D, 0x3C, 0x24, 0xFC, 0xF3, 0xA4,
      0x8B, 0x4D, 0xF8, 0x8B, 0x75, 0xF4, 0x8B, 0x7D, 0xF0,
      0x50,
      0xB8, 0x00, 0x10, 0x40, 0x00,  // mov eax, operation
      0x68, 0x00, 0x00, 0xAB, 0x00,  // push epilogue
      0xFF, 0xE0,
  };
  EXPECT_EQ(stub, expected);
  EXPECT_EQ(stub.size(), 60u);
}

TEST(X86Thunk, StubWithoutArgumentsIsThirtyFiveBytes) {
  const Bytes stub = AssembleX86Thunk(kObject, kOperation, kEpilogue, {});
  ASSERT_EQ(stub.size(), 35u);
  // Byte 4 holds the release count, so zero words release nothing; leaving out the argument block
  // shortens the stub from 60 to 35 bytes.
  EXPECT_EQ(stub[4], 0x00);  // releases nothing
  // The argument block is gone: push eax follows mov eax, esp directly.
  EXPECT_EQ(Bytes(stub.begin() + 20, stub.end()),
            (Bytes{0x8B, 0xC4, 0x50, 0xB8, 0x00, 0x10, 0x40, 0x00, 0x68, 0x00, 0x00, 0xAB, 0x00,
                   0xFF, 0xE0}));
}

TEST(X86Thunk, ReleaseCountAndRefusals) {
  // Accepted counts from 1 to 31 release 4 bytes per word, so 31 words give 124 (0x7C).
  // callerCleans keeps the 16-byte block but releases 0. The cases refuse 32, 129 and -1 words, an
  // entry of 0 and the entry 0x80000000.
  struct Case {
    std::uint32_t operation;
    ThunkOptions options;
    std::size_t size;      // 0: refused
    std::uint8_t release;
    std::uint32_t block;   // the byte count in the argument block
  } cases[] = {
      {kOperation, {.argumentWords = 1}, 60, 0x04, 4},
      {kOperation, {.argumentWords = 3}, 60, 0x0C, 12},
      {kOperation, {.argumentWords = 31}, 60, 0x7C, 124},
      {kOperation, {.argumentWords = 4, .callerCleans = true}, 60, 0x00, 16},
      {kOperation, {.argumentWords = 32}, 0, 0, 0},   // would not fit the signed release byte
      {kOperation, {.argumentWords = 129}, 0, 0, 0},
      {kOperation, {.argumentWords = -1}, 0, 0, 0},
      {0, {.argumentWords = 4}, 0, 0, 0},             // empty method entry
      {0x80000000u, {.argumentWords = 4}, 0, 0, 0},   // negative as a signed word
  };
  for (const Case& c : cases) {
    const Bytes stub = AssembleX86Thunk(kObject, c.operation, kEpilogue, c.options);
    // A size of 0 marks a refusal, so the release byte and the block are read only from accepted
    // stubs.
    ASSERT_EQ(stub.size(), c.size) << c.options.argumentWords;
    if (c.size == 0) continue;
    EXPECT_EQ(stub[4], c.release);
    // Bytes 23 to 26 hold the block size little-endian: for 3 words they are 0x0C, 0, 0, 0, which
    // gives 12.
    const std::uint32_t block = stub[23] | stub[24] << 8 | stub[25] << 16 | stub[26] << 24;
    EXPECT_EQ(block, c.block);
  }
}

TEST(X86Thunk, SharedEpilogueBytes) {
  const Bytes expected = {0x8B, 0x4D, 0xFC, 0x8B, 0x5D, 0xF8, 0x8B, 0x75, 0xF4, 0x8B,
                          0x7D, 0xF0, 0xD9, 0x6D, 0xEC, 0x8B, 0xE5, 0x5D, 0x8D, 0x64,
                          0x0C, 0x04, 0xF7, 0xD9, 0x8B, 0x4C, 0x0C, 0xFC, 0xFF, 0xE1};
  // X86ThunkEpilogue takes no arguments, so its bytes cannot depend on the object, the operation
  // or the argument count.
  EXPECT_EQ(X86ThunkEpilogue(), expected);
}

// What a bound operation sees, recorded by the operations below.
struct Recorder {
  int calls = 0;
  bool handleHeldObject = true;
  WPARAM lastW = 0;
  LPARAM lastL = 0;
};

// handle points at the slot that holds the bound object. WM_APP is answered with 1000 plus the
// call count (1001, then 1002), and every other message goes to DefWindowProcA so that window
// creation still works.
LRESULT WindowOperation(void** handle, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<Recorder*>(*handle);
  if (msg != WM_APP) return DefWindowProcA(hwnd, msg, wp, lp);
  ++self->calls;
  self->lastW = wp;
  self->lastL = lp;
  *handle = nullptr;  // the next call must get a fresh handle all the same
  return 1000 + self->calls;
}

void TimerOperation(void** handle, HWND, UINT msg, UINT_PTR, DWORD) {
  auto* self = static_cast<Recorder*>(*handle);
  if (msg == WM_TIMER) ++self->calls;
  *handle = nullptr;
}

TEST(CallbackThunk, RunsAsAWindowProcedure) {
  Recorder recorder;
  // Four argument words match the four window-procedure parameters that follow the handle slot in
  // WindowOperation.
  CallbackThunk thunk(&recorder, reinterpret_cast<std::uintptr_t>(&WindowOperation),
                      {.argumentWords = 4});
  ASSERT_TRUE(thunk);
  test::TestWindow window(thunk.As<WNDPROC>());
  ASSERT_NE(window.handle(), nullptr);

  // On a 64-bit build every byte of this constant must arrive in wParam; on a 32-bit build only
  // its low half is kept and must still arrive unchanged. The -5 checks that lParam keeps its
  // sign.
  const WPARAM w = static_cast<WPARAM>(0x1122334455667788ull);
  EXPECT_EQ(SendMessageA(window.handle(), WM_APP, w, -5), 1001);
  EXPECT_EQ(recorder.lastW, w);
  EXPECT_EQ(recorder.lastL, -5);
  const LPARAM big = INTPTR_MAX - 1;
  EXPECT_EQ(SendMessageA(window.handle(), WM_APP, 2, big), 1002);
  EXPECT_EQ(recorder.lastW, 2u);
  EXPECT_EQ(recorder.lastL, big);
  EXPECT_EQ(recorder.calls, 2);
}

TEST(CallbackThunk, RunsAsATimerProcedure) {
  Recorder recorder;
  CallbackThunk thunk(&recorder, reinterpret_cast<std::uintptr_t>(&TimerOperation),
                      {.argumentWords = 4});
  ASSERT_TRUE(thunk);
  // No window is given, so the timer calls the stub directly. Waiting for two ticks shows the stub
  // still works after TimerOperation cleared its slot.
  const UINT_PTR id = SetTimer(nullptr, 0, 1, thunk.As<TIMERPROC>());
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(test::PumpUntil([&] { return recorder.calls >= 2; }));
  KillTimer(nullptr, id);
}

TEST(CallbackThunk, MethodTableEntriesAndRefusals) {
  Recorder recorder;
  const std::uintptr_t table[] = {0, 0, reinterpret_cast<std::uintptr_t>(&WindowOperation), 0};
  // TableEntry counts from 1, so entry 3 is table[2].
  EXPECT_EQ(TableEntry(table, 3), table[2]);
  EXPECT_TRUE(CallbackThunk::FromTable(&recorder, table, 3, {.argumentWords = 4}));
  // Entry 4 is table[3], which is 0, so it is refused like an empty method entry.
  EXPECT_FALSE(CallbackThunk::FromTable(&recorder, table, 4, {.argumentWords = 4}));
  EXPECT_FALSE(CallbackThunk(&recorder, table[2], {.argumentWords = 32}));
  EXPECT_FALSE(CallbackThunk(&recorder, table[2], {.argumentWords = -1}));
  // The 64-bit assembler refuses operation 0 and 32 words just like the 32-bit one; 31 words give
  // a 40-byte stub.
  EXPECT_TRUE(AssembleX64Thunk(1, 0, 2, {}).empty());
  EXPECT_TRUE(AssembleX64Thunk(1, 3, 2, {.argumentWords = 32}).empty());
  EXPECT_EQ(AssembleX64Thunk(1, 3, 2, {.argumentWords = 31}).size(), 40u);
}

// Frees the very stub it was called through, as a timer that stops itself from its tick does.
struct SelfFreeing {
  CallbackThunk thunk;
  int calls = 0;
};

LRESULT FreeOwnStub(void** handle, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<SelfFreeing*>(*handle);
  if (msg != WM_APP) return DefWindowProcA(hwnd, msg, wp, lp);
  ++self->calls;
  // The window procedure is set back to DefWindowProcA before Free, so later messages never enter
  // the freed stub. Returning 77 after the free shows that the return path does not depend on the
  // stub's bytes.
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
  self->thunk.Free();
  return 77;
}

TEST(CallbackThunk, AnOperationMayFreeItsOwnStub) {
  SelfFreeing self;
  self.thunk = CallbackThunk(&self, reinterpret_cast<std::uintptr_t>(&FreeOwnStub),
                             {.argumentWords = 4});
  ASSERT_TRUE(self.thunk);
  test::TestWindow window(self.thunk.As<WNDPROC>());
  ASSERT_NE(window.handle(), nullptr);
  EXPECT_EQ(SendMessageA(window.handle(), WM_APP, 0, 0), 77);
  EXPECT_EQ(self.calls, 1);
  // Freeing from inside the call leaves the owning CallbackThunk empty.
  EXPECT_FALSE(self.thunk);
}

TEST(CallbackThunk, MovingTransfersOwnership) {
  Recorder recorder;
  CallbackThunk first(&recorder, reinterpret_cast<std::uintptr_t>(&WindowOperation),
                      {.argumentWords = 4});
  void* const address = first.Address();
  CallbackThunk second = std::move(first);
  EXPECT_EQ(second.Address(), address);
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moved-from must be empty
  // The first byte differs from 0xCC while the stub is owned and reads 0xCC only after second's
  // single Free, so the move left just one owner.
  EXPECT_NE(*static_cast<const std::uint8_t*>(address), 0xCC);
  second.Free();
  EXPECT_FALSE(second);
  EXPECT_EQ(*static_cast<const std::uint8_t*>(address), 0xCC);  // freed once, by its owner
}

}  // namespace
}  // namespace tovik
