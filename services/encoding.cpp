#include "services/encoding.h"

#include <cstring>

namespace tovik {
namespace {

// Wide result of a multi-byte source; length -1 means zero-terminated (and keeps the zero unit).
std::wstring Widen(const char* source, int length, unsigned codePage) {
  if (length == 0) return {};
  const int units = MultiByteToWideChar(codePage, 0, source, length, nullptr, 0);
  if (units <= 0) return {};
  std::wstring out(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(codePage, 0, source, length, out.data(), units);
  return out;
}

std::string Narrow(const wchar_t* source, int length, unsigned codePage, DWORD flags) {
  if (length == 0) return {};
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
