#include "ui/core/stub_memory.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace tovik {
namespace {

constexpr std::uint8_t kBreakpoint = 0xCC;

SYSTEM_INFO SystemInfo() {
  SYSTEM_INFO info = {};
  GetSystemInfo(&info);
  return info;
}

std::uintptr_t PageSize() {
  static const std::uintptr_t pageSize = SystemInfo().dwPageSize;
  return pageSize;
}

void* PageOf(const void* at) {
  return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~(PageSize() - 1));
}

void Seal(void* page) {
  DWORD previous = 0;
  VirtualProtect(page, PageSize(), PAGE_EXECUTE_READ, &previous);
  FlushInstructionCache(GetCurrentProcess(), page, PageSize());
}

class StubPool {
 public:
  static StubPool& Instance() {
    static StubPool* const pool = new StubPool();  // outlives every static owner of a stub
    return *pool;
  }

  void BeginBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++batches_;
  }

  void EndBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--batches_ > 0) return;
    for (void* page : openPages_) Seal(page);
    openPages_.clear();
  }

  void* Take(const Bytes& code) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint8_t* slot = NextSlot();
    if (!slot) return nullptr;
    if (!WriteCode(slot, code.data(), code.size())) {
      free_.push_back(slot);
      return nullptr;
    }
    return slot;
  }

  void Give(void* address) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto* slot = static_cast<std::uint8_t*>(address);
    if (!IsSlot(slot)) return;
    // A call through a freed stub stops at a breakpoint instead of running into garbage.
    static const std::vector<std::uint8_t> traps(kStubSlotBytes, kBreakpoint);
    WriteCode(slot, traps.data(), traps.size());
    free_.push_back(slot);
  }

 private:
  StubPool() : blockSize_(SystemInfo().dwAllocationGranularity) {}

  // Copies bytes into sealed code: the page is made writable (still executable, for the other
  // threads running stubs on it), written, and sealed execute-read again with its cache
  // flushed; inside a batch the sealing waits for the batch's end.
  bool WriteCode(void* at, const std::uint8_t* bytes, std::size_t size) {
    void* page = PageOf(at);
    const bool open = std::find(openPages_.begin(), openPages_.end(), page) != openPages_.end();
    DWORD previous = 0;
    if (!open && !VirtualProtect(page, PageSize(), PAGE_EXECUTE_READWRITE, &previous)) {
      return false;
    }
    std::memcpy(at, bytes, size);
    if (batches_ > 0) {
      if (!open) openPages_.push_back(page);
    } else {
      Seal(page);
    }
    return true;
  }

  std::uint8_t* NextSlot() {
    if (!free_.empty()) {
      std::uint8_t* slot = free_.back();
      free_.pop_back();
      return slot;
    }
    if (blocks_.empty() || next_ == blocks_.back() + blockSize_) {
      void* block = VirtualAlloc(nullptr, blockSize_, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READ);
      if (!block) return nullptr;
      blocks_.push_back(static_cast<std::uint8_t*>(block));
      next_ = blocks_.back();
    }
    std::uint8_t* slot = next_;
    next_ += kStubSlotBytes;
    return slot;
  }

  // Only a slot this pool handed out is taken back: anything else is ignored.
  bool IsSlot(const std::uint8_t* address) const {
    for (const std::uint8_t* block : blocks_) {
      if (address >= block && address < block + blockSize_) {
        const std::size_t offset = static_cast<std::size_t>(address - block);
        return offset % kStubSlotBytes == 0 && (block != blocks_.back() || address < next_);
      }
    }
    return false;
  }

  const std::size_t blockSize_;
  std::mutex mutex_;
  std::vector<std::uint8_t*> blocks_;
  std::uint8_t* next_ = nullptr;       // the first slot of the newest block never handed out
  std::vector<std::uint8_t*> free_;
  int batches_ = 0;
  std::vector<void*> openPages_;  // written in the open batch, not sealed yet
};

}  // namespace

void* ToExecutableMemory(const Bytes& code) {
  if (code.empty() || code.size() > kStubSlotBytes) return nullptr;
  return StubPool::Instance().Take(code);
}

void FreeExecutableMemory(void* address) {
  if (address) StubPool::Instance().Give(address);
}

StubWriteBatch::StubWriteBatch() { StubPool::Instance().BeginBatch(); }

StubWriteBatch::~StubWriteBatch() { StubPool::Instance().EndBatch(); }

#if defined(_WIN64)
void* ToUnwindableCode(const Bytes& code, const Bytes& unwindInfo) {
  // One block: the code, its unwind information and the one-entry function table naming both
  // by their offsets from the block, which is what the system's unwinder looks them up by.
  const std::size_t infoAt = (code.size() + 3) & ~std::size_t{3};
  const std::size_t tableAt = (infoAt + unwindInfo.size() + 3) & ~std::size_t{3};
  const std::size_t size = tableAt + sizeof(RUNTIME_FUNCTION);
  auto* block = static_cast<std::uint8_t*>(
      VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (!block) return nullptr;
  std::memcpy(block, code.data(), code.size());
  std::memcpy(block + infoAt, unwindInfo.data(), unwindInfo.size());
  auto* table = reinterpret_cast<RUNTIME_FUNCTION*>(block + tableAt);
  table->BeginAddress = 0;
  table->EndAddress = static_cast<DWORD>(code.size());
  table->UnwindData = static_cast<DWORD>(infoAt);
  DWORD previous = 0;
  if (!VirtualProtect(block, size, PAGE_EXECUTE_READ, &previous) ||
      !RtlAddFunctionTable(table, 1, reinterpret_cast<DWORD64>(block))) {
    VirtualFree(block, 0, MEM_RELEASE);
    return nullptr;
  }
  FlushInstructionCache(GetCurrentProcess(), block, code.size());
  return block;
}
#endif

}  // namespace tovik
