/*
 * Checks a GBK JSON text strictly against the JSON grammar and rewrites it as a script expression
 * that rebuilds the same value, and turns number codes coming back from the script into shortest
 * decimal text. JsonScriptLiteral widens the text to UTF-16 and hands it to Reader, which parses
 * by recursive descent and appends the literal to one output buffer as it goes, so a failure at
 * any point discards the whole result. Numbers are read as correctly rounded doubles and written
 * through NumberLiteral, and strings are escaped again into single-quoted ASCII. ExpandNumberCodes
 * scans for code markers, decodes each with ReadNumberCode and prints it with ShortestNumberText.
 */
#include "services/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/encoding.h"

namespace tovik {
namespace {

// 2^53: every integer of smaller magnitude is exact in a double and can be written as plain
// digits.
constexpr double kTwoPow53 = 9007199254740992.0;

void AppendUnitEscape(Text& out, unsigned unit) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// A double as a script expression the engine reads exactly: small integers as digits, others
// as an integer mantissa below 2^53 and a power of two that the support script applies
// (its get__num scales by exact steps).
Text NumberLiteral(double value) {
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Zero keeps its sign, so a negative zero is written as the expression -0.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // Integers from 2^53 up, such as 1e20, take the mantissa form below instead.
  if (value == std::trunc(value) && std::fabs(value) < kTwoPow53) {
    return std::to_string(static_cast<long long>(value));
  }
  // frexp splits the magnitude into a fraction in [0.5, 1) and a power of two; scaling the
  // fraction by 2^53 gives an exact integer, because a double has at most 53 significant bits.
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  // Trailing zero bits move into the exponent until the mantissa is odd: for 0.5 the steps give
  // 2^52 and -53, then 1 and -1, so the literal is get__num(1,-1).
  while (mantissa % 2 == 0) {
    mantissa /= 2;
    ++exponent;
  }
  return Text("get__num(") + (value < 0 ? "-" : "") + std::to_string(mantissa) + "," +
         std::to_string(exponent) + ")";
}

// Reads one JSON text from UTF-16 and writes the script literal as it goes.
class Reader {
 public:
  Reader(const std::wstring& text, const JsonLimits& limits) : text_(text), limits_(limits) {}

  // The text must be exactly one value with only blanks around it; anything left over, such as a
  // second value, fails the document.
  bool Document() {
    SkipBlanks();
    if (!Value(0)) return false;
    SkipBlanks();
    return at_ == text_.size();
  }

  const Text& literal() const { return out_; }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  // At the end Peek gives U+0000, which Value passes to Number and Number refuses, so a text cut
  // short fails instead of reading past the end.
  wchar_t Peek() const { return AtEnd() ? L'\0' : text_[at_]; }

  // Only the four JSON blank characters count; none of them is copied, so the literal has no
  // blanks outside strings.
  void SkipBlanks() {
    while (!AtEnd() && (text_[at_] == L' ' || text_[at_] == L'\t' || text_[at_] == L'\n' ||
                        text_[at_] == L'\r')) {
      ++at_;
    }
  }

  // The outermost array or object is depth 1; Container refuses the first one nested beyond
  // maxDepth.
  bool Value(int depth) {
    switch (Peek()) {
      case L'{': return Container(depth + 1, true);
      case L'[': return Container(depth + 1, false);
      case L'"': return String(false);
      case L't': return Word(L"true");
      case L'f': return Word(L"false");
      case L'n': return Word(L"null");
      default: return Number();
    }
  }

  // The whole word must stand at the cursor, so a text ending inside it, like "tru", fails; the
  // word is copied unchanged as ASCII.
  bool Word(const wchar_t* word) {
    const std::size_t size = std::wcslen(word);
    if (text_.compare(at_, size, word) != 0) return false;
    at_ += size;
    for (const wchar_t* c = word; *c; ++c) out_ += static_cast<char>(*c);
    return true;
  }

  // An array or an object: values (with their keys) between commas up to the closing bracket.
  bool Container(int depth, bool isObject) {
    // Checked before anything of the container is copied; a refusal ends the whole read, so the
    // partly written output is never used.
    if (depth > limits_.maxDepth) return false;
    const wchar_t close = isObject ? L'}' : L']';
    out_ += static_cast<char>(text_[at_++]);
    SkipBlanks();
    for (bool first = true;; first = false) {
      // Only an empty container may close at once: after a comma a value is required, so "[1,]"
      // and "[1,,2]" fail when Value meets the bracket or the second comma.
      if (Peek() == close && first) break;
      SkipBlanks();
      if (isObject && !Key()) return false;
      if (!Value(depth)) return false;
      SkipBlanks();
      // After a value only the closing bracket or a comma may follow, so "[1 2]" fails here.
      if (Peek() == close) break;
      if (Peek() != L',') return false;
      ++at_;
      out_ += ',';
    }
    // Consumes the closing bracket that the loop stopped on.
    ++at_;
    out_ += static_cast<char>(close);
    return true;
  }

  // A key is a string, blanks, then a colon, which is copied so the object literal reads
  // name:value.
  bool Key() {
    if (Peek() != L'"' || !String(true)) return false;
    SkipBlanks();
    if (Peek() != L':') return false;
    ++at_;
    out_ += ':';
    SkipBlanks();
    return true;
  }

  static int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
  }

  // Written as a single-quoted literal of printable ASCII, everything else escaped.
  bool String(bool isKey) {
    // Skips the opening double quote; the output uses single quotes instead.
    ++at_;
    out_ += '\'';
    for (;;) {
      if (AtEnd()) return false;
      unsigned unit = text_[at_++];
      if (unit == L'"') break;
      if (unit < 0x20) return false;
      if (unit == L'\\') {
        if (AtEnd()) return false;
        switch (text_[at_++]) {
          case L'"': unit = '"'; break;
          case L'\\': unit = '\\'; break;
          case L'/': unit = '/'; break;
          case L'b': unit = '\b'; break;
          case L'f': unit = '\f'; break;
          case L'n': unit = '\n'; break;
          case L'r': unit = '\r'; break;
          case L't': unit = '\t'; break;
          // Exactly four hex digits of either case make one UTF-16 unit; surrogate halves are
          // taken and written out one by one as they came.
          case L'u': {
            unit = 0;
            for (int i = 0; i < 4; ++i) {
              const int digit = AtEnd() ? -1 : HexDigit(text_[at_++]);
              if (digit < 0) return false;
              unit = unit * 16 + static_cast<unsigned>(digit);
            }
            break;
          }
          default: return false;
        }
      }
      // The engine keeps member names as zero-terminated texts: such a key would come back cut.
      if (isKey && unit == 0) return false;
      if (unit >= 0x20 && unit < 0x7F && unit != '\'' && unit != '\\') {
        out_ += static_cast<char>(unit);
      } else {
        AppendUnitEscape(out_, unit);
      }
    }
    out_ += '\'';
    return true;
  }

  // True only when at least one digit was consumed.
  bool Digits() {
    const std::size_t start = at_;
    while (!AtEnd() && text_[at_] >= L'0' && text_[at_] <= L'9') ++at_;
    return at_ > start;
  }

  bool Number() {
    const std::size_t start = at_;
    if (Peek() == L'-') ++at_;
    // A leading 0 is taken alone, so in "012" the token ends at "0" and the caller fails on the 1
    // that follows.
    if (Peek() == L'0') {
      ++at_;
    } else if (Peek() < L'1' || Peek() > L'9' || !Digits()) {
      return false;
    }
    if (Peek() == L'.') {
      ++at_;
      // A point or an exponent mark must be followed by digits, so "1." and "1e" fail.
      if (!Digits()) return false;
    }
    if (Peek() == L'e' || Peek() == L'E') {
      ++at_;
      if (Peek() == L'+' || Peek() == L'-') ++at_;
      if (!Digits()) return false;
    }
    // Every unit of the token is an ASCII digit, sign, point or e, so narrowing each to char keeps
    // it intact.
    std::string token(text_.begin() + static_cast<std::ptrdiff_t>(start),
                      text_.begin() + static_cast<std::ptrdiff_t>(at_));
    out_ += NumberLiteral(ReadNumber(token));
    return true;
  }

  // Correctly rounded; beyond the range of a double, an infinity or a zero of the sign.
  static double ReadNumber(const std::string& token) {
    double value = 0;
    // Every token here has a shape from_chars accepts, so its only failure left to handle is a
    // result out of range.
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc::result_out_of_range) return value;
    const bool negative = token[0] == '-';
    // Out of range: decide by the decimal magnitude whether it is too large or too small.
    long long magnitude = 0;
    bool seenDigit = false;
    std::size_t i = negative ? 1 : 0;
    // magnitude is the decimal place of the first nonzero digit: each integer digit from it on
    // adds one, and each zero after the point before it takes one off.
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
      seenDigit = seenDigit || token[i] != '0';
      if (seenDigit) ++magnitude;
    }
    if (i < token.size() && token[i] == '.') {
      for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        if (!seenDigit && token[i] == '0') --magnitude;
        seenDigit = seenDigit || token[i] != '0';
      }
    }
    long long exponent = 0;
    if (i < token.size()) {
      ++i;
      const bool negativeExponent = token[i] == '-';
      if (token[i] == '+' || token[i] == '-') ++i;
      // Reading stops once the exponent reaches a billion, so it cannot overflow; the later digits
      // cannot change the sign of the sum below.
      for (; i < token.size() && exponent < 1000000000; ++i) exponent = exponent * 10 + (token[i] - '0');
      if (negativeExponent) exponent = -exponent;
    }
    // For 123e400 the sum is 3 + 400, so infinity; for 0.00123e-400 it is -2 - 400, so zero.
    const double huge = magnitude + exponent > 0 ? HUGE_VAL : 0.0;
    return negative ? -huge : huge;
  }

  const std::wstring& text_;
  const JsonLimits& limits_;
  std::size_t at_ = 0;
  Text out_;
};

// Reads a signed decimal at *at and moves *at past it; on failure *at stays where it was.
bool ReadInteger(const Text& text, std::size_t* at, long long* value) {
  const char* first = text.data() + *at;
  const auto result = std::from_chars(first, text.data() + text.size(), *value);
  if (result.ec != std::errc()) return false;
  *at += static_cast<std::size_t>(result.ptr - first);
  return true;
}

// One code after its "\x01": sign, high part, ",", low part, ",", binary exponent, "\x02".
bool ReadNumberCode(const Text& text, std::size_t* at, double* value) {
  bool negative = false;
  if (*at < text.size() && text[*at] == '-') {
    negative = true;
    ++*at;
  }
  long long high = 0, low = 0, exponent = 0;
  // *at advances as far as the code was read even when it fails, so the caller passes a copy of
  // its position.
  if (!ReadInteger(text, at, &high) || *at >= text.size() || text[(*at)++] != ',' ||
      !ReadInteger(text, at, &low) || *at >= text.size() || text[(*at)++] != ',' ||
      !ReadInteger(text, at, &exponent) || *at >= text.size() || text[(*at)++] != '\x02') {
    return false;
  }
  // Keeps high * 10^8 within a long long and the exponent within int.
  if (high < 0 || high > 100000000 || exponent < -1200 || exponent > 1200) return false;
  // The two parts stand for high * 10^8 + low, scaled by 2^exponent: "0,5,-1" followed by \x02
  // gives 5 * 2^-1 = 2.5.
  const double magnitude = std::ldexp(static_cast<double>(high * 100000000 + low), static_cast<int>(exponent));
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

std::optional<Text> JsonScriptLiteral(const Text& json, const JsonLimits& limits) {
  const std::wstring wide = ToWide(json, kCodePageGbk);
  Reader reader(wide, limits);
  if (!reader.Document()) return std::nullopt;
  return reader.literal();
}

Text ShortestNumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Negative zero also gives "0".
  if (value == 0) return "0";
  char buffer[64];
  // Scientific format without a precision gives the fewest digits that read back to the same
  // double, e.g. 123.5 as "1.235e+02".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific);
  const Text scientific(buffer, result.ptr);
  const std::size_t e = scientific.find('e');
  Text digits = scientific.substr(0, e);
  if (digits.size() > 1) digits.erase(1, 1);  // the point after the first digit
  const int k = static_cast<int>(digits.size());
  // For 123.5 the digits are "1235", k = 4, and the printed exponent 2 gives n = 3, i.e. 0.1235 x
  // 10^3.
  const int n = std::atoi(scientific.c_str() + e + 1) + 1;  // value = 0.digits x 10^n

  Text out = value < 0 ? "-" : "";
  // Whole numbers up to 21 digits are written in full: 1e20 has k = 1 and n = 21, giving 1 and
  // twenty zeros.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += n - 1 >= 0 ? "e+" : "e-";
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

Text ExpandNumberCodes(const Text& text) {
  Text out;
  std::size_t at = 0;
  for (;;) {
    // Text between codes is copied unchanged.
    const std::size_t code = text.find('\x01', at);
    if (code == Text::npos) break;
    out.append(text, at, code - at);
    std::size_t end = code + 1;
    double value = 0;
    if (ReadNumberCode(text, &end, &value)) {
      out += ShortestNumberText(value);
      at = end;
    } else {
      // A \x01 that does not start a valid code is kept as it is and scanning resumes right after
      // it, so the rest of the text can still hold codes.
      out += text[code];
      at = code + 1;
    }
  }
  out.append(text, at, Text::npos);
  return out;
}

}  // namespace tovik
