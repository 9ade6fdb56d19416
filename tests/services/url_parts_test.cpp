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

}  // namespace
}  // namespace tovik
