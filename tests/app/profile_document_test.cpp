#include "app/profile_document.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace tovik::test {
namespace {

// What the system's own profile functions read from the same bytes: the reference.
Text ProfileValue(const Text& path, const Text& section, const Text& key) {
  Text value(1024, '\0');
  value.resize(GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", value.data(),
                                        1024, path.c_str()));
  return value;
}

TEST(ProfileDocumentTest, LookupsFollowTheProfileRules) {
  const struct {
    const char* what;
    Text file;
    Text section;
    Text expected;  // "<missing>" when there is no value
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
  };
  ScratchFolder folder;
  const Text path = folder.path() + "t.ini";
  for (const auto& c : cases) {
    WriteWholeFile(path, c.file);
    EXPECT_EQ(ProfileValue(path, c.section, "zhi"), c.expected) << c.what << " (system)";
    const auto value = ProfileDocument(c.file).Value(c.section, "zhi");
    EXPECT_EQ(value.value_or("<missing>"), c.expected) << c.what;
  }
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
  const Text before = "; a comment\n[a]\r\nother = 1\r\nzhi = old \r\n\r\n[b]\r\nx=1";
  ProfileDocument document(before);
  EXPECT_EQ(document.Bytes(), before);
  document.Set("A", "zhi", "new");
  document.Set("b", "zhi", "2");
  document.Set("a", "more", "3");
  document.Set("c", "zhi", "4");
  EXPECT_EQ(document.Bytes(),
            "; a comment\n[a]\r\nother = 1\r\nzhi=new\r\nmore=3\r\n\r\n[b]\r\nx=1\r\nzhi=2\r\n"
            "[c]\r\nzhi=4\r\n");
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
