#include "services/script_host.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

TEST(ScriptHost, EncodeUriThroughRun) {
  ScriptHost host;
  ASSERT_TRUE(host.ScriptObject());
  EXPECT_EQ(host.Run("encodeURI", {Variant("http://例子.com/a b?q=中文&x=1#frag")}),
            "http://%E4%BE%8B%E5%AD%90.com/a%20b?q=%E4%B8%AD%E6%96%87&x=1#frag");
  EXPECT_EQ(host.ErrorText(), "");
}

TEST(ScriptHost, RunPassesTheLeadingArgumentsWithTheirTypes) {
  ScriptHost host;
  ASSERT_TRUE(host.AddCode(
      "function shape() { var s = arguments.length + ':'; "
      "for (var i = 0; i < arguments.length; i++) s += typeof arguments[i] + ','; return s; }"));
  EXPECT_EQ(host.Run("shape"), "0:");
  EXPECT_EQ(host.Run("shape", {Variant(1), std::nullopt, Variant(3)}), "1:number,");
  EXPECT_EQ(host.Run("shape", {Variant("s"), Variant(2.5), Variant(true)}),
            "3:string,number,boolean,");
  EXPECT_EQ(host.Run("shape", {1, 2, 3, 4, 5, 6, 7}), "6:number,number,number,number,number,number,");
}

TEST(ScriptHost, ErrorsGiveEmptyResultsAndADescription) {
  ScriptHost host;
  EXPECT_EQ(host.Eval("1 +"), "");
  EXPECT_NE(host.ErrorText(), "");
  EXPECT_EQ(host.Eval("'中' + '文'"), "中文");
  EXPECT_EQ(host.ErrorText(), "");
  EXPECT_FALSE(host.ExecuteStatement("var = ;"));
  EXPECT_NE(host.ErrorText(), "");
  EXPECT_TRUE(host.ExecuteStatement("var counter = 41; counter++;"));
  EXPECT_EQ(host.Eval("counter"), "42");
  EXPECT_EQ(host.Run("noSuchProcedure"), "");
  EXPECT_NE(host.ErrorText(), "");
}

TEST(ScriptHost, PropertiesPassThrough) {
  ScriptHost host;
  EXPECT_EQ(host.Timeout(), -1);
  EXPECT_EQ(host.Timeout(5000), 5000);
  host.Language(1);
  EXPECT_EQ(host.Language(), "JScript");
  EXPECT_EQ(host.Eval("typeof encodeURI"), "function");
  EXPECT_EQ(host.Language(7), "JScript");
  EXPECT_FALSE(host.AllowUi(false));
}

TEST(ScriptHost, ResetDropsTheCode) {
  ScriptHost host;
  ASSERT_TRUE(host.AddCode("function f() { return 1; }"));
  EXPECT_EQ(host.Run("f"), "1");
  host.Reset();
  host.Language();
  EXPECT_EQ(host.Run("f"), "");
}

TEST(ScriptHost, CopiesShareTheControl) {
  ScriptHost host;
  ScriptHost copy = host;
  ASSERT_TRUE(copy.ExecuteStatement("var shared = 'yes';"));
  EXPECT_EQ(host.Eval("shared"), "yes");
}

}  // namespace
}  // namespace tovik
