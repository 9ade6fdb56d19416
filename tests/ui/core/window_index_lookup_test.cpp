// The in-process copy of "Fc_lbID" must answer exactly what the property answers, and never
// an old index for a handle whose window is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/gui.h"
#include "tests/ui/core/registered_window.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

int Property(HWND window) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, "Fc_lbID")));
}

class WindowIndexLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { WindowRegistry::Instance().Clear(); }
  void TearDown() override { WindowRegistry::Instance().Clear(); }

  static int Register(HWND window) { return test::RegisterWindowRecord(window); }
  static HWND NewWindow() {
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
};

TEST_F(WindowIndexLookupTest, AnswersWhatThePropertyHoldsAfterEachSet) {
  test::TestWindow window(DefWindowProcA);
  const HWND hwnd = window.handle();
  EXPECT_EQ(RegistryIndexOf(hwnd), 0);
  for (int value : {3, 5, 1, 0, 7, -2}) {
    SetRegistryIndex(hwnd, value);
    EXPECT_EQ(RegistryIndexOf(hwnd), value) << value;
    EXPECT_EQ(RegistryIndexOf(hwnd), Property(hwnd)) << value;
  }
  EXPECT_EQ(RecordedRegistryIndexCount(), 0);  // the last value, below 1, left no copy
}

TEST_F(WindowIndexLookupTest, AHandleWhoseRecordWasReleasedAndWindowDestroyedReadsZero) {
  const HWND first = NewWindow();
  const HWND second = NewWindow();
  ASSERT_TRUE(first && second);
  const int firstIndex = Register(first);
  const int secondIndex = Register(second);
  ASSERT_EQ(RecordedRegistryIndexCount(), 2);

  // Released while the window lives: the property still answers, as before.
  WindowRegistry::Instance().Release(firstIndex);
  EXPECT_EQ(RegistryIndexOf(first), firstIndex);
  DestroyWindow(first);
  // The handle value is free for the next window: it must not carry the old index.
  EXPECT_EQ(RegistryIndexOf(first), 0);
  EXPECT_EQ(RegistryIndexOf(second), secondIndex);
  EXPECT_EQ(RecordedRegistryIndexCount(), 1);

  // The released record goes to the next window; the other window keeps its own.
  const HWND third = NewWindow();
  EXPECT_EQ(Register(third), firstIndex);
  EXPECT_EQ(RegistryIndexOf(third), firstIndex);
  EXPECT_EQ(RegistryIndexOf(first), 0);
  EXPECT_EQ(RegistryIndexOf(second), secondIndex);
  DestroyWindow(second);
  DestroyWindow(third);
}

TEST_F(WindowIndexLookupTest, TrimmedAndClearedRecordsLeaveNoCopy) {
  const HWND window = NewWindow();
  const int index = Register(window);
  WindowRegistry::Instance()[index].hwnd = nullptr;  // its window went away unreleased
  ASSERT_TRUE(WindowRegistry::Instance().TrimLast());
  EXPECT_EQ(RecordedRegistryIndexCount(), 0);
  DestroyWindow(window);
  EXPECT_EQ(RegistryIndexOf(window), 0);

  const HWND other = NewWindow();
  Register(other);
  WindowRegistry::Instance().Clear();
  EXPECT_EQ(RecordedRegistryIndexCount(), 0);
  DestroyWindow(other);
  EXPECT_EQ(RegistryIndexOf(other), 0);
}

TEST_F(WindowIndexLookupTest, ForgottenWindowIsAnsweredByItsProperty) {
  const HWND window = NewWindow();
  Register(window);
  ForgetRegistryIndex(window);
  EXPECT_EQ(RecordedRegistryIndexCount(), 0);
  EXPECT_EQ(RegistryIndexOf(window), 1);  // the property, while the window lives
  DestroyWindow(window);
  EXPECT_EQ(RegistryIndexOf(window), 0);
}

TEST_F(WindowIndexLookupTest, APropertySetByOtherCodeIsRead) {
  test::TestWindow window(DefWindowProcA);
  const HWND hwnd = window.handle();
  SetPropA(hwnd, "Fc_lbID", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(4)));
  EXPECT_EQ(RegistryIndexOf(hwnd), 4);
  SetPropA(hwnd, "Fc_lbID", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(6)));
  EXPECT_EQ(RegistryIndexOf(hwnd), 6);
  RemovePropA(hwnd, "Fc_lbID");
  EXPECT_EQ(RegistryIndexOf(hwnd), 0);
}

// Threaded timer handlers may look windows up while the UI thread registers and releases
// others; a lookup must neither crash nor answer another window's index.
TEST_F(WindowIndexLookupTest, LookupsFromOtherThreadsWhileWindowsComeAndGo) {
  const HWND stable = NewWindow();
  const int stableIndex = Register(stable);
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::atomic<long> reads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        if (RegistryIndexOf(stable) != stableIndex) ++wrong;
        ++reads;
      }
    });
  }
  // Enough windows that the map grows past several rehashes and shrinks again.
  std::vector<HWND> windows;
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 40; ++i) {
      const HWND window = NewWindow();
      ASSERT_NE(window, nullptr);
      windows.push_back(window);
      const int index = Register(window);
      EXPECT_EQ(RegistryIndexOf(window), index);
    }
    for (HWND window : windows) {
      WindowRegistry::Instance().Release(RegistryIndexOf(window));
      DestroyWindow(window);
      EXPECT_EQ(RegistryIndexOf(window), 0);
    }
    windows.clear();
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(RecordedRegistryIndexCount(), 1);
  DestroyWindow(stable);
}

}  // namespace
}  // namespace tovik
