#include "services/encoding.h"

#include <cstring>

namespace tovik {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

void AppendCodePoint(std::wstring& out, unsigned codePoint) {
  if (codePoint < 0x10000) {
    out += static_cast<wchar_t>(codePoint);
    return;
  }
  codePoint -= 0x10000;
  out += static_cast<wchar_t>(0xD800 + (codePoint >> 10));
  out += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
}

// Our own UTF-8 reader: one replacement character per maximal bad subsequence, so a sequence
// cut short never takes the ASCII bytes after it along (some system versions do).
std::wstring DecodeUtf8(const unsigned char* source, std::size_t size) {
  std::wstring out;
  out.reserve(size);
  std::size_t i = 0;
  while (i < size) {
    const unsigned first = source[i];
    if (first < 0x80) {
      out += static_cast<wchar_t>(first);
      ++i;
      continue;
    }
    int following = 0;
    unsigned codePoint = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the next byte
    if (first >= 0xC2 && first <= 0xDF) {
      following = 1;
      codePoint = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
      following = 2;
      codePoint = first & 0x0F;
      if (first == 0xE0) low = 0xA0;   // no overlong forms
      if (first == 0xED) high = 0x9F;  // no surrogates
    } else if (first >= 0xF0 && first <= 0xF4) {
      following = 3;
      codePoint = first & 0x07;
      if (first == 0xF0) low = 0x90;
      if (first == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    bool complete = true;
    for (int k = 0; k < following; ++k, ++next) {
      if (next >= size || source[next] < low || source[next] > high) {
        complete = false;
        break;
      }
      codePoint = (codePoint << 6) | (source[next] & 0x3F);
      low = 0x80;
      high = 0xBF;
    }
    if (complete) {
      AppendCodePoint(out, codePoint);
    } else {
      out += kReplacement;
    }
    i = next;
  }
  return out;
}

std::wstring SystemWiden(const char* source, std::size_t size, unsigned codePage) {
  if (size == 0) return {};
  const int length = static_cast<int>(size);
  const int units = MultiByteToWideChar(codePage, 0, source, length, nullptr, 0);
  if (units <= 0) return {};
  std::wstring out(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(codePage, 0, source, length, out.data(), units);
  return out;
}

bool IsDoubleByteCodePage(unsigned codePage) {
  CPINFO info;
  return GetCPInfo(codePage, &info) && info.MaxCharSize == 2;
}

// A lead byte pairs with the next byte only when the two form a character; otherwise the lead
// byte alone is replaced and the next byte read on its own, so an ASCII byte is never lost.
bool FormsCharacter(const char* pair, unsigned codePage) {
  const auto trail = static_cast<unsigned char>(pair[1]);
  if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  if (trail >= 0x80) return true;  // no ASCII byte at stake
  wchar_t unit;
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1) == 1;
}

bool IsGbk(unsigned codePage) {
  return codePage == kCodePageGbk || (codePage == CP_ACP && GetACP() == kCodePageGbk);
}

// The whole source when the system finds no invalid or unmapped character in it.
bool WidenStrictly(const char* source, std::size_t size, unsigned codePage, std::wstring* out) {
  const int length = static_cast<int>(size);
  const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, source, length, nullptr, 0);
  if (units <= 0) return false;
  out->assign(static_cast<std::size_t>(units), L'\0');
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, source, length, out->data(), units) ==
         units;
}

std::wstring DecodeDoubleByte(const char* source, std::size_t size, unsigned codePage) {
  std::wstring out;
  // Text drawing and whole replies come this way, and the walk below asks the system about every
  // byte. Every pair GBK maps has a trail byte of 0x40-0xFE other than 0x7F, so on a text that
  // converts strictly the walk would pair the same bytes, replace none and widen it as one run.
  if (IsGbk(codePage) && WidenStrictly(source, size, codePage, &out)) return out;
  out.clear();
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < size) {
    if (!IsDBCSLeadByteEx(codePage, static_cast<BYTE>(source[i]))) {
      ++i;
    } else if (i + 1 < size && FormsCharacter(source + i, codePage)) {
      i += 2;
    } else {
      out += SystemWiden(source + runStart, i - runStart, codePage);
      out += kReplacement;
      runStart = ++i;
    }
  }
  out += SystemWiden(source + runStart, size - runStart, codePage);
  return out;
}

// Wide result of a multi-byte source; length -1 means zero-terminated (and keeps the zero unit).
std::wstring Widen(const char* source, int length, unsigned codePage) {
  if (length == 0) return {};
  const std::size_t size = length < 0 ? std::strlen(source) + 1 : static_cast<std::size_t>(length);
  if (codePage == CP_UTF8) return DecodeUtf8(reinterpret_cast<const unsigned char*>(source), size);
  if (IsDoubleByteCodePage(codePage)) return DecodeDoubleByte(source, size, codePage);
  return SystemWiden(source, size, codePage);
}

// The code pages that take no conversion flags at all.
bool TakesFlags(unsigned codePage) {
  switch (codePage) {
    case 42: case 50220: case 50221: case 50222: case 50225: case 50227: case 50229:
    case 54936: case CP_UTF7: case CP_UTF8:
      return false;
    default:
      return !(codePage >= 57002 && codePage <= 57011);
  }
}

std::string Narrow(const wchar_t* source, int length, unsigned codePage, DWORD flags) {
  if (length == 0) return {};
  // Best-fit mapping would turn a missing character into a different one ("Ī" into "ī"); the
  // default character at least shows that something is missing.
  flags = TakesFlags(codePage) ? flags | WC_NO_BEST_FIT_CHARS : 0;
  const int size = WideCharToMultiByte(codePage, flags, source, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, flags, source, length, out.data(), size, nullptr, nullptr);
  return out;
}

Bytes UnitsToBytes(const std::wstring& units) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(units.data());
  return Bytes(first, first + units.size() * sizeof(wchar_t));
}

std::wstring BytesToUnits(const Bytes& bytes) {
  std::wstring units(bytes.size() / 2, L'\0');
  if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * sizeof(wchar_t));
  return units;
}

Text UpToZero(std::string text) {
  const auto zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

bool IsLeadByte(unsigned char byte) { return byte >= 0x81; }

}  // namespace

Bytes ToUtf16Bytes(const Text& text) { return UnitsToBytes(Widen(text.c_str(), -1, CP_ACP)); }

Bytes GbkToUtf16(const Text& text, bool dropTerminator) {
  if (text.empty()) return {};
  Bytes out = UnitsToBytes(Widen(text.c_str(), -1, kCodePageGbk));
  if (dropTerminator && out.size() >= 2) out.resize(out.size() - 2);
  return out;
}

Text Utf16ToGbk(const Bytes& utf16) {
  const std::wstring units = BytesToUnits(utf16);
  return UpToZero(Narrow(units.data(), static_cast<int>(units.size()), kCodePageGbk,
                         WC_COMPOSITECHECK));
}

Bytes MultiByteToUtf16(const Text& text, unsigned codePage) {
  return UnitsToBytes(Widen(text.c_str(), -1, codePage));
}

Text Utf16ToMultiByte(const Bytes& utf16, unsigned codePage) {
  std::wstring units = BytesToUnits(utf16);
  units.push_back(L'\0');  // a buffer without its zero unit is never read past its end
  return UpToZero(Narrow(units.c_str(), -1, codePage, 0));
}

Text GbkToUtf8(const Text& gbk) { return Utf16ToMultiByte(MultiByteToUtf16(gbk, kCodePageGbk), CP_UTF8); }

Text Utf8ToGbk(const Bytes& utf8) {
  if (utf8.empty()) return {};
  std::wstring units = Widen(reinterpret_cast<const char*>(utf8.data()),
                             static_cast<int>(utf8.size()), CP_UTF8);
  units.push_back(L'\0');
  return UpToZero(Narrow(units.data(), static_cast<int>(units.size()), kCodePageGbk, 0));
}

Text LeftCharacters(const Text& text, int n) {
  if (n <= 0) return {};
  // Widen every printable single byte to its two-byte form so that each character is two bytes.
  std::string wide;
  wide.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(byte)) {
      if (i + 1 < text.size()) {
        wide += text[i];
        wide += text[i + 1];
      }
      ++i;
    } else if (byte == 0x20) {
      wide += "\xA1\xA1";
    } else if (byte == 0x7E) {
      wide += "\xA1\xAB";
    } else if (byte >= 0x21 && byte <= 0x7D) {
      wide += '\xA3';
      wide += static_cast<char>(byte | 0x80);
    } else {
      wide += text[i];
    }
  }
  const std::size_t take = static_cast<std::size_t>(n) * 2;
  if (wide.size() > take) wide.resize(take);

  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto byte = static_cast<unsigned char>(wide[i]);
    if (!IsLeadByte(byte)) {
      out += wide[i];
      continue;
    }
    if (i + 1 >= wide.size()) break;  // a lead byte cut from its trail byte
    const auto trail = static_cast<unsigned char>(wide[i + 1]);
    if (byte == 0xA1 && trail == 0xA1) {
      out += ' ';
    } else if (byte == 0xA1 && trail == 0xAB) {
      out += '~';
    } else if (byte == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out += '*';
    } else if (byte == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      out += static_cast<char>(trail & 0x7F);
    } else {
      out += wide[i];
      out += wide[i + 1];
    }
    ++i;
  }
  return out;
}

std::wstring ToWide(const Text& text, unsigned codePage) {
  return Widen(text.data(), static_cast<int>(text.size()), codePage);
}

Text FromWide(const std::wstring& text, unsigned codePage) {
  return Narrow(text.data(), static_cast<int>(text.size()), codePage, 0);
}

void CopyMemory(void* destination, const void* source, std::size_t n) {
  auto* to = static_cast<volatile std::uint8_t*>(destination);
  const auto* from = static_cast<const volatile std::uint8_t*>(source);
  for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
}

}  // namespace tovik
