// What reading and writing the settings file costs in memory for the worst file it accepts: the
// release is a 32-bit program (2 GB of address space, not large-address-aware), and a file's
// content must not be able to end it. Counted here through this executable's own operator
// new, which every allocation of the reader goes through.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/file_helpers.h"
#include "app/settings_file.h"
#include "tests/support/files.h"

namespace {

// Each block carries its size and whether it was counted, so that a block made before the
// count started and freed during it does not lower the figure.
struct alignas(16) BlockHeader {
  std::size_t size;
  bool counted;
};

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size) {
  void* block = std::malloc(size + sizeof(BlockHeader));
  if (!block) throw std::bad_alloc();
  auto* header = static_cast<BlockHeader*>(block);
  header->size = size;
  header->counted = g_counting.load();
  if (header->counted) {
    const std::size_t now = g_live += size;
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
  }
  return header + 1;
}

void Free(void* pointer) {
  if (!pointer) return;
  auto* header = static_cast<BlockHeader*>(pointer) - 1;
  if (header->counted) g_live -= header->size;
  std::free(header);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Free(pointer); }
void operator delete[](void* pointer) noexcept { Free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Free(pointer); }

namespace tovik::test {
namespace {

// The most the reader or a write may hold at once: a small share of the 32-bit program's
// 2 GB, whatever the file holds. Measured on this 64-bit build, whose strings and pointers are
// larger than the release's.
constexpr std::size_t kPeakBound = 64u << 20;

// The peak of what `work` allocates beyond what was live before it.
template <typename Work>
std::size_t PeakOf(Work work) {
  g_live = 0;
  g_peak = 0;
  g_counting = true;
  work();
  g_counting = false;
  return g_peak.load();
}

// A file of `size` bytes, all `fill`.
void WriteFilled(const Text& path, std::size_t size, char fill) {
  WriteWholeFile(path, Text(size, fill));
}

TEST(SettingsFileMemory, AFileOfLineBreaksAtTheCapIsReadAndWrittenWithinABoundedPeak) {
  ScratchFolder folder;
  const Text path = folder.path() + "pemor.dll";
  const struct {
    const char* what;
    char fill;
  } cases[] = {{"line feeds", '\n'}, {"carriage returns", '\r'}};
  for (const auto& c : cases) {
    // Room left for the one value written, so that the file stays within the cap.
    WriteFilled(path, kDataFileMaxBytes - 32, c.fill);
    const SettingsFile file(path);
    SettingsFileState state = SettingsFileState::Missing;
    const std::size_t read = PeakOf([&] { state = file.Load(0).State(); });
    EXPECT_EQ(state, SettingsFileState::Read) << c.what;
    bool written = false;
    const std::size_t write = PeakOf([&] { written = file.Write("cktmd", "90"); });
    EXPECT_TRUE(written) << c.what;
    std::printf("%s: read peak %.1f MiB, write peak %.1f MiB\n", c.what, read / 1048576.0,
                write / 1048576.0);
    EXPECT_LT(read, kPeakBound) << c.what;
    EXPECT_LT(write, kPeakBound) << c.what;
    EXPECT_EQ(file.Read("cktmd"), "90") << c.what;
  }
}

TEST(SettingsFileMemory, AFileOneByteOverTheCapIsNeitherReadNorWritten) {
  ScratchFolder folder;
  const Text path = folder.path() + "pemor.dll";
  WriteFilled(path, kDataFileMaxBytes + 1, '\n');
  const SettingsFile file(path);
  SettingsFileState state = SettingsFileState::Missing;
  const std::size_t read = PeakOf([&] { state = file.Load(0).State(); });
  EXPECT_EQ(state, SettingsFileState::Unreadable);
  EXPECT_LT(read, std::size_t{1} << 20) << "nothing of the file was taken in";
  EXPECT_FALSE(file.Write("cktmd", "90"));
  EXPECT_EQ(ReadWholeFile(path).size(), kDataFileMaxBytes + 1);
  EXPECT_FALSE(PathExists(path + ".new"));
  // At the cap it is read, but a write that would take it over is not made.
  WriteFilled(path, kDataFileMaxBytes, '\n');
  EXPECT_EQ(file.Load(0).State(), SettingsFileState::Read);
  EXPECT_FALSE(file.Write("cktmd", "90"));
  EXPECT_EQ(ReadWholeFile(path).size(), kDataFileMaxBytes);
}

}  // namespace
}  // namespace tovik::test
