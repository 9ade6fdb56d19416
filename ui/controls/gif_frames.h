// Splitting an animated GIF into PNG frames and reading its frame delays.
//
// A picture is kept as encoded bytes; a GIF becomes one PNG byte string per frame, the GIF
// decoded once for all of them. Bytes of any other type give no frames.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/gdiplus_api.h"
#include "services/bytes.h"

namespace tovik {

inline constexpr char kFrameDimensionTime[] = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
inline constexpr PROPID kPropertyFrameDelay = 0x5100;
// The delay (hundredths of a second) a frame with a zero delay gets.
inline constexpr std::int32_t kZeroFrameDelay = 7;

struct PropertyItemRecord {
  std::int32_t id = 0;
  std::int32_t length = 0;  // bytes of value
  std::int32_t type = 0;
  Bytes value;
};

// "JPG", "PNG", "GIF", "ICO" or "BMP" by the first byte (a missing byte reads as 0), else the
// byte as two upper-case hexadecimal digits.
Text ImageTypeOfBytes(const Bytes& bytes);
Text ByteToHex(std::uint8_t byte);
std::int32_t HighNibble(std::int32_t byte);
std::int32_t LowNibble(std::int32_t byte);

// Mode 1 decodes the bytes again for every frame (FrameToPng); any other mode decodes them once.
// Returns the frame count; non-GIF bytes return 0 and touch neither list. The delay list is
// replaced only when the picture has a frame-delay property; zero delays become 7.
std::int32_t SplitFrames(const Bytes& image, std::vector<Bytes>& frames,
                         std::vector<std::int32_t>& delays, const Text& format,
                         std::int32_t mode = 0);
// False (the list unchanged) when the image has no frame-delay property.
bool ReadFrameDelays(GpImage* image, std::vector<std::int32_t>& delays);
bool ReadPropertyItem(GpImage* image, PROPID id, PropertyItemRecord& record);
// Frame `index` (from 0, time dimension) of the bytes, encoded in the format.
Bytes FrameToPng(const Bytes& image, std::int32_t index, const Text& format);

}  // namespace tovik
