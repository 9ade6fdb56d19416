/*
 * Swaps one pointer in the executable's import address table. The constructor looks up the
 * function in the loaded DLL, finds the import slot holding that address and stores the
 * replacement there. The destructor stores the real address back. If any step fails, nothing is
 * written and Installed() is false.
 */
#include "tests/support/import_hook.h"

#include <cstdint>

namespace tovik::test {
namespace {

void WriteSlot(void** slot, void* value) {
  DWORD old = 0;
  // The slot's page may be read-only, so it is made writable for the one store and its old
  // protection is restored after.
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
  *slot = value;
  VirtualProtect(slot, sizeof *slot, old, &old);
  FlushInstructionCache(GetCurrentProcess(), slot, sizeof *slot);
}

// The executable's import-table entry that holds `target`, or null.
void** FindSlot(void* target) {
  auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleA(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return nullptr;
  for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       entry->Name != 0; ++entry) {
    for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
         thunk->u1.Function != 0; ++thunk) {
      if (reinterpret_cast<void*>(thunk->u1.Function) == target) {
        return reinterpret_cast<void**>(&thunk->u1.Function);
      }
    }
  }
  return nullptr;
}

}  // namespace

ImportHook::ImportHook(const char* dll, const char* function, void* replacement) {
  HMODULE module = GetModuleHandleA(dll);
  void* target = module ? reinterpret_cast<void*>(GetProcAddress(module, function)) : nullptr;
  if (!target || !(slot_ = FindSlot(target))) return;
  original_ = target;
  WriteSlot(slot_, replacement);
}

ImportHook::~ImportHook() {
  if (slot_) WriteSlot(slot_, original_);
}

}  // namespace tovik::test
