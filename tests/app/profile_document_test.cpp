/*
 * Checks ProfileDocument, which reads and edits INI-style profile bytes in memory, against the
 * system's GetPrivateProfileStringA and WritePrivateProfileStringA as the reference. One case
 * table is fed both to the system, through a scratch file, and to the document. The system's
 * answer may differ per platform, and Wine is detected at run time. Further tests cover the
 * encodings written back after Set, input that cannot be parsed, the exact bytes of a new file,
 * and edits that touch only key lines and add lines in the file's own line-end style.
 */
#include "app/profile_document.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"

namespace tovik::test {
namespace {

using namespace std::string_literals;

// The export is looked up in ntdll; finding it selects each case's wine answer instead of the
// windows one.
bool UnderWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// The UTF-16LE bytes of the text, after the byte-order mark.
Text Utf16Le(const std::wstring& text) {
  // After the byte-order mark, each 16-bit unit goes low byte first: L'[' (0x005B) becomes
  // "\x5B\x00". A lone surrogate such as 0xD800 passes through unchanged, which one unparseable
  // case relies on.
  Text bytes = "\xFF\xFE";
  for (wchar_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The narrow form of the title, which Value returns and Set takes even when the file itself is
// UTF-8 or UTF-16.
constexpr char kTitleGbk[] = "标题";
constexpr char kTitleUtf8[] = "\xE6\xA0\x87\xE9\xA2\x98";  // the same two characters

// What the system's own profile functions read from the same bytes: the reference.
Text ProfileValue(const Text& path, const Text& section, const Text& key) {
  // The result is cut to the length the call returns, and "<missing>" is the default the system
  // gives for an absent value, so both readers are compared against one marker.
  Text value(1024, '\0');
  value.resize(GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", value.data(),
                                        1024, path.c_str()));
  return value;
}

TEST(ProfileDocumentTest, LookupsFollowTheProfileRules) {
  // `wine` and `windows`: what the system's functions give there when it is not `expected`.
  // Real Windows' answers for the UTF-8 mark and UTF-16 big-endian are those measured and
  // published for Windows 10 (neither mark is known to it); Wine reads both files as marked.
  // This reader takes a UTF-8 file with its mark as written, as Wine does.
  const struct {
    const char* what;
    Text file;
    Text section;
    Text expected;  // "<missing>" when there is no value
    // A null wine or windows field means that platform's reader agrees with expected.
    const char* wine = nullptr;
    const char* windows = nullptr;
  } cases[] = {
      {"plain", "[a]\r\nzhi=1\r\n", "a", "1"},
      {"names ignore case", "[Ysz1]\r\nZHI=2\r\n", "ysz1", "2"},
      {"blanks around names and values", "  [a]  \r\n  zhi  =  v w  \r\n", "a", "v w"},
      {"one pair of quotes goes", "[a]\r\nzhi=\" x \"\r\n", "a", " x "},
      {"single quotes too", "[a]\r\nzhi='y'\r\n", "a", "y"},
      {"unmatched quotes stay", "[a]\r\nzhi=\"y'\r\n", "a", "\"y'"},
      {"a lone quote stays", "[a]\r\nzhi=\"\r\n", "a", "\""},
      {"the first section counts", "[a]\r\nx=0\r\n[a]\r\nzhi=2\r\n", "a", "<missing>"},
      {"the first key counts", "[a]\r\nzhi=1\r\nzhi=2\r\n", "a", "1"},
      {"keys before any section belong to none", "zhi=0\r\n[a]\r\n", "a", "<missing>"},
      {"bare newlines", "[a]\nzhi=GBK 中文\n", "a", "GBK 中文"},
      {"no newline at the end", "[a]\r\nzhi=end", "a", "end"},
      {"a key line without \"=\" has no value", "[a]\r\nzhi\r\nzhi=2\r\n", "a", "<missing>"},
      {"a header without its bracket is no header", "[b\r\n[a]\r\nzhi=3\r\n", "a", "3"},
      {"a value holding brackets", "[a]\r\nzhi=[x]=y\r\n", "a", "[x]=y"},
      {"another section ends the search", "[a]\r\n[b]\r\nzhi=1\r\n", "a", "<missing>"},
      {"carriage returns alone end lines", "[a]\rzhi=1\r[b]\rzhi=2\r", "b", "2"},
      {"a carriage return alone ends a value", "[a]\rzhi=x\ry=z", "a", "x"},
      {"UTF-8 with its mark is read as UTF-8", "\xEF\xBB\xBF[a]\r\nzhi="s + kTitleUtf8 + "\r\n",
       "a", kTitleGbk, nullptr, "<missing>"},
      {"UTF-8 with its mark, a later section", "\xEF\xBB\xBF; note\r\n[a]\r\nzhi=x\r\n", "a", "x"},
      {"UTF-16LE with its mark", Utf16Le(L"[a]\r\nzhi=\u6807\u9898\r\n"), "a", kTitleGbk},
      {"UTF-16LE, a later section", Utf16Le(L"[a]\r\nzhi=1\r\n[b]\r\nzhi=2"), "b", "2"},
      {"blanks inside the brackets", "[ a ]\r\nzhi=1\r\n", "a", "1"},
      {"tabs inside the brackets", "[\ta\t]\r\nzhi=1\r\n", "a", "1"},
      {"a NUL ends the value", "[a]\r\nzhi=ab\0cd\r\n"s, "a", "ab"},
      {"lines after a NUL still count", "[a]\r\nzhi=\0\r\n[b]\r\nzhi=2\r\n"s, "b", "2"},
      {"UTF-16 big-endian is not read", "\xFE\xFF\0[\0a\0]\0\r\0\n\0z\0h\0i\0=\0001"s, "a",
       "<missing>", "1"},
  };
  const bool wine = UnderWine();
  ScratchFolder folder;
  const Text path = folder.path() + "t.ini";
  for (const auto& c : cases) {
    WriteWholeFile(path, c.file);
    // Picks this platform's known answer when there is one; otherwise the system must give the
    // same result as this reader.
    const char* system = wine ? c.wine : c.windows;
    EXPECT_EQ(ProfileValue(path, c.section, "zhi"), system ? Text(system) : c.expected)
        << c.what << (wine ? " (Wine)" : " (Windows)");
    // The document parses the same bytes that were written to disk, not the file itself.
    const auto value = ProfileDocument(c.file).Value(c.section, "zhi");
    EXPECT_EQ(value.value_or("<missing>"), c.expected) << c.what;
  }
}

TEST(ProfileDocumentTest, AFileInUnicodeIsWrittenBackInItsOwnEncoding) {
  const struct {
    const char* what;
    Text before;
    Text after;
  } cases[] = {
      {"UTF-16LE", Utf16Le(L"; \u6ce8\r\n[a]\r\nzhi=1\r\n"),
       Utf16Le(L"; \u6ce8\r\n[a]\r\nzhi=2\r\n[b]\r\nzhi=\u6807\u9898\r\n")},
      {"UTF-8", "\xEF\xBB\xBF[a]\r\nzhi=1\r\n",
       "\xEF\xBB\xBF[a]\r\nzhi=2\r\n[b]\r\nzhi="s + kTitleUtf8 + "\r\n"},
  };
  ScratchFolder folder;
  const Text path = folder.path() + "t.ini";
  for (const auto& c : cases) {
    ProfileDocument document(c.before);
    ASSERT_TRUE(document.Parsed()) << c.what;
    // A key that exists is replaced in place. A new section is added at the end, in the file's own
    // encoding: the narrow title becomes U+6807 U+9898 in UTF-16LE and its UTF-8 bytes in the
    // other case.
    document.Set("a", "zhi", "2");
    document.Set("b", "zhi", kTitleGbk);
    EXPECT_EQ(document.Bytes(), c.after) << c.what;
    EXPECT_EQ(ProfileDocument(document.Bytes()).Value("b", "zhi").value_or("<missing>"), kTitleGbk)
        << c.what;
  }
  // The system's own reader takes the UTF-16 file as a Unicode profile.
  ProfileDocument document(Utf16Le(L"[a]\r\nzhi=1\r\n"));
  document.Set("b", "zhi", kTitleGbk);
  WriteWholeFile(path, document.Bytes());
  EXPECT_EQ(ProfileValue(path, "b", "zhi"), kTitleGbk);
  EXPECT_EQ(ProfileValue(path, "a", "zhi"), "1");
}

TEST(ProfileDocumentTest, ATextThatCannotBeTakenApartHasNoValuesAndKeepsItsBytes) {
  const struct {
    const char* what;
    Text bytes;
  } cases[] = {
      {"UTF-16 big-endian", "\xFE\xFF\0[\0a\0]\0\r\0\n\0z\0h\0i\0=\0001"s},
      {"UTF-16LE of odd length", Utf16Le(L"[a]\r\nzhi=1") + "x"},
      {"UTF-16LE with half a pair", Utf16Le(L"[a]\r\nzhi=\xD800")},
      {"broken UTF-8 after its mark", "\xEF\xBB\xBF[a]\r\nzhi=\xE6\xA0\r\n"},
  };
  for (const auto& c : cases) {
    ProfileDocument document(c.bytes);
    EXPECT_FALSE(document.Parsed()) << c.what;
    EXPECT_FALSE(document.Value("a", "zhi").has_value()) << c.what;
    document.Set("a", "zhi", "2");
    // On an unparsed document, Set is ignored and Bytes returns the input untouched.
    EXPECT_EQ(document.Bytes(), c.bytes) << c.what;
  }
  EXPECT_TRUE(ProfileDocument("[a]\r\nzhi=\x81\0\r\n"s).Parsed());  // GBK is taken as it stands
}

TEST(ProfileDocumentTest, ANewFileLooksAsTheProfileFunctionsWriteIt) {
  ScratchFolder folder;
  const Text path = folder.path() + "t.ini";
  const struct {
    const char* section;
    const char* value;
  } writes[] = {{"yszsjxs", "00"}, {"yszsjfz", "00"}, {"yszsjm", "60"},
                {"cktmd", "200"},  {"yszsjfz", "05"}, {"btwb1", "标题"}};
  ProfileDocument document;
  for (const auto& w : writes) {
    WritePrivateProfileStringA(w.section, "zhi", w.value, path.c_str());
    document.Set(w.section, "zhi", w.value);
  }
  EXPECT_EQ(document.Bytes(), ToText(ReadWholeFile(path)));
}

TEST(ProfileDocumentTest, AnEditChangesOnlyTheKeyLineOrAddsLines) {
  // A comment line ending in a bare LF, a key padded with blanks, a blank line, and a final
  // section with no line end.
  const Text before = "; a comment\n[a]\r\nother = 1\r\nzhi = old \r\n\r\n[b]\r\nx=1";
  ProfileDocument document(before);
  EXPECT_EQ(document.Bytes(), before);
  // "A" finds [a] without regard to case. The key line is rewritten as zhi=new, losing its
  // padding, and more=3 goes after [a]'s last key, before the blank line. [b]'s unended last line
  // gets an end before zhi=2, and [c] is appended at the end.
  document.Set("A", "zhi", "new");
  document.Set("b", "zhi", "2");
  document.Set("a", "more", "3");
  document.Set("c", "zhi", "4");
  EXPECT_EQ(document.Bytes(),
            "; a comment\n[a]\r\nother = 1\r\nzhi=new\r\nmore=3\r\n\r\n[b]\r\nx=1\r\nzhi=2\r\n"
            "[c]\r\nzhi=4\r\n");
}

// Added lines follow the file's line ends: CR-only stays CR and LF-only stays LF. An empty file
// gets CRLF, and an unended last line gets an end first.
TEST(ProfileDocumentTest, LinesAddedToAFileTakeItsLineEnds) {
  const struct {
    Text before;
    Text after;
  } cases[] = {
      {"[a]\rzhi=1\r", "[a]\rzhi=5\rk=2\r[b]\rzhi=3\r"},
      {"[a]\nzhi=1", "[a]\nzhi=5\nk=2\n[b]\nzhi=3\n"},
      {"", "[a]\r\nzhi=5\r\nk=2\r\n[b]\r\nzhi=3\r\n"},
  };
  for (const auto& c : cases) {
    ProfileDocument document(c.before);
    document.Set("a", "zhi", "5");
    document.Set("a", "k", "2");
    document.Set("b", "zhi", "3");
    EXPECT_EQ(document.Bytes(), c.after) << c.before;
  }
}

TEST(ProfileDocumentTest, ADoubleByteCharacterEndingInABracketByteIsNoHeaderEnd) {
  // 0x5D (']') is the second byte of some GBK characters, such as 0x815D.
  const Text name = "x\x81\x5d";
  const Text file = "[" + name + "]\r\nzhi=1\r\n";
  ProfileDocument document(file);
  EXPECT_EQ(document.Value(name, "zhi").value_or("<missing>"), "1");
  EXPECT_FALSE(document.Value("x\x81", "zhi").has_value());
}

}  // namespace
}  // namespace tovik::test
