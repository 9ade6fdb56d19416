/*
 * Finds the charset an HTML page declares and re-decodes the raw body from it into GBK text.
 * DecodeInCharset sets up COM for the whole attempt. It first drives an ADODB stream object
 * through late-bound calls, and if that fails it looks the name up in a fixed table of Windows
 * code pages and converts through UTF-16. Both paths cut the result at its first zero character.
 */
#include "services/charset_decoding.h"

#include <windows.h>

#include <cctype>

#include "services/automation.h"
#include "services/com_init.h"
#include "services/encoding.h"
#include "services/regex_matcher.h"

namespace tovik {
namespace {

bool DecodeWithStream(const Bytes& body, const Text& charset, Text* gbk) {
  ComPtr<IDispatch> stream = CreateAutomationObject(L"Adodb.Stream");
  if (!stream) return false;
  constexpr int kBinary = 1;
  constexpr int kText = 2;
  constexpr int kReadWrite = 3;
  // The stream must be binary and open before Write takes the raw bytes. Each step runs only while
  // every earlier one has succeeded.
  bool ok = PutProperty(stream.get(), L"Type", Variant(kBinary)) &&
            PutProperty(stream.get(), L"Mode", Variant(kReadWrite));
  if (ok) CallMethod(stream.get(), L"Open", {}, &ok);
  if (ok) CallMethod(stream.get(), L"Write", {Variant::FromBytes(body)}, &ok);
  // Rewinds to the start before switching to text, so ReadText decodes from the first byte in the
  // given charset.
  ok = ok && PutProperty(stream.get(), L"Position", Variant(0)) &&
       PutProperty(stream.get(), L"Type", Variant(kText)) &&
       PutProperty(stream.get(), L"Charset", Variant(charset));
  Variant text;
  if (ok) text = CallMethod(stream.get(), L"ReadText", {}, &ok);
  // Close runs even after a failed step, once the object exists.
  CallMethod(stream.get(), L"Close");
  if (!ok || text.Type() != VT_BSTR) return false;
  *gbk = text.ToText();
  const auto zero = gbk->find('\0');
  if (zero != Text::npos) gbk->resize(zero);
  return true;
}

unsigned CodePageOf(Text charset) {
  // Names are compared in lower case, so "UTF-8" and "utf-8" both match; an unlisted name gives 0.
  for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Entry {
    const char* name;
    unsigned codePage;
  };
  static const Entry kCodePages[] = {
      {"utf-8", CP_UTF8},      {"utf8", CP_UTF8},         {"gbk", 936},
      {"gb2312", 936},         {"gb18030", 54936},        {"big5", 950},
      {"shift_jis", 932},      {"euc-jp", 20932},         {"euc-kr", 949},
      {"iso-8859-1", 28591},   {"windows-1252", 1252},    {"us-ascii", 20127},
  };
  for (const Entry& entry : kCodePages) {
    if (charset == entry.name) return entry.codePage;
  }
  return 0;
}

bool DecodeWithCodePage(const Bytes& body, const Text& charset, Text* gbk) {
  const unsigned codePage = CodePageOf(charset);
  if (codePage == 0) return false;
  const std::wstring wide = ToWide(ToText(body), codePage);
  // An empty conversion of a non-empty body means the code page rejected the bytes.
  if (wide.empty() && !body.empty()) return false;
  *gbk = FromWide(wide.substr(0, wide.find(L'\0')), kCodePageGbk);
  return true;
}

}  // namespace

Text DeclaredCharset(const Text& pageText) {
  RegexMatcher regex;
  // Allows one optional non-word character, such as a quote, after "="; capture group 1 is the
  // charset name.
  if (!regex.Execute("<meta.+?charset=[^\\w]?([-\\w]+)", pageText.substr(0, 1024))) return {};
  return regex.SubMatchText(1, 1);
}

bool DecodeInCharset(const Bytes& body, const Text& charset, Text* gbk) {
  ComScope com;
  return DecodeWithStream(body, charset, gbk) || DecodeWithCodePage(body, charset, gbk);
}

}  // namespace tovik
