#include "services/clipboard_text.h"

#include <windows.h>

#include <cstring>

#include <gtest/gtest.h>

#include "tests/support/import_hook.h"

namespace tovik::test {
namespace {

TEST(ClipboardTextTest, AnUnterminatedBlockIsReadToItsEndOnly) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(GlobalLock(block), "xyz", 3);
  GlobalUnlock(block);
  ASSERT_NE(SetClipboardData(CF_TEXT, block), nullptr);
  CloseClipboard();
  // At most the block's three bytes (the system may take the last one as a terminator), and
  // nothing read after them.
  const Text text = ReadClipboardText();
  EXPECT_LE(text.size(), 3u);
  EXPECT_GE(text.size(), 2u);
  EXPECT_EQ(Text("xyz").compare(0, text.size(), text), 0);
  // Every path leaves the clipboard closed: another opener gets it.
  EXPECT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
  EXPECT_TRUE(WriteClipboardText("ok"));
  EXPECT_EQ(ReadClipboardText(), "ok");
}

HGLOBAL& FreedBlock() {
  static HGLOBAL freed = nullptr;
  return freed;
}
HANDLE WINAPI RefuseData(UINT, HANDLE) { return nullptr; }
HGLOBAL WINAPI RecordFree(HGLOBAL block) {
  FreedBlock() = block;
  return nullptr;  // freed for real once the hook is gone
}

TEST(ClipboardTextTest, ABlockTheClipboardRefusesIsFreedAndTheClipboardClosed) {
  FreedBlock() = nullptr;
  {
    ImportHook refuse("user32.dll", "SetClipboardData", reinterpret_cast<void*>(&RefuseData));
    ImportHook free("kernel32.dll", "GlobalFree", reinterpret_cast<void*>(&RecordFree));
    ASSERT_TRUE(refuse.Installed());
    ASSERT_TRUE(free.Installed());
    EXPECT_FALSE(WriteClipboardText("lost"));
  }
  ASSERT_NE(FreedBlock(), nullptr);
  GlobalFree(FreedBlock());
  EXPECT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
}

}  // namespace
}  // namespace tovik::test
