// Conversions between GBK texts, UTF-16 and UTF-8, and the raw addresses system calls want.
//
// Every conversion sizes its output with a first, zero-length call to the system, so it never
// stops short. They report nothing: characters a code page lacks become its default character.
#pragma once

#include <windows.h>

#include <cstddef>

#include "services/bytes.h"

// windows.h makes CopyMemory a macro; ours copies byte by byte and must keep its name.
#ifdef CopyMemory
#undef CopyMemory
#endif

namespace tovik {

constexpr unsigned kCodePageGbk = 936;

// UTF-16 of the text read in CP_ACP, with its zero unit ("A" gives 41 00 00 00).
Bytes ToUtf16Bytes(const Text& text);
// UTF-16 of the text read in 936 with its zero unit unless dropTerminator; "" gives no bytes.
Bytes GbkToUtf16(const Text& text, bool dropTerminator = false);
// Converts exactly the units the buffer holds; a zero unit inside ends the text.
Text Utf16ToGbk(const Bytes& utf16);
Bytes MultiByteToUtf16(const Text& text, unsigned codePage = CP_UTF8);
// Reads up to the buffer's first zero unit (or its end when it has none).
Text Utf16ToMultiByte(const Bytes& utf16, unsigned codePage = CP_ACP);
Text GbkToUtf8(const Text& gbk);
// Converts all bytes of the buffer; a zero byte inside ends the text.
Text Utf8ToGbk(const Bytes& utf8);
inline Text Utf8ToGbk(const Text& utf8) { return Utf8ToGbk(ToBytes(utf8)); }

// The first n characters: a double-byte character and a printable single byte count one each;
// full-width ASCII forms and the two star signs come back as their single-byte forms.
Text LeftCharacters(const Text& text, int n);

// Convenience for wide system calls: UTF-16 as a std::wstring (no embedded terminator).
std::wstring ToWide(const Text& text, unsigned codePage = CP_ACP);
Text FromWide(const std::wstring& text, unsigned codePage = CP_ACP);

// Addresses for system calls.
inline const char* TextPointer(const Text& text) { return text.c_str(); }
inline char* TextBufferPointer(Text& buffer) { return buffer.data(); }
inline std::uint8_t* BytesPointer(Bytes& bytes) { return bytes.empty() ? nullptr : bytes.data(); }
inline const std::uint8_t* BytesPointer(const Bytes& bytes) {
  return bytes.empty() ? nullptr : bytes.data();
}
// The first data byte's address even for an empty buffer, for calls that take a length with it.
inline std::uint8_t* BytesPointerUnchecked(Bytes& bytes) { return bytes.data(); }
template <typename T>
T* VariableAddress(T& variable) { return &variable; }

// Forward, one byte at a time, so an overlapping copy gives the same bytes everywhere.
void CopyMemory(void* destination, const void* source, std::size_t n);

}  // namespace tovik
