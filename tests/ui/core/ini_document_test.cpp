/*
 * Tests IniDocument, an in-memory INI store: parsing from bytes, rendering back through Text(),
 * writes, typed reads, deletes, listing, and loading and saving files. Parsing splits lines on CR
 * LF only. It trims spaces, including the multibyte full-width ones, around keys and lines, but
 * keeps a value's leading spaces. Rendering writes each pair as key=value followed by CR LF. The
 * file tests build per-process paths in a temporary folder and delete them in TearDown.
 */
#include "ui/core/ini_document.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

namespace tovik {
namespace {

// Converts between Text and the byte form that Parse takes and Text() returns, so cases can be
// written as plain strings.
Bytes B(const Text& text) { return ToBytes(text); }

Text Render(const IniDocument& document) { return ToText(document.Text()); }

// In the first case the key loses its surrounding spaces and the line its trailing one, while the
// value keeps its leading space. In the second, "[ab]x" loses only its last character, which
// leaves the section name "ab]".
TEST(IniDocument, ParseTrimsKeysAndLinesButNotValueStarts) {
  struct Case {
    Text input;
    Text rendered;  // the whole document afterwards
  } cases[] = {
      {"[a]\r\nk = v \r\n", "[a]\r\nk= v\r\n"},
      {"[ab]x\r\nk=1\r\n", "[ab]]\r\nk=1\r\n"},      // only the last character is dropped
      {"[a\r\nk=1\r\n[b]\r\nj=2\r\n", "[b]\r\nj=2\r\n"},  // "[a" names the empty section
      {"[s]\r\na=b=c\r\n=x\r\nnoequals\r\n", "[s]\r\na=b=c\r\n"},
      {"[a]\r\nk=1\r\n[a]\r\nk=2\r\n", "[a]\r\nk=2\r\n"},
      {"[a]\nk=1\n", ""},                              // LF alone: one line, a header only
      {"k=1\r\n[a]\r\n", ""},  // pairs before any header are dropped; a bare header makes nothing
      {"\xA1\xA1[\xBA\xBA]\xA1\xA1\r\n \xD7\xD6 =\xA1\xA1v\r\n",
       "[\xBA\xBA]\r\n\xD7\xD6=\xA1\xA1v\r\n"},        // full-width spaces trimmed like spaces
      {"[a]\r\nk\t=1\r\n", "[a]\r\nk\t=1\r\n"},        // tabs are not spaces
  };
  for (const Case& c : cases) {
    IniDocument document;
    // Parse returns 1 for any non-empty input, even when nothing usable remains afterwards.
    EXPECT_EQ(document.Parse(B(c.input)), 1) << c.input;
    EXPECT_EQ(Render(document), c.rendered) << c.input;
  }
}

TEST(IniDocument, ParseOfNothingKeepsTheDocument) {
  IniDocument document;
  document.Write("a", "k", "v");
  // An empty buffer returns 0 and keeps existing entries, while non-empty input replaces the
  // document even when it yields no section.
  EXPECT_EQ(document.Parse({}), 0);
  EXPECT_EQ(document.ReadText("a", "k"), "v");
  EXPECT_EQ(document.Parse(B("noequals")), 1);
  EXPECT_EQ(document.HasSections(), 0);
}

TEST(IniDocument, TrailByteThatLooksLikeASpaceIsNotTrimmed) {
  // A1 A1 preceded by a lead byte: the pair (B0 A1) is a character, A1 then starts a new one.
  IniDocument document;
  // The B0 starts a two-byte character with the first A1, so only the trailing A1 A1 pair is taken
  // as a space and trimmed.
  document.Parse(B("[s]\r\nk=\xB0\xA1\xA1\xA1\r\n"));
  EXPECT_EQ(document.ReadText("s", "k"), "\xB0\xA1");
  // Here the last two bytes form a single character, so nothing is trimmed from the value.
  document.Parse(B("[s]\r\nk=x\xB0\xA1\r\n"));
  EXPECT_EQ(document.ReadText("s", "k"), "x\xB0\xA1");
}

TEST(IniDocument, LineBreaksInValuesAreStoredEscaped) {
  IniDocument document;
  ASSERT_EQ(document.Write("s", "k", "x\r\ny"), 1);
  EXPECT_EQ(document.ReadText("s", "k"), "x\r\ny");
  // Write escapes CR LF as shown, so the stored pair stays on one line. ReadText undoes the
  // escape, but FindKeyByValue matches only the escaped, stored form.
  EXPECT_EQ(Render(document), "[s]\r\nk=x{\\r\\n}y\r\n");
  EXPECT_EQ(document.FindKeyByValue("s", "x{\\r\\n}y"), "k");
  EXPECT_EQ(document.FindKeyByValue("s", "x\r\ny"), "");
  IniDocument reparsed;
  // Re-parsing the rendered text restores the original value, so the escape survives a save and
  // reload.
  reparsed.Parse(document.Text());
  EXPECT_EQ(reparsed.ReadText("s", "k"), "x\r\ny");
}

TEST(IniDocument, WriteRefusesEmptyNamesAndOverwrites) {
  IniDocument document;
  // An empty section or key name makes Write return 0 and create nothing.
  EXPECT_EQ(document.Write("", "k", "v"), 0);
  EXPECT_EQ(document.Write("s", "", "v"), 0);
  EXPECT_EQ(document.HasSections(), 0);
  document.Write("s", "a", "1");
  document.Write("s", "b", "2");
  document.Write("s", "a", "3");
  // Overwriting a key keeps its first position, so a stays before b.
  EXPECT_EQ(Render(document), "[s]\r\na=3\r\nb=2\r\n");
}

TEST(IniDocument, TypedReads) {
  IniDocument document;
  document.Parse(B("[s]\r\nn=12.9\r\nm=-2.5\r\nw=abc\r\nf=\xA3\xAD\xA3\xB1\xA3\xB2\r\n"
                   "e= 1e2x\r\nt=true\r\none=1\r\nzh=真\r\n"));
  struct {
    const char* key;
    int number;
  } numbers[] = {{"n", 12}, {"m", -2}, {"w", 0}, {"f", -12}, {"e", 100}};
  // ReadNumber takes the leading number and drops the fraction toward zero: 12.9 gives 12 and -2.5
  // gives -2. Text gives 0, the multibyte value under f reads as -12, and " 1e2x" reads as 100.
  for (const auto& c : numbers) EXPECT_EQ(document.ReadNumber("s", c.key), c.number) << c.key;
  // A missing key or an empty section name returns the given default.
  EXPECT_EQ(document.ReadNumber("s", "missing", 7), 7);
  EXPECT_EQ(document.ReadNumber("", "n", 5), 5);
  // ReadBool gives 0 for "true" but 1 for "1" and for the non-ASCII text under zh.
  EXPECT_EQ(document.ReadBool("s", "t"), 0);
  EXPECT_EQ(document.ReadBool("s", "one"), 1);
  EXPECT_EQ(document.ReadBool("s", "zh"), 1);
  EXPECT_EQ(document.ReadBool("s", "missing", 1), 1);
  EXPECT_EQ(document.ReadText("s", "missing", "d"), "d");
}

TEST(IniDocument, LastKeyNumberFollowsTheKeyEvenWhenTheReadFails) {
  IniDocument document;
  // LastKeyNumber is the number read from the key name itself, and it is set even though the
  // section does not exist; "15x" gives 15.
  document.ReadNumber("nowhere", "7");
  EXPECT_EQ(document.LastKeyNumber(), 7);
  document.ReadBool("nowhere", "15x");
  EXPECT_EQ(document.LastKeyNumber(), 15);
  document.ReadText("nowhere", "3");  // ReadText leaves it alone
  EXPECT_EQ(document.LastKeyNumber(), 15);
  // ReadFileOfValue sets it too, here to 0 for a key name with no leading number.
  document.ReadFileOfValue("nowhere", "name");
  EXPECT_EQ(document.LastKeyNumber(), 0);
}

TEST(IniDocument, DeleteAndLists) {
  IniDocument document;
  document.Parse(B("[a]\r\nk1=x\r\n2=y\r\n[b]\r\nz=1\r\n"));
  Array<Text> keys;
  // Lists are 1-based: keys[1] and keys[2] are filled, and KeyNumbers gives 0 for "k1" and 2 for
  // "2".
  EXPECT_EQ(document.KeyNames("a", keys), 2);
  EXPECT_EQ(keys[2], "2");
  Array<int> numbers;
  EXPECT_EQ(document.KeyNumbers("a", numbers), 2);
  EXPECT_EQ(numbers[1], 0);
  EXPECT_EQ(numbers[2], 2);
  EXPECT_EQ(document.KeyNames("", keys), 0);
  EXPECT_EQ(keys.Count(), 2);  // left unchanged
  Array<IniPair> pairs;
  EXPECT_EQ(document.SectionEntries("a", pairs), 2);
  EXPECT_EQ(pairs[1], (IniPair{"k1", "x"}));
  // Without an output list SectionEntries only counts: with no argument it counts sections, with a
  // name it counts that section's pairs, and an unknown name gives 0.
  EXPECT_EQ(document.SectionEntries(), 2);
  EXPECT_EQ(document.SectionEntries("b"), 1);
  EXPECT_EQ(document.SectionEntries("c"), 0);

  EXPECT_EQ(document.Delete("a", "k1"), 1);
  // Deleting an absent key still returns 1; only an empty section name returns 0.
  EXPECT_EQ(document.Delete("a", "absent"), 1);
  EXPECT_EQ(document.Delete(""), 0);
  // Deleting with no key removes the whole section.
  EXPECT_EQ(document.Delete("b"), 1);
  Array<Text> names;
  EXPECT_EQ(document.SectionNames(names), 1);
  EXPECT_EQ(names[1], "a");
  document.Delete("a", "2");
  EXPECT_EQ(Render(document), "[a]\r\n");  // an emptied section keeps its header
}

class IniFiles : public testing::Test {
 protected:
  // Uses TOVIK_TEST_TMP when it is set, otherwise the system temp folder, and adds the process id
  // so separate runs do not share files. Every path is recorded for TearDown.
  Text Path(const char* name) {
    Text dir = test::EnvironmentValue("TOVIK_TEST_TMP");
    if (dir.empty()) {
      char buffer[MAX_PATH];
      GetTempPathA(MAX_PATH, buffer);
      dir = buffer;
    }
    const Text path = dir + "\\ini_" + std::to_string(GetCurrentProcessId()) + "_" + name;
    made_.push_back(path);
    return path;
  }
  void TearDown() override {
    // Paths that were never written just make DeleteFileA fail, so unused names need no special
    // case.
    for (const Text& path : made_) DeleteFileA(path.c_str());
  }
  std::vector<Text> made_;
};

TEST_F(IniFiles, LoadRememberedIsWrittenBackOnDestruction) {
  const Text path = Path("remembered.ini");
  {
    IniDocument seed;
    seed.Write("s", "k", "1");
    ASSERT_EQ(seed.Save(path), 1);
  }
  {
    IniDocument document;
    // Load with true remembers the path, so the document writes itself back when it is destroyed
    // at the end of this block.
    ASSERT_EQ(document.Load(path, true), 1);
    document.Write("s", "k", "2");
  }
  IniDocument check;
  ASSERT_EQ(check.Load(path), 1);
  EXPECT_EQ(check.ReadText("s", "k"), "2");
  check.Write("s", "k", "3");
  EXPECT_EQ(check.Save(), 0);  // not remembered: nothing written
}

TEST_F(IniFiles, MissingFilesAndFileValues) {
  IniDocument document;
  document.Write("s", "k", "v");
  // A failed Load returns 0 and keeps the current content.
  EXPECT_EQ(document.Load(Path("absent.ini")), 0);
  EXPECT_EQ(document.ReadText("s", "k"), "v");

  const Text data = Path("data.bin");
  // WriteBytesToFile writes the bytes and stores the file path as the value, which ReadFileOfValue
  // follows back to the bytes. A value that names no readable file gives the default.
  EXPECT_EQ(document.WriteBytesToFile("s", "file", Bytes{1, 2, 3}, data), 1);
  EXPECT_EQ(document.ReadText("s", "file"), data);
  EXPECT_EQ(document.ReadFileOfValue("s", "file"), (Bytes{1, 2, 3}));
  EXPECT_EQ(document.ReadFileOfValue("s", "k", Bytes{9}), Bytes{9});
  EXPECT_EQ(document.WriteBytesToFile("", "file", Bytes{1}, data), 0);
  const Text unwritable = data + "\\no\\such\\folder\\x.bin";
  // When the file cannot be written, nothing is stored under the key.
  EXPECT_EQ(document.WriteBytesToFile("s", "bad", Bytes{1}, unwritable), 0);
  EXPECT_EQ(document.ReadText("s", "bad", "none"), "none");
}

}  // namespace
}  // namespace tovik
