/*
 * Tests JsonObject, a JSON document held in a script engine and addressed by path texts such as
 * 'msg.list' or "msg['app_bb']". The tests cover parsing, typed reads, storing texts, numbers and
 * JSON values, arrays, member lists and sharing between copies. Some tests reach into the engine
 * through EngineEval to check what parsing left behind. They pin down rules a caller relies on:
 * only valid non-null JSON parses, a failed parse leaves a null document until Clear, relative
 * paths resolve under the root 'da', and stored and parsed texts treat backslashes differently.
 */
#include "services/json_object.h"

#include <gtest/gtest.h>

#include "services/automation.h"

namespace tovik {
namespace {

// Evaluates in the object's own engine, to look at what the document code left behind.
Text EngineEval(const JsonObject& json, const Text& expression) {
  // Calls the script object's Eval method through automation with the expression and converts the
  // result to text.
  return CallMethod(json.ScriptObject().get(), L"Eval", {Variant(expression)}).ToText();
}

// Sample reply with a string, a URL, a fraction, an array, a nested object, a boolean, a null and
// a non-ASCII string under msg.
const char kReply[] =
    R"({"code":1,"msg":{"app_bb":"2.4","app_nurl":"http://example.com/t.exe","num":2.5,)"
    R"("list":[1,2,3],"obj":{"k":"v"},"flag":true,"nothing":null,"name":"中文"}})";

TEST(JsonObject, ReadsMembersOfAParsedReply) {
  JsonObject json;
  ASSERT_TRUE(json.Parse(kReply));
  EXPECT_EQ(json.GetText("msg['app_bb']"), "2.4");
  EXPECT_EQ(json.GetText("msg['app_nurl']"), "http://example.com/t.exe");
  EXPECT_EQ(json.GetText("msg['num']"), "2.5");
  EXPECT_EQ(json.GetText("msg.name"), "中文");
  EXPECT_EQ(json.GetText("msg['missing']"), "");
  EXPECT_EQ(json.GetText("nomsg['app_bb']"), "");
  // A non-scalar read as text gives the engine's string form: '[object Object]' for objects,
  // comma-joined items for arrays; the second argument asks for JSON instead.
  EXPECT_EQ(json.GetText("msg.obj"), "[object Object]");
  EXPECT_EQ(json.GetText("msg.list"), "1,2,3");
  EXPECT_EQ(json.GetText("msg.obj", true), R"({"k":"v"})");
  EXPECT_EQ(json.GetNumber("msg.num"), 2.5);
  EXPECT_EQ(json.ArrayLength("msg.list"), 3);
  // A member that is not an array has length 0.
  EXPECT_EQ(json.ArrayLength("msg.obj"), 0);
}

TEST(JsonObject, ParseAcceptsOnlyJsonThatIsNotNull) {
  struct Case {
    const char* text;
    bool parsed;
  };
  // Only one complete JSON value parses: null is refused, surrounding whitespace is allowed, and
  // trailing text or single-quoted keys are not.
  const Case cases[] = {
      {"", false},       {"not json", false}, {"null", false},       {"{}", true},
      {"[]", true},      {"0", true},         {"{\"a\":}", false},   {"{'a':1}", false},
      {" [1, 2] ", true}, {"\"s\"", true},    {"{\"a\":1} x", false},
  };
  for (const Case& c : cases) {
    JsonObject json;
    EXPECT_EQ(json.Parse(c.text), c.parsed) << c.text;
  }
}

TEST(JsonObject, ParseNeverRunsTheReplyAsCode) {
  // Each input would run script if evaluated; every one must be refused and leave the global
  // 'pwned' undefined.
  const char* const attacks[] = {
      R"({"a": (function () { pwned = 1; return 1; })()})",
      "pwned = 1",
      R"({"a":1}'); pwned = 1; ('")",
      R"({"a":1}\'); pwned = 1; (\'')",
      "{\"a\":1}\r\npwned = 1",
      R"([new Function("pwned = 1")()])",
  };
  for (const char* attack : attacks) {
    JsonObject json;
    EXPECT_FALSE(json.Parse(attack)) << attack;
    EXPECT_EQ(EngineEval(json, "typeof pwned"), "undefined") << attack;
  }
  // Text that only looks like code inside a string stays text.
  JsonObject json;
  ASSERT_TRUE(json.Parse(R"({"a":"'); pwned = 1; //"})"));
  EXPECT_EQ(json.GetText("a"), "'); pwned = 1; //");
  EXPECT_EQ(EngineEval(json, "typeof pwned"), "undefined");
}

TEST(JsonObject, TypeOfPaths) {
  JsonObject json;
  ASSERT_TRUE(json.Parse(kReply));
  struct Case {
    const char* path;
    JsonType type;
  };
  // A missing member reads as Null, but a path below a missing member as Other; the empty path
  // names the root object.
  const Case cases[] = {
      {"msg.missing", JsonType::Null},   {"msg.missing.below", JsonType::Other},
      {"msg.num", JsonType::Number},     {"msg.app_bb", JsonType::String},
      {"msg.list", JsonType::Array},     {"msg", JsonType::Object},
      {"msg.flag", JsonType::Boolean},   {"msg.nothing", JsonType::Null},
      {"", JsonType::Object},
  };
  for (const Case& c : cases) EXPECT_EQ(json.TypeOf(c.path), c.type) << c.path;
}

TEST(JsonObject, StoredTextsReadBackUnchanged) {
  JsonObject json;
  // Quotes, an apostrophe, CRLF, a backslash and Chinese characters must survive SetValue,
  // ArrayPush and SetArrayItem unchanged.
  const Text tricky = "it's \"quoted\"\r\nnext\\line 中文";
  json.SetValue("t", tricky);
  EXPECT_EQ(json.GetText("t"), tricky);
  json.ArrayPush(tricky, "list");
  json.ArrayPush("second", "list");
  EXPECT_EQ(json.GetArrayText(0, "list"), tricky);
  json.SetArrayItem(1, "list", tricky + "!");
  EXPECT_EQ(json.GetArrayText(1, "list"), tricky + "!");
  EXPECT_EQ(json.ArrayLength("list"), 2);
}

TEST(JsonObject, BackslashesOfStoredTextsStandUnescapedInJson) {
  JsonObject json;
  // A stored backslash goes into the JSON unescaped: GetJson gives "C:\dir" with a single
  // backslash.
  json.SetValue("path", "C:\\dir");
  EXPECT_EQ(json.GetText("path"), "C:\\dir");
  EXPECT_EQ(json.GetJson("path"), "\"C:\\dir\"");
  // That is how a caller writes a JSON escape on purpose.
  json.SetValue("u", "\\u4e2d");
  const Text text = json.ToText();
  EXPECT_EQ(text, R"({"path":"C:\dir","u":"\u4e2d"})");
  JsonObject reread;
  ASSERT_TRUE(reread.Parse(R"({"u":"\u4e2d","b":"a\\b"})"));
  EXPECT_EQ(reread.GetText("u"), "中");
  // Backslashes that came in through Parse are ordinary characters and escaped in JSON.
  EXPECT_EQ(reread.GetText("b"), "a\\b");
  EXPECT_EQ(reread.GetJson("b"), R"("a\\b")");
}

TEST(JsonObject, StringifyEscapesControlCharacters) {
  JsonObject json;
  ASSERT_TRUE(json.Parse(R"({"s":"a\tb\u0001c\"d"})"));
  EXPECT_EQ(json.GetJson("s"), R"("a\tb\u0001c\"d")");
  EXPECT_EQ(json.GetJson("missing"), "");
}

TEST(JsonObject, JsonModeMergesIntoExistingValues) {
  JsonObject json;
  ASSERT_TRUE(json.Parse(R"({"o":{"a":"x","b":true,"n":1,"z":null,"in":{"k":1,"j":2}},"arr":[1]})"));
  // Merge rules here: given members overwrite scalars and null, new keys go at the end, and
  // objects merge recursively so 'in' keeps j. Arrays are appended to, empty text leaves the value
  // as it was, and a missing target takes the value whole.
  json.SetValue("o", R"({"a":"y","b":false,"c":"new","n":5,"z":{"q":1},"in":{"k":9}})", true);
  EXPECT_EQ(json.GetJson("o"),
            R"({"a":"y","b":false,"n":5,"z":{"q":1},"in":{"k":9,"j":2},"c":"new"})");
  json.SetValue("arr", "[2,3]", true);
  EXPECT_EQ(json.GetJson("arr"), "[1,2,3]");
  json.SetValue("arr", "", true);
  EXPECT_EQ(json.GetJson("arr"), "[1,2,3]");
  json.SetValue("fresh", R"({"z":[true,null]})", true);
  EXPECT_EQ(json.GetJson("fresh"), R"({"z":[true,null]})");
}

TEST(JsonObject, ResolvePathPrefixesRelativePaths) {
  JsonObject json;
  ASSERT_TRUE(json.Parse(R"({"msg":{"a":1},"0":"zero"})"));
  struct Case {
    const char* path;
    const char* full;
    bool exists;
  };
  // The root is 'da'. 'da.msg' exists as written and is kept; other paths get 'da' in front, with
  // a dot unless they start with a bracket, so 'da.missing' becomes 'da.da.missing'. The result
  // tells whether the final path exists.
  const Case cases[] = {
      {"", "da", true},
      {"msg", "da.msg", true},
      {"da.msg", "da.msg", true},
      {"da.missing", "da.da.missing", false},
      {"['0']", "da['0']", true},
      {"msg.b", "da.msg.b", false},
  };
  for (const Case& c : cases) {
    Text path = c.path;
    EXPECT_EQ(json.ResolvePath(path), c.exists) << c.path;
    EXPECT_EQ(path, c.full);
  }
}

TEST(JsonObject, MembersArraysAndChanges) {
  JsonObject json;
  ASSERT_TRUE(json.Parse(R"({"a":1,"b":{},"s":"text","arr":[1,"x",{"k":"v"}]})"));
  Array<Text> names;
  // Names are filled from index 1: names[1] is the first member and names[4] the fourth. An empty
  // object or a non-object gives 0.
  EXPECT_EQ(json.MemberNames(names, ""), 4);
  EXPECT_EQ(names[1], "a");
  EXPECT_EQ(names[4], "arr");
  EXPECT_EQ(json.MemberNames(names, "b"), 0);
  EXPECT_EQ(json.MemberNames(names, "s"), 0);

  // A non-string item reads as empty text unless the JSON flag is set, which gives '1' for the
  // number.
  EXPECT_EQ(json.GetArrayText(0, "arr"), "");
  EXPECT_EQ(json.GetArrayText(0, "arr", true), "1");
  EXPECT_EQ(json.GetArrayText(1, "arr"), "x");
  EXPECT_EQ(json.GetArrayObject(2, "arr").GetText("k"), "v");

  json.RemoveArrayItem(0, "arr");
  EXPECT_EQ(json.GetJson("arr"), R"(["x",{"k":"v"}])");
  json.ArrayPush("[4]", "arr", true);
  EXPECT_EQ(json.GetJson("arr"), R"(["x",{"k":"v"},[4]])");
  json.ArrayPush("1", "s");  // not an array: replaced by one
  EXPECT_EQ(json.GetJson("s"), R"(["1"])");

  EXPECT_TRUE(json.DeleteMember("a"));
  // A deleted member reads as Null.
  EXPECT_EQ(json.TypeOf("a"), JsonType::Null);
  EXPECT_TRUE(json.SetNumber("n", 3.14159265358979));
  // 3.14159265358979 is stored as 3.14159265359, twelve significant digits.
  EXPECT_EQ(json.GetJson("n"), "3.14159265359");
  EXPECT_FALSE(json.SetNumber("zero", 0));  // the statement's value, 0, is false
  EXPECT_EQ(json.GetJson("zero"), "0");
  EXPECT_TRUE(json.SetExpression("e", "'1+1'"));
  EXPECT_EQ(json.GetNumber("e"), 2);

  json.Clear();
  EXPECT_EQ(json.ToText(), "{}");
}

TEST(JsonObject, CopiesShareTheDocumentButExtractedObjectsDoNot) {
  JsonObject json;
  ASSERT_TRUE(json.Parse(R"({"o":{"a":"x"}})"));
  // A plain copy shares the document, so the member added through it shows in the original;
  // GetObject instead gives a separate document.
  JsonObject copy = json;
  copy.SetValue("added", "1");
  EXPECT_EQ(json.GetText("added"), "1");

  JsonObject extracted = json.GetObject("o");
  EXPECT_EQ(extracted.GetText("a"), "x");
  extracted.SetValue("a", "changed");
  EXPECT_EQ(extracted.GetText("a"), "changed");
  EXPECT_EQ(json.GetText("o.a"), "x");
}

TEST(JsonObject, FailedParseLeavesANullDocument) {
  JsonObject json;
  ASSERT_TRUE(json.Parse(R"({"a":1})"));
  // After the failed parse the document is null: reads give empty text and SetValue returns false
  // until Clear makes an empty object.
  EXPECT_FALSE(json.Parse("{broken"));
  EXPECT_EQ(json.GetText("a"), "");
  EXPECT_FALSE(json.SetValue("a", "1"));
  json.Clear();
  json.SetValue("a", "2");
  EXPECT_EQ(json.GetText("a"), "2");
}

TEST(JsonObject, InvalidDocumentsAreRefusedNotReinterpreted) {
  const char* const refused[] = {
      "[1,,2]", "[1,]", "[012]", "[1.]", "[2.e3]", "{1:1}", "[\"a\tb\"]", "[\"\x01\"]",
      "{\"a\":1,}", "[.5]", "[0x10]", "[Infinity]", "{\"a\\u0000b\":1}",
  };
  for (const char* text : refused) {
    JsonObject json;
    EXPECT_FALSE(json.Parse(text)) << text;
    EXPECT_EQ(json.ToText(), "null") << text;
  }
}

// Exponents of ten digits once kept the engine's reader from ever returning.
TEST(JsonObject, HugeExponentsParseAtOnce) {
  struct Case {
    const char* text;
    const char* json;
  };
  // Exponents out of range give Infinity, printed as null; underflow and zero mantissas give 0.
  const Case cases[] = {
      {"[1e2147483650]", "[null]"},
      {"{\"t\":2e9999999999}", "{\"t\":null}"},
      {"[1e-2147483650,-1E+99999999999999999999]", "[0,null]"},
      {"[0e1,0E-5]", "[0,0]"},
  };
  for (const Case& c : cases) {
    JsonObject json;
    ASSERT_TRUE(json.Parse(c.text)) << c.text;
    EXPECT_EQ(json.ToText(), c.json) << c.text;
  }
  JsonObject json;
  ASSERT_TRUE(json.Parse("[1e2147483650]"));
  // Read as text, the Infinity item is 'Infinity'.
  EXPECT_EQ(json.GetText("[0]"), "Infinity");
}

TEST(JsonObject, NumbersKeepEveryBitThroughParseAndPrint) {
  struct Case {
    const char* text;
    const char* json;
    double value;
  };
  // Every number passes through a double: integers past 2^53 round to the nearest double and print
  // in shortest round-trip form. Large integers print with trailing zeros below 1e21 and in
  // exponent form from there on, and -0 prints as 0.
  const Case cases[] = {
      {"9007199254740993", "9007199254740992", 9007199254740992.0},
      {"0.30000000000000004", "0.30000000000000004", 0.30000000000000004},
      {"1.7976931348623157e308", "1.7976931348623157e+308", 1.7976931348623157e308},
      {"5e-324", "5e-324", 4.9406564584124654e-324},
      {"2.2250738585072011e-308", "2.225073858507201e-308", 2.2250738585072011e-308},
      {"9223372036854775808", "9223372036854776000", 9223372036854775808.0},
      {"-9223372036854775809", "-9223372036854776000", -9223372036854775808.0},
      {"123456789012345678901234567890", "1.2345678901234568e+29", 1.2345678901234568e29},
      {"0.1", "0.1", 0.1},
      {"-2.5", "-2.5", -2.5},
      {"1.5e-7", "1.5e-7", 1.5e-7},
      {"1e21", "1e+21", 1e21},
      {"100", "100", 100.0},
      {"-0", "0", 0.0},
  };
  for (const Case& c : cases) {
    JsonObject json;
    ASSERT_TRUE(json.Parse(Text("{\"n\":[") + c.text + "]}")) << c.text;
    EXPECT_EQ(json.GetNumber("n[0]"), c.value) << c.text;
    EXPECT_EQ(json.ToText(), Text("{\"n\":[") + c.json + "]}") << c.text;
    EXPECT_EQ(json.GetJson("n"), Text("[") + c.json + "]") << c.text;
    EXPECT_EQ(json.GetText("n[0]"), c.json) << c.text;
    EXPECT_EQ(json.GetArrayText(0, "n", true), c.json) << c.text;
    // A value handed on to a new object keeps its bits too.
    JsonObject copy = json.GetObject("n");
    EXPECT_EQ(copy.GetNumber("[0]"), c.value) << c.text;
  }
}

TEST(JsonObject, TextsAndKeysArriveWhole) {
  JsonObject json;
  // An empty key, a control character in a key, a U+0000 escape in a value (refused in a key),
  // escaped quote, backslash and slash, and a non-ASCII key all survive; the escaped slash prints
  // back as '/'.
  ASSERT_TRUE(json.Parse(R"({"":1,"a\u0001b":"x\u0000y","it's":"\"q\" \\ \/","中":"文"})"));
  Array<Text> names;
  ASSERT_EQ(json.MemberNames(names, ""), 4);
  EXPECT_EQ(names[1], "");
  EXPECT_EQ(names[2], "a\x01" "b");
  // A bracket path quotes the key, its apostrophe escaped.
  EXPECT_EQ(json.GetText("['it\\'s']"), "\"q\" \\ /");
  EXPECT_EQ(json.GetText("['中']"), "文");
  EXPECT_EQ(json.ToText(), R"({"":1,"a\u0001b":"x\u0000y","it's":"\"q\" \\ /","中":"文"})");
  // Parsed texts hold ordinary backslashes; only stored texts use the U+2400 convention.
  ASSERT_TRUE(json.Parse(R"(["a\\u0041"])"));
  EXPECT_EQ(json.GetText("[0]"), "a\\u0041");
  EXPECT_EQ(json.ToText(), R"(["a\\u0041"])");
}

TEST(JsonObject, ValuesGivenAsJsonAreCheckedToo) {
  JsonObject json;
  ASSERT_TRUE(json.Parse(R"({"a":[1],"o":{"k":1}})"));
  // JSON values pass the same checks as Parse: invalid text is refused and nothing is stored.
  EXPECT_FALSE(json.SetValue("b", "[1,,2]", true));
  EXPECT_EQ(json.TypeOf("b"), JsonType::Null);
  // Trailing text after a huge exponent is refused, while the bare huge number is accepted as
  // Infinity and prints as null.
  EXPECT_FALSE(json.ArrayPush("1e2147483650x", "a", true));
  EXPECT_TRUE(json.ArrayPush("1e2147483650", "a", true));
  json.SetValue("o", R"({"n":0.30000000000000004})", true);  // an object has no boolean form
  // Item 0 is replaced, and 9007199254740993 rounds to 9007199254740992.
  EXPECT_TRUE(json.SetArrayItem(0, "a", "9007199254740993", true));
  EXPECT_EQ(json.ToText(), R"({"a":[9007199254740992,null],"o":{"k":1,"n":0.30000000000000004}})");
}

}  // namespace
}  // namespace tovik
