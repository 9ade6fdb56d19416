/*
 * Checks the digest and hex helpers against fixed values: MD5 in each of its output forms, MD5 of
 * text taken as GBK or as UTF-8 bytes, and a CryptoAPI hash chosen by algorithm id. It also checks
 * conversions between bytes, hex text and 64-bit integers, including how they treat odd lengths
 * and non-hex characters. The last test shows that a hex conversion dispatches pending window
 * messages.
 */
#include "services/hashing.h"

#include <gtest/gtest.h>

#include "services/encoding.h"

namespace tovik {
namespace {

TEST(Hashing, Md5OfEmptyInAllForms) {
  EXPECT_EQ(Md5Hex({}), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex({}, {.upperCase = true}), "D41D8CD98F00B204E9800998ECF8427E");
  // The short form is the middle sixteen digits of the full 32-digit digest.
  EXPECT_EQ(Md5Hex({}, {.shortForm = true}), "8f00b204e9800998");
}

TEST(Hashing, TextMd5) {
  EXPECT_EQ(TextMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // 汉 hashed as its GBK bytes and as its UTF-8 bytes.
  EXPECT_EQ(TextMd5("\xBA\xBA"), Md5Hex(Bytes{0xBA, 0xBA}));
  // With asUtf8 the GBK text is converted first, so the digest covers the three UTF-8 bytes
  // instead of the two GBK ones.
  EXPECT_EQ(TextMd5("\xBA\xBA", {.asUtf8 = true}), Md5Hex(Bytes{0xE6, 0xB1, 0x89}));
  EXPECT_NE(TextMd5("\xBA\xBA"), TextMd5("\xBA\xBA", {.asUtf8 = true}));
}

TEST(Hashing, HashHexIsUpperCaseAndFailsEmpty) {
  EXPECT_EQ(HashHex(ToBytes("abc"), CALG_SHA1, 20), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  // An algorithm id the provider does not accept yields empty text rather than a partial digest.
  EXPECT_EQ(HashHex(ToBytes("abc"), 0x7777, 16), "");
}

TEST(Hashing, ByteToPaddedHex) {
  EXPECT_EQ(ByteToPaddedHex(0), "00");
  EXPECT_EQ(ByteToPaddedHex(10), "0A");
  EXPECT_EQ(ByteToPaddedHex(255), "FF");
  // A value above one byte keeps all of its digits, padded on the left to an even count.
  EXPECT_EQ(ByteToPaddedHex(256), "0100");
}

TEST(Hashing, BytesToHex) {
  EXPECT_EQ(BytesToHex({0x00, 0xAB}), "00AB");
  EXPECT_EQ(BytesToHex({}), "");
}

TEST(Hashing, HexPairsToBytes) {
  EXPECT_EQ(HexPairsToBytes("0aFF"), (Bytes{0x0A, 0xFF}));
  // An odd last digit becomes a byte of its own, giving 0x0C.
  EXPECT_EQ(HexPairsToBytes("abc"), (Bytes{0xAB, 0x0C}));
  // A pair containing non-hex characters becomes 0x00, and the conversion carries on with the next
  // pair.
  EXPECT_EQ(HexPairsToBytes("zz01"), (Bytes{0x00, 0x01}));
  EXPECT_EQ(HexPairsToBytes(""), Bytes{});
}

TEST(Hashing, HexToInt64) {
  EXPECT_EQ(HexToInt64("FFFFFFFFFFFFFFFF"), ~0ull);
  // The x is passed over, so the digits on either side of it join into 0x12.
  EXPECT_EQ(HexToInt64("1x2"), 0x12u);
  EXPECT_EQ(HexToInt64("1123456789ABCDEF0"), 0x123456789ABCDEF0ull);  // 17 digits: first ignored
  EXPECT_EQ(HexToInt64("deadBEEF"), 0xDEADBEEFull);
  EXPECT_EQ(HexToInt64(""), 0u);
}

int g_timerRuns = 0;
void CALLBACK CountTimerRun(HWND, UINT, UINT_PTR, DWORD) { ++g_timerRuns; }

TEST(Hashing, HexConversionsRunPendingMessages) {
  // Long conversions keep the thread's windows alive: a pending timer runs inside them.
  g_timerRuns = 0;
  // The timer has no window, so its callback runs only when a message loop dispatches the WM_TIMER
  // message.
  const UINT_PTR timer = SetTimer(nullptr, 0, 1, &CountTimerRun);
  // Until the timer is due, without running it.
  const ULONGLONG deadline = GetTickCount64() + 5000;
  // The high word of GetQueueStatus reports QS_TIMER once the timer is due. The wait only sleeps
  // and retrieves no message, so the callback cannot run here.
  while (!(HIWORD(GetQueueStatus(QS_TIMER)) & QS_TIMER) && GetTickCount64() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
  }
  // A conversion of just four bytes is enough to dispatch the pending timer.
  BytesToHex(Bytes(4, 0x11));
  KillTimer(nullptr, timer);
  EXPECT_GE(g_timerRuns, 1);
}

}  // namespace
}  // namespace tovik
