/*
 * Tests cookie handling. AddReceivedCookie collects Set-Cookie header values into one buffer, and
 * FinishReceivedCookies turns it into a list joined by "; ". MergeCookies then joins an old list
 * and a new one. The name, lookup, duplicate and character-splitting helpers are tested too.
 * Gather drives the first two in the order that a response's header lines would arrive.
 */
#include "services/cookies.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

// Each call starts from an empty buffer, so the cases share no state.
Text Gather(std::initializer_list<const char*> lines) {
  Text gathered;
  for (const char* line : lines) AddReceivedCookie(line, gathered);
  return FinishReceivedCookies(gathered);
}

TEST(Cookies, GatheredFromSetCookieLinesOnly) {
  EXPECT_EQ(Gather({"Set-Cookie: sid=1; path=/", "Set-Cookie: t=2"}), "sid=1; t=2");
  // Lowercase "set-cookie" is not taken, so the header match is case-sensitive; only the part
  // before the first ";" is kept.
  EXPECT_EQ(Gather({"set-cookie: a=1", "Content-Type: text/html", "Set-Cookie: b=2; HttpOnly"}),
            "b=2");
  // Deleted cookies are kept until the merge.
  EXPECT_EQ(Gather({"Set-Cookie: a=1", "Set-Cookie: b=deleted; expires=x"}), "a=1; b=deleted");
  EXPECT_EQ(Gather({}), "");
}

TEST(Cookies, ALaterCookieOfTheSameNameReplacesTheEarlierOne) {
  struct Case {
    std::initializer_list<const char*> lines;
    const char* gathered;
  };
  // A repeated name keeps the later value in the earlier entry's place ("sid=new" comes before
  // "t=2"). An entry whose name is empty or blank is dropped, and names that differ only in case
  // stay apart. A bare "flag" has the name flag, so "flag=1" replaces it.
  const Case cases[] = {
      {{"Set-Cookie: a=1", "Set-Cookie: a=1"}, "a=1"},
      {{"Set-Cookie: sid=old; path=/", "Set-Cookie: t=2", "Set-Cookie: sid=new"}, "sid=new; t=2"},
      {{"Set-Cookie: a=1", "Set-Cookie: a=deleted; expires=x"}, "a=deleted"},
      {{"Set-Cookie: =nameless", "Set-Cookie: b=2", "Set-Cookie: ; path=/", "Set-Cookie:  = x"}, "b=2"},
      {{"Set-Cookie: A=1", "Set-Cookie: a=2"}, "A=1; a=2"},  // names differ in case
      {{"Set-Cookie: flag", "Set-Cookie: flag=1"}, "flag=1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Gather(c.lines), c.gathered) << *c.lines.begin();
}

TEST(Cookies, MergeKeepsNewValuesFirstAndDropsDeleted) {
  struct Case {
    const char* oldList;
    const char* newList;
    const char* merged;
  };
  // New entries come first, in their own order, followed by the old entries whose names the new
  // list lacks: "a=1; b=2" with "b=3; c=4" gives "b=3; c=4; a=1". Entries whose value is "deleted"
  // are dropped from the result, and stray separators and spaces are trimmed.
  const Case cases[] = {
      {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1"},
      {"a=1", "a=deleted", ""},
      {"a=1;", "b=2", "b=2; a=1"},
      {"  a=1; ", "b=2;", "b=2; a=1"},
      {"", "x=1; x=1", "x=1"},
      {"a=1; b=deleted", "", "a=1"},
      {"", "", ""},
      {"lang=中文", "sid=9", "sid=9; lang=中文"},
      // Within one list a later entry of a name wins, and nameless entries go.
      {"a=1", "b=1; b=2", "b=2; a=1"},
      {"a=1; a=2", "", "a=2"},
      {"=x; a=1", "=y", "a=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.oldList) + " + " + c.newList);
    Text oldList = c.oldList;
    Text newList = c.newList;
    EXPECT_EQ(MergeCookies(oldList, newList), c.merged);
    // The merged text is also written back into the old list.
    EXPECT_EQ(oldList, c.merged);
  }
}

TEST(Cookies, MergeLeavesTheNewListTrimmed) {
  Text oldList = "a=1";
  Text newList = " b=2;";
  MergeCookies(oldList, newList);
  // The new list is rewritten in place as well, trimmed and ending in "; ".
  EXPECT_EQ(newList, "b=2; ");
}

TEST(Cookies, NamesAndLookup) {
  // Spaces around the name are trimmed, and an entry with no "=" is all name.
  EXPECT_EQ(CookieName(" sid = 1"), "sid");
  EXPECT_EQ(CookieName("flag"), "flag");
  const Array<Text> entries = {"a=1", "b=2"};
  EXPECT_TRUE(HasCookieNamed(entries, "b"));
  // Name lookup is case-sensitive.
  EXPECT_FALSE(HasCookieNamed(entries, "B"));
  // Gives the one-based position of an exact entry, or -1 when there is none.
  EXPECT_EQ(FindInTextArray(entries, "b=2"), 2);
  EXPECT_EQ(FindInTextArray(entries, "c"), -1);
}

TEST(Cookies, DuplicateItemsAndCharacters) {
  // With true, items are split at the separator; with false, each character (a double-byte one
  // whole) is an item. The kept items are joined with the separator, first occurrence first.
  EXPECT_EQ(RemoveDuplicateItems("x; y; x", "; ", true), "x; y");
  EXPECT_EQ(RemoveDuplicateItems("aabca", "", false), "abc");
  EXPECT_EQ(RemoveDuplicateItems("中中文", ",", false), "中,文");
  EXPECT_EQ(RemoveDuplicateItems("", ",", true), "");

  Array<Text> characters;
  // Fills the one-based array and returns the count; "\r\n" counts as one character.
  EXPECT_EQ(SplitCharacters("a\r\n中", characters), 3);
  EXPECT_EQ(characters[2], "\r\n");
  EXPECT_EQ(characters[3], "中");
  EXPECT_EQ(SplitCharacters("\x80z", characters), 2);  // 0x80 is a character of its own
  EXPECT_EQ(SplitCharacters("z\xB0", characters), 2);  // a lead byte at the end stands alone
}

}  // namespace
}  // namespace tovik
