/*
 * Checks that the error recorded by RecordAutomationOutcome is kept per thread and read back by
 * LastAutomationError, that S_OK clears it, and that a long message is cut to a byte limit without
 * splitting a double-byte character.
 */
#include "services/automation.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>
#include <vector>

namespace tovik::test {
namespace {

TEST(AutomationTest, EachThreadKeepsItsOwnError) {
  RecordAutomationOutcome(E_FAIL, "main thread");
  std::vector<std::thread> threads;
  std::vector<int> matched(16, 0);
  // Each of the sixteen workers records a distinct message, and reads its own back only if every
  // thread has storage of its own.
  for (int i = 0; i < 16; ++i) {
    threads.emplace_back([i, &matched] {
      // Long enough that a string would keep it on the heap.
      const Text text = "worker " + std::to_string(i) + Text(200, '.');
      RecordAutomationOutcome(E_FAIL, text);
      matched[i] = LastAutomationError() == text;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matched[i], 1) << i;
  // None of the workers' records replaced the main thread's.
  EXPECT_EQ(LastAutomationError(), "main thread");
  RecordAutomationOutcome(S_OK);
  EXPECT_EQ(LastAutomationError(), "");
}

TEST(AutomationTest, ALongErrorIsCutAtAWholeCharacter) {
  Text text = "a";
  for (int i = 0; i < 300; ++i) text += "中";
  RecordAutomationOutcome(E_FAIL, text);
  // "a" plus 300 two-byte characters is 601 bytes; a cut at 512 would split the 256th character,
  // so 511 bytes are kept.
  EXPECT_EQ(LastAutomationError(), text.substr(0, 511));
  RecordAutomationOutcome(E_FAIL, Text(600, 'x'));
  EXPECT_EQ(LastAutomationError(), Text(512, 'x'));
  // Clears the record so that later tests start empty.
  RecordAutomationOutcome(S_OK);
}

}  // namespace
}  // namespace tovik::test
