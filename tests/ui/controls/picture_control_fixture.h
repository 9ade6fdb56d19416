// What the shape, link, slideshow, GIF and progress tests share: reading a control's buffer,
// colour tests on premultiplied pixels, a multi-frame GIF writer and the heap counter of the
// create-and-destroy cycles.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "tests/graphics/graphics_test_support.h"
#include "tests/ui/controls/test_control.h"
#include "tests/ui/window/compose_fixture.h"

namespace tovik::test {

inline int AlphaOf(std::uint32_t p) { return static_cast<int>(p >> 24); }
inline int RedOf(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int GreenOf(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int BlueOf(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
// Mostly one channel (premultiplied values compare fine: all three scale alike).
inline bool IsReddish(std::uint32_t p) {
  return AlphaOf(p) > 60 && RedOf(p) > GreenOf(p) + 40 && RedOf(p) > BlueOf(p) + 40;
}
inline bool IsGreenish(std::uint32_t p) {
  return AlphaOf(p) > 60 && GreenOf(p) > RedOf(p) + 40 && GreenOf(p) > BlueOf(p) + 40;
}
inline bool IsBluish(std::uint32_t p) {
  return AlphaOf(p) > 60 && BlueOf(p) > RedOf(p) + 40 && BlueOf(p) > GreenOf(p) + 40;
}

class PictureControlTest : public ControlTest {
 protected:
  HDC Buffer(int index) { return RecordOf(index).bufferDc; }
  std::uint32_t Pixel(int index, int x, int y) { return PixelOf(Buffer(index), x, y); }
  // Pixels of the buffer that pass.
  template <typename Test>
  int Count(int index, int width, int height, Test passes) {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += passes(Pixel(index, x, y)) ? 1 : 0;
    return n;
  }
};

// One frame of a GIF: one colour index of the four-colour table, and its delay.
struct GifFrame {
  std::uint8_t colourIndex = 1;
  std::uint16_t delay = 10;  // hundredths of a second
};

// A GIF89a of width x height with a table of black, red, green, blue and one frame per entry,
// each with its graphic control block. The pixel codes are written uncompressed (a clear code
// before every pair keeps every code three bits wide).
inline Bytes MakeGif(int width, int height, const std::vector<GifFrame>& frames) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  auto word = [&out](int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  };
  word(width);
  word(height);
  out.insert(out.end(), {0x91, 0, 0});
  out.insert(out.end(), {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
  for (const GifFrame& frame : frames) {
    out.insert(out.end(), {0x21, 0xF9, 4, 0x04});
    word(frame.delay);
    out.insert(out.end(), {0, 0});
    out.push_back(0x2C);
    word(0);
    word(0);
    word(width);
    word(height);
    out.push_back(0);
    out.push_back(2);  // minimum code size
    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int bitCount = 0;
    auto code = [&](std::uint32_t value) {
      bits |= value << bitCount;
      bitCount += 3;
      while (bitCount >= 8) {
        data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        bits >>= 8;
        bitCount -= 8;
      }
    };
    const int pixels = width * height;
    for (int i = 0; i < pixels; ++i) {
      if (i % 2 == 0) code(4);
      code(frame.colourIndex);
    }
    code(5);
    if (bitCount > 0) data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, data.size() - at);
      out.push_back(static_cast<std::uint8_t>(n));
      out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                 data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

// Bytes in busy blocks of every heap of the process (GDI+ and the C++ runtime allocate there).
inline SIZE_T HeapBytesInUse() {
  std::vector<HANDLE> heaps(64);
  const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  SIZE_T total = 0;
  for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    }
    HeapUnlock(heaps[i]);
  }
  return total;
}

}  // namespace tovik::test
