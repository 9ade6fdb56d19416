#include "services/url_parts.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

constexpr char kSecure[] = "https://W.A.B:8443/p/q.html?x=1&y=2";

TEST(UrlHost, SchemePortAndDomain) {
  struct Case {
    const char* url;
    bool domainOnly;
    bool keepPort;
    const char* host;
  };
  const Case cases[] = {
      {kSecure, false, false, "w.a.b"},
      {kSecure, false, true, "w.a.b:8443"},
      {kSecure, true, false, "a.b"},
      {"a.b", false, false, "a.b"},
      {"a.b", true, false, "a.b"},
      {"http://Host:81", false, true, "host:81"},
      {"http://localhost/x", true, false, "localhost"},
      {"www.Example.com/path", true, false, "example.com"},
  };
  for (const Case& c : cases) {
    UrlHostOptions options;
    options.domainOnly = c.domainOnly;
    options.keepPort = c.keepPort;
    EXPECT_EQ(UrlHost(c.url, options), c.host) << c.url << " " << c.domainOnly << c.keepPort;
  }
}

TEST(UrlHost, LabelCount) {
  struct Case {
    int count;
    bool domainOnly;
    bool keepPort;
    const char* host;
  };
  const Case cases[] = {
      {0, false, false, "c.d"}, {1, false, false, "b.c.d"}, {3, false, false, "w.a.b.c.d"},
      {9, false, false, "w.a.b.c.d"}, {-5, false, false, "c.d"}, {0, true, false, "d"},
      {2, true, false, "b.c.d"}, {0, false, true, "c.d:8080"},
  };
  for (const Case& c : cases) {
    UrlHostOptions options;
    options.labelCount = c.count;
    options.domainOnly = c.domainOnly;
    options.keepPort = c.keepPort;
    EXPECT_EQ(UrlHost("HTTPS://w.a.b.c.d:8080/x/y", options), c.host)
        << c.count << " " << c.domainOnly << c.keepPort;
  }
}

// Only single-byte letters fold: the trail byte of "圖" (88 44) reads as a capital D.
TEST(UrlHost, LowerCaseLeavesGbkCharactersWhole) {
  EXPECT_EQ(UrlHost("http://WWW.圖書.COM/"), "www.圖書.com");
}

TEST(UrlPort, GivenOrByScheme) {
  EXPECT_EQ(UrlPort(kSecure), 8443);
  EXPECT_EQ(UrlPort("HTTPS://a.b/x"), 443);
  EXPECT_EQ(UrlPort("http://a.b/x"), 80);
  EXPECT_EQ(UrlPort("a.b"), 80);
  EXPECT_EQ(UrlPort("http://a.b:12ab/"), 12);
  EXPECT_EQ(UrlPort("http://a.b:x/"), 0);
}

TEST(UrlPath, PathWithQueryOrSlash) {
  EXPECT_EQ(UrlPath(kSecure), "/p/q.html?x=1&y=2");
  EXPECT_EQ(UrlPath("http://a.b"), "/");
  EXPECT_EQ(UrlPath("a.b"), "/");
  EXPECT_EQ(UrlPath("a.b/x?y"), "/x?y");
  EXPECT_EQ(UrlPath("http://A.B:80/Up/"), "/Up/");
  // A host that is part of the scheme's own letters.
  EXPECT_EQ(UrlPath("http://h/x"), "/x");
  EXPECT_EQ(UrlPath("https://tp/a?b=http://c/d"), "/a?b=http://c/d");
}

TEST(UrlParts, UserInfoIPv6EmptyPortsAndFragments) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    const char* path;
  };
  const Case cases[] = {
      {"http://user:pass@host:21/p", "host", 21, "/p"},
      {"http://user@Host/p", "host", 80, "/p"},
      {"https://a:b@c@d.example/x", "d.example", 443, "/x"},
      {"http://host:8080@other/p", "other", 80, "/p"},
      {"http://h/p?q=1#frag", "h", 80, "/p?q=1"},
      {"http://h/p#frag?x", "h", 80, "/p"},
      {"http://h#frag", "h", 80, "/"},
      {"http://h?q=1", "h", 80, "/?q=1"},
      {"http://[2001::1]/", "[2001::1]", 80, "/"},
      {"http://[2001:db8::1]:8080/x", "[2001:db8::1]", 8080, "/x"},
      {"https://[::1]", "[::1]", 443, "/"},
      {"http://h:/p", "h", 80, "/p"},
      {"https://h:/p", "h", 443, "/p"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlHost(c.url), c.host) << c.url;
    EXPECT_EQ(UrlPort(c.url), c.port) << c.url;
    EXPECT_EQ(UrlPath(c.url), c.path) << c.url;
  }
  UrlHostOptions keepPort;
  keepPort.keepPort = true;
  EXPECT_EQ(UrlHost("http://u:p@[2001::1]:81/", keepPort), "[2001::1]:81");
  UrlHostOptions labels;
  labels.labelCount = 0;
  EXPECT_EQ(UrlHost("http://u:p@w.a.b/x", labels), "a.b");
}

TEST(UrlCredentials, UserInfoDecodedOrNone) {
  EXPECT_FALSE(UrlCredentials("http://h/p").has_value());
  EXPECT_FALSE(UrlCredentials("http://h/p?mail=a@b").has_value());
  const auto plain = UrlCredentials("http://User:Pass@h:21/p");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->user, "User");
  EXPECT_EQ(plain->password, "Pass");
  const auto escaped = UrlCredentials("http://a%40b:p%3Aw%zz@h/");
  ASSERT_TRUE(escaped.has_value());
  EXPECT_EQ(escaped->user, "a@b");
  EXPECT_EQ(escaped->password, "p:w%zz");
  const auto userOnly = UrlCredentials("https://u@h");
  ASSERT_TRUE(userOnly.has_value());
  EXPECT_EQ(userOnly->user, "u");
  EXPECT_EQ(userOnly->password, "");
}

TEST(UrlForReferer, DropsUserInfoAndFragment) {
  struct Case {
    const char* url;
    const char* referer;
  };
  const Case cases[] = {
      {"http://u:p@h:81/a?b#c", "http://h:81/a?b"},
      {"http://h/a?mail=x@y#c", "http://h/a?mail=x@y"},
      {"h/a", "h/a"},
      {"u@h/a", "h/a"},
      {"https://h", "https://h"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlForReferer(c.url), c.referer) << c.url;
}

}  // namespace
}  // namespace tovik
