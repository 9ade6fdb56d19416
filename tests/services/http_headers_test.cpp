/*
 * Checks the pure header-text helpers. NormalizeHeaderNames rewrites a whole block, HeaderName and
 * HeaderValue split one line, and HeaderValueOf looks up a name in a block. Base64Encode produces
 * the text the clients use for Basic proxy credentials.
 */
#include "services/http_headers.h"

#include <gtest/gtest.h>

#include "services/base64.h"

namespace tovik {
namespace {

TEST(HttpHeaders, NormalizeCapitalisesEachWordOfTheName) {
  struct Case {
    const char* block;
    const char* normalized;
  };
  // Only the first letter of each hyphen-separated word is raised; the rest of the name, the
  // spacing and the value stay as given. Lines without a colon are dropped, and a trailing line
  // end is removed.
  const Case cases[] = {
      {"accept: */*\r\nx-a-b:1", "Accept: */*\r\nX-A-B:1"},
      {"accept-language: zh-cn\r\nno colon here\r\nX-REQUESTED-WITH: x",
       "Accept-Language: zh-cn\r\nX-REQUESTED-WITH: x"},
      {"x-requested-with: a-b", "X-Requested-With: a-b"},
      {"a-: v", "A-: v"},
      {"host :  example ", "Host :  example "},
      {"", ""},
      {"nothing", ""},
      {"cookie: a=1\r\n", "Cookie: a=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(NormalizeHeaderNames(c.block), c.normalized);
  }
}

TEST(HttpHeaders, NameAndValueOfALine) {
  EXPECT_EQ(HeaderName("  Host :  example  "), "Host");
  // Both the name and the value are trimmed of surrounding spaces.
  EXPECT_EQ(HeaderValue("  Host :  example  "), "example");
  EXPECT_EQ(HeaderValue("Referer: http://a/b"), "http://a/b");
  EXPECT_EQ(HeaderName("no colon"), "");
  EXPECT_EQ(HeaderValue("no colon"), "");
  EXPECT_EQ(CapitalizeFirst("abc"), "Abc");
  EXPECT_EQ(CapitalizeFirst("1bc"), "1bc");
  EXPECT_EQ(CapitalizeFirst(""), "");
}

TEST(HttpHeaders, ValueOfTheFirstLineStartingWithTheName) {
  const Text block = "Content-Type: text/html\r\nConnection: keep-alive\r\nConnection: close";
  EXPECT_EQ(HeaderValueOf(block, "Connection"), "keep-alive");
  EXPECT_EQ(HeaderValueOf(block, "Content-Type"), "text/html");
  EXPECT_EQ(HeaderValueOf(block, "connection"), "");  // exact bytes
  EXPECT_EQ(HeaderValueOf(block, "Host"), "");
  // A match needs the name, a colon, a space and a nonempty value. When several lines match, the
  // first one wins.
  EXPECT_EQ(HeaderValueOf("Connection:", "Connection"), "");
  EXPECT_EQ(HeaderValueOf("Connection:close", "Connection"), "");
  EXPECT_EQ(HeaderValueOf("Connection: ", "Connection"), "");
}

TEST(Base64, EncodesLikeRfc4648) {
  struct Case {
    Text data;
    const char* encoded;
  };
  // Inputs of three, two and one bytes show the padding, and the last case includes a zero byte.
  const Case cases[] = {
      {"abc", "YWJj"}, {"ab", "YWI="},         {"a", "YQ=="},
      {"", ""},        {"user:pass", "dXNlcjpwYXNz"}, {Text("\xFF\xFE\x00", 3), "//4A"},
  };
  for (const Case& c : cases) EXPECT_EQ(Base64Encode(ToBytes(c.data)), c.encoded) << c.encoded;
}

}  // namespace
}  // namespace tovik
