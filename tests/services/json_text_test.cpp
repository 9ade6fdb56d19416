#include "services/json_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace tovik {
namespace {

TEST(JsonScriptLiteral, RefusesWhatTheGrammarRefuses) {
  const char* const refused[] = {
      "", " ", "[1,,2]", "[1,]", "[,1]", "[012]", "[01]", "[-012]", "[1.]", "[2.e3]", "[.5]",
      "[+1]", "[-]", "[1e]", "[1e+]", "[1E-]", "[0x10]", "[Infinity]", "[NaN]", "[-Infinity]",
      "{1:1}", "{a:1}", "{'a':1}", "{\"a\":1,}", "{\"a\" 1}", "{\"a\":}", "{,}", "[1 2]",
      "[true false]", "[tru]", "[True]", "[nul]", "['a']", "[\"abc]", "[1]]", "[[1]", "[1}",
      "[\"a\tb\"]", "[\"a\nb\"]", "[\"\x01\"]", "[\"\\x41\"]", "[\"\\u12\"]", "[\"\\u12g4\"]",
      "[\"\\'\"]", "[\"\\a\"]", "[\"\\\"]", "1 2", "{\"a\\u0000b\":1}", "{\"\\u0000\":1}",
      "[1]\x01", "\x0c[1]", "[1,\xA1\xA1 2]", "/*c*/[1]", "[1]//",
  };
  for (const char* text : refused) EXPECT_FALSE(JsonScriptLiteral(text).has_value()) << text;
}

TEST(JsonScriptLiteral, BuildsTheSameValueAsAScriptLiteral) {
  struct Case {
    const char* json;
    const char* literal;
  };
  const Case cases[] = {
      {"[0e1]", "[0]"},
      {" [ 1 , -2 ,\t3\r\n] ", "[1,-2,3]"},
      {"[-0]", "[-0]"},
      {"[1.5]", "[get__num(3,-1)]"},
      {"[1E2, 1e+2, 100e-2]", "[100,100,1]"},
      {"[9007199254740993]", "[get__num(1,53)]"},
      {"[9223372036854775808]", "[get__num(1,63)]"},
      {"[-9223372036854775808]", "[get__num(-1,63)]"},
      {"[5e-324]", "[get__num(1,-1074)]"},
      {"[1e2147483650, -1e99999999999999999999]", "[Infinity,-Infinity]"},
      {"[1e-2147483650, -0.0001e-99999999999]", "[0,-0]"},
      {"{\"t\":2e9999999999}", "{'t':Infinity}"},
      {"{\"\":true,\"a\":[false,null]}", "{'':true,'a':[false,null]}"},
      {"\"it's \\\"q\\\" \\\\ \\/ \\b\\f\\n\\r\\t\"", "'it\\u0027s \"q\" \\u005c / \\u0008\\u000c\\u000a\\u000d\\u0009'"},
      {"[\"\\u0000\\u4E2D\\ud83d\\ude00\"]", "['\\u0000\\u4e2d\\ud83d\\ude00']"},
      {"[\"中\"]", "['\\u4e2d']"},
      {"{\"a\\u0001b\":1}", "{'a\\u0001b':1}"},
      {"\"</script>\"", "'</script>'"},
  };
  for (const Case& c : cases) {
    const auto literal = JsonScriptLiteral(c.json);
    ASSERT_TRUE(literal.has_value()) << c.json;
    EXPECT_EQ(*literal, c.literal) << c.json;
  }
}

TEST(JsonScriptLiteral, NestingIsBounded) {
  const auto nested = [](int depth, const char* open, const char* close) {
    Text text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  JsonLimits limits;
  limits.maxDepth = 4;
  EXPECT_TRUE(JsonScriptLiteral(nested(4, "[", "]"), limits).has_value());
  EXPECT_FALSE(JsonScriptLiteral(nested(5, "[", "]"), limits).has_value());
  EXPECT_FALSE(JsonScriptLiteral(nested(5, "{\"a\":", "}"), limits).has_value());
  EXPECT_TRUE(JsonScriptLiteral(nested(512, "[", "]")).has_value());
  EXPECT_FALSE(JsonScriptLiteral(nested(513, "[", "]")).has_value());
  // Far deeper than any stack would take if the reader recursed without a bound.
  EXPECT_FALSE(JsonScriptLiteral(Text(1000000, '[')).has_value());
}

TEST(ShortestNumberText, ShortestRoundTripInTheScriptLayout) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {2.5, "2.5"},
      {-1.0, "-1"},
      {0.1, "0.1"},
      {0.30000000000000004, "0.30000000000000004"},
      {9007199254740993.0, "9007199254740992"},
      {9223372036854775808.0, "9223372036854776000"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {0.000001, "0.000001"},
      {1234.5678, "1234.5678"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {DBL_MIN, "2.2250738585072014e-308"},
      {4.9406564584124654e-324, "5e-324"},
      {-2.5e-300, "-2.5e-300"},
      {HUGE_VAL, "Infinity"},
      {-HUGE_VAL, "-Infinity"},
      {std::nan(""), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortestNumberText(c.value), c.text) << c.text;
}

TEST(ExpandNumberCodes, ReplacesWellFormedCodesOnly) {
  struct Case {
    Text in;
    Text out;
  };
  const Case cases[] = {
      {"[\x01" "0,3,-1\x02]", "[1.5]"},
      {"\x01-0,1,63\x02", "-9223372036854776000"},
      {"\x01" "90071992,54740991,0\x02", "9007199254740991"},
      {"\x01" "1,-1,0\x02", "99999999"},  // the low part may come out negative
      {"\x01" "0,1,-1074\x02", "5e-324"},
      {"\x01" "0,0,0\x02", "0"},
      {"{\"a\":\x01" "0,5,0\x02,\"b\":\x01" "0,7,-1\x02}", "{\"a\":5,\"b\":3.5}"},
      {"\x01" "1,2\x02", "\x01" "1,2\x02"},
      {"\x01x\x02 \x01" "0,1,0", "\x01x\x02 \x01" "0,1,0"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandNumberCodes(c.in), c.out);
}

}  // namespace
}  // namespace tovik
