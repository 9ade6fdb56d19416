// A 32 x 32 monochrome cursor file built in memory, for cursor tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "services/bytes.h"

namespace tovik::test {

inline void PutLittleEndian(Bytes& file, size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One image, its hot spot at (hotX, hotY); `type` 2 is a cursor file, 1 an icon file.
inline Bytes MakeCursorFile(int hotX, int hotY, int type = 2) {
  const int kImage = sizeof(BITMAPINFOHEADER) + 8 + 128 + 128;
  Bytes file(6 + 16 + kImage, 0);
  PutLittleEndian(file, 2, type, 2);
  PutLittleEndian(file, 4, 1, 2);
  file[6] = 32;
  file[7] = 32;
  PutLittleEndian(file, 10, hotX, 2);
  PutLittleEndian(file, 12, hotY, 2);
  PutLittleEndian(file, 14, kImage, 4);
  PutLittleEndian(file, 18, 22, 4);
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof(header);
  header.biWidth = 32;
  header.biHeight = 64;  // colour and mask
  header.biPlanes = 1;
  header.biBitCount = 1;
  std::memcpy(&file[22], &header, sizeof(header));
  PutLittleEndian(file, 22 + sizeof(header) + 4, 0x00FFFFFF, 4);  // white second entry
  // A cross in the colour plane, so the image is not all one value.
  for (int row = 0; row < 32; ++row) file[22 + sizeof(header) + 8 + row * 4] = 0x80;
  return file;
}

// True while the handle is a live cursor or icon.
inline bool CursorAlive(HCURSOR cursor) {
  ICONINFO info = {};
  if (!GetIconInfo(cursor, &info)) return false;
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return true;
}

inline POINT HotSpotOf(HCURSOR cursor) {
  ICONINFO info = {};
  if (!GetIconInfo(cursor, &info)) return POINT{-1, -1};
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
}

}  // namespace tovik::test
