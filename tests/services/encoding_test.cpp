#include "services/encoding.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

// 汉 is BA BA in GBK, U+6C49 in UTF-16, E6 B1 89 in UTF-8; 字 is D7 D6, U+5B57.
const Text kHan = "\xBA\xBA";
const Text kZi = "\xD7\xD6";

TEST(Encoding, SourceLiteralsAreGbk) {
  // The build converts string literals to GBK; everything below depends on it.
  EXPECT_EQ(Text("汉字"), kHan + kZi);
}

TEST(Encoding, ToUtf16BytesKeepsTheTerminator) {
  EXPECT_EQ(ToUtf16Bytes("A"), (Bytes{0x41, 0x00, 0x00, 0x00}));
  EXPECT_EQ(ToUtf16Bytes(""), (Bytes{0x00, 0x00}));
  EXPECT_EQ(ToUtf16Bytes(kHan), (Bytes{0x49, 0x6C, 0x00, 0x00}));
}

TEST(Encoding, GbkToUtf16) {
  EXPECT_TRUE(GbkToUtf16("").empty());
  EXPECT_TRUE(GbkToUtf16("", true).empty());
  EXPECT_EQ(GbkToUtf16(kHan), (Bytes{0x49, 0x6C, 0x00, 0x00}));
  EXPECT_EQ(GbkToUtf16(kHan, true), (Bytes{0x49, 0x6C}));
}

TEST(Encoding, Utf16ToGbkConvertsExactlyTheBuffer) {
  // No zero unit: everything converts, nothing past the end is read.
  EXPECT_EQ(Utf16ToGbk(Bytes{0x49, 0x6C, 0x57, 0x5B}), kHan + kZi);
  // A zero unit in the middle ends the text.
  EXPECT_EQ(Utf16ToGbk(Bytes{0x41, 0x00, 0x00, 0x00, 0x42, 0x00}), "A");
  EXPECT_EQ(Utf16ToGbk(Bytes{}), "");
  // A character 936 lacks becomes the default character.
  EXPECT_EQ(Utf16ToGbk(Bytes{0x01, 0x0E}), "?");  // a Thai letter
}

TEST(Encoding, MultiByteRoundTrips) {
  EXPECT_EQ(MultiByteToUtf16("\xE6\xB1\x89"), (Bytes{0x49, 0x6C, 0x00, 0x00}));
  EXPECT_EQ(MultiByteToUtf16(kHan, kCodePageGbk), (Bytes{0x49, 0x6C, 0x00, 0x00}));
  EXPECT_EQ(Utf16ToMultiByte(Bytes{0x49, 0x6C, 0x00, 0x00}), kHan);
  EXPECT_EQ(Utf16ToMultiByte(Bytes{0x49, 0x6C}, CP_UTF8), "\xE6\xB1\x89");
  EXPECT_EQ(Utf16ToMultiByte(Bytes{0x41, 0x00, 0x00, 0x00, 0x42, 0x00}), "A");
}

TEST(Encoding, GbkAndUtf8) {
  EXPECT_EQ(GbkToUtf8(kHan), "\xE6\xB1\x89");
  EXPECT_EQ(GbkToUtf8(""), "");
  EXPECT_EQ(Utf8ToGbk(Bytes{}), "");
  EXPECT_EQ(Utf8ToGbk(Bytes{0xE6, 0xB1, 0x89}), kHan);
  EXPECT_EQ(Utf8ToGbk(Text("a\xE6\xB1\x89" "b")), "a" + kHan + "b");
  // A zero byte inside the UTF-8 ends the text.
  EXPECT_EQ(Utf8ToGbk(Bytes{0x41, 0x00, 0x42}), "A");
}

TEST(Encoding, MissingCharactersBecomeTheDefaultCharacterNeverAnother) {
  // Best-fit mapping would give a look-alike: Ī as ī, ㈴ as 名, ｰ as ー.
  struct Case {
    std::wstring wide;
    Text gbk;
  } cases[] = {
      {L"a\u012Ab", "a?b"},
      {L"\u3234", "?"},
      {L"x\uFF70", "x?"},
      {L"\u00C0\u00E9", "?\xA8\xA6"},  // é is in GBK, À is not
      {L"\u6C49", kHan},
  };
  for (const Case& c : cases) {
    const auto* units = reinterpret_cast<const std::uint8_t*>(c.wide.data());
    const Bytes utf16(units, units + c.wide.size() * sizeof(wchar_t));
    EXPECT_EQ(Utf16ToGbk(utf16), c.gbk);
    EXPECT_EQ(FromWide(c.wide, kCodePageGbk), c.gbk);
    EXPECT_EQ(Utf8ToGbk(Utf16ToMultiByte(utf16, CP_UTF8)), c.gbk);
  }
}

TEST(Encoding, ABadUtf8SequenceCostsOnlyItsOwnBytes) {
  struct Case {
    Text utf8;
    std::wstring wide;
  } cases[] = {
      {"\x61\xF0\x20\x62", L"a\uFFFD b"},             // cut short before an ASCII byte
      {"\x61\xE6\xB1", L"a\uFFFD"},                   // cut short by the end
      {"\xE6\xB1\x22\x7A", L"\uFFFD\"z"},
      {"\xC0\xAF" "a", L"\uFFFD\uFFFDa"},             // an overlong slash
      {"\xED\xA0\x80" "a", L"\uFFFD\uFFFD\uFFFDa"},   // an encoded surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80" "a\xBF", L"\uFFFDa\uFFFD"},             // stray continuation bytes
      {"\xF0\x9F\x98\x80!", L"\U0001F600!"},           // four bytes, a surrogate pair
      {"\xE6\xB1\x89", L"\u6C49"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToWide(c.utf8, CP_UTF8), c.wide) << c.utf8;
  EXPECT_EQ(Utf8ToGbk(Text("\x61\xF0\x20\x62")), "a? b");
}

TEST(Encoding, ABadGbkLeadByteNeverTakesTheNextAsciiByte) {
  struct Case {
    Text gbk;
    std::wstring wide;
  } cases[] = {
      {"\x61\x81\x22\x7A", L"a\uFFFD\"z"},
      {"\xBA\x0A" "b", L"\uFFFD\nb"},
      {"a\xBA", L"a\uFFFD"},                 // a lead byte at the very end
      {"\xBA\xBA\xBA", L"\u6C49\uFFFD"},
      {"\x81\x40", L"\u4E02"},               // a valid pair whose trail byte is ASCII
      {"\x80" "a", L"\u20AC" "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToWide(c.gbk, kCodePageGbk), c.wide) << c.gbk;
  EXPECT_EQ(Utf16ToGbk(GbkToUtf16(Text("\x61\x81\x22\x7A"), true)), "a?\"z");
  EXPECT_EQ(GbkToUtf8(Text("\x61\x81\x22\x7A")), "a\xEF\xBF\xBD\"z");
}

TEST(Encoding, EveryGbkLeadByteKeepsTheAsciiByteItCannotPairWith) {
  for (const unsigned codePage : {kCodePageGbk, static_cast<unsigned>(CP_ACP)}) {
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x00; trail <= 0x7F; ++trail) {
        const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
        wchar_t unit = 0;
        const bool forms =
            MultiByteToWideChar(kCodePageGbk, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1) == 1;
        const std::wstring middle = forms ? std::wstring(1, unit)
                                          : std::wstring{L'\uFFFD', static_cast<wchar_t>(trail)};
        ASSERT_EQ(ToWide(kHan + Text(pair, 2) + "z", codePage), L"\u6c49" + middle + L"z")
            << codePage << " " << lead << " " << trail;
      }
    }
  }
}

TEST(Encoding, ManyEuroSignsConvertCompletely) {
  // 0x80 is one byte in 936 and three in UTF-8, so an output sized by the input would stop short.
  const Text euros(5000, '\x80');
  const Text utf8 = GbkToUtf8(euros);
  ASSERT_EQ(utf8.size(), 15000u);
  EXPECT_EQ(utf8.substr(14997), "\xE2\x82\xAC");
  EXPECT_EQ(Utf8ToGbk(utf8), euros);
}

TEST(Encoding, LeftCharacters) {
  const Text fullWidthA = "\xA3\xC1";  // Ａ
  const Text whiteStar = "\xA1\xEE", blackStar = "\xA1\xEF";
  struct Case {
    Text input;
    int n;
    Text expected;
  } cases[] = {
      {"abcdef", 3, "abc"},
      {kHan + kZi + "ab", 3, kHan + kZi + "a"},
      {"ab", 5, "ab"},
      {kHan + "x", 10, kHan + "x"},
      {"abc", 0, ""},
      {"", 3, ""},
      {fullWidthA + "b", 2, "Ab"},
      {whiteStar + blackStar + "x", 3, "**x"},
      {"a b~c", 5, "a b~c"},
      {"\x01\x01" "ab", 2, "\x01\x01" "a"},  // a control character counts as half a character
      {"ab" + Text("\xBA"), 5, "ab"},   // a lead byte without its trail byte is dropped
      {"}!", 2, "}!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeftCharacters(c.input, c.n), c.expected) << "input " << c.input << " n " << c.n;
  }
}

TEST(Encoding, Pointers) {
  Bytes empty;
  EXPECT_EQ(BytesPointer(empty), nullptr);
  Bytes some{1, 2};
  EXPECT_EQ(BytesPointer(some), some.data());
  Text text = "abc";
  EXPECT_EQ(TextPointer(text)[3], '\0');
  int value = 0;
  *VariableAddress(value) = 7;
  EXPECT_EQ(value, 7);
}

TEST(Encoding, CopyMemoryCopiesForwardByteByByte) {
  std::uint8_t buffer[6] = {1, 2, 3, 4, 5, 6};
  CopyMemory(buffer + 1, buffer, 4);  // overlapping: the first byte repeats
  EXPECT_EQ(Bytes(buffer, buffer + 6), (Bytes{1, 1, 1, 1, 1, 6}));
  std::uint8_t target[3] = {};
  CopyMemory(target, "xyz", 3);
  EXPECT_EQ(Bytes(target, target + 3), (Bytes{'x', 'y', 'z'}));
}

TEST(Encoding, WideHelpers) {
  EXPECT_EQ(ToWide(kHan + "a"), L"\u6c49a");
  EXPECT_EQ(FromWide(L"\u6c49a"), kHan + "a");
  EXPECT_EQ(ToWide(""), L"");
}

}  // namespace
}  // namespace tovik
