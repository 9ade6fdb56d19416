// GIF frames and delays through GDI+'s multi-frame images and property items.
#include "ui/controls/gif_frames.h"

#include <cstring>

#include "graphics/gdiplus_session.h"
#include "graphics/image_encoding.h"
#include "graphics/image_holder.h"

namespace tovik {
namespace {

GUID TimeDimension() {
  // The GUID text is parsed by TextToGuid, and its first sizeof(GUID) bytes are copied into the
  // structure.
  const Bytes bytes = TextToGuid(kFrameDimensionTime);
  GUID guid{};
  std::memcpy(&guid, bytes.data(), sizeof guid);
  return guid;
}

std::int32_t Word(const Bytes& buffer, std::size_t at) {
  std::uint32_t value = 0;
  // The four bytes are read little-endian, shifting in from the last byte: 0x0A 0x00 0x00 0x00
  // gives 10.
  for (int i = 3; i >= 0; --i) value = (value << 8) | buffer[at + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Only the low 8 bits count, so 0xAB gives 10 and 11, which ByteToHex turns into "AB".
std::int32_t HighNibble(std::int32_t byte) { return (byte & 0xFF) >> 4; }
std::int32_t LowNibble(std::int32_t byte) { return (byte & 0xFF) & 15; }

Text ByteToHex(std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return Text{kDigits[HighNibble(byte)], kDigits[LowNibble(byte)]};
}

Text ImageTypeOfBytes(const Bytes& bytes) {
  const std::uint8_t first = bytes.empty() ? 0 : bytes[0];
  switch (first) {
    case 0xFF: return "JPG";
    case 0x89: return "PNG";
    case 0x47: return "GIF";
    case 0x00: return "ICO";
    case 0x42: return "BMP";
    // Any other first byte is named by its two hexadecimal digits, so 0x25 gives "25".
    default: return ByteToHex(first);
  }
}

bool ReadPropertyItem(GpImage* image, PROPID id, PropertyItemRecord& record) {
  UINT size = 0;
  // The status is kept in lastGdiplusStatus for callers. A size smaller than the item header means
  // there is no item to read.
  lastGdiplusStatus = gdip::GdipGetPropertyItemSize(image, id, &size);
  if (lastGdiplusStatus != Gdiplus::Ok || size < sizeof(Gdiplus::PropertyItem)) return false;
  // GDI+ writes the item header and, after it, the value the header points to.
  std::vector<std::uint8_t> buffer(size, 0);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  lastGdiplusStatus = gdip::GdipGetPropertyItem(image, id, size, item);
  if (lastGdiplusStatus != Gdiplus::Ok) return false;
  record.id = static_cast<std::int32_t>(item->id);
  record.length = static_cast<std::int32_t>(item->length);
  record.type = static_cast<std::int32_t>(item->type);
  const auto* value = static_cast<const std::uint8_t*>(item->value);
  // The value is copied only when GDI+ set a value pointer; otherwise the record's value is left
  // empty.
  record.value.assign(value, value + (item->value ? item->length : 0));
  return true;
}

bool ReadFrameDelays(GpImage* image, std::vector<std::int32_t>& delays) {
  PropertyItemRecord record;
  if (!ReadPropertyItem(image, kPropertyFrameDelay, record)) return false;
  // Each delay is a four-byte word, so a 10-byte value gives two delays and the last two bytes are
  // ignored.
  const std::size_t count = record.value.size() / 4;
  delays.assign(count, 0);
  for (std::size_t i = 0; i < count; ++i) delays[i] = Word(record.value, i * 4);
  return true;
}

Bytes FrameToPng(const Bytes& image, std::int32_t index, const Text& format) {
  ImageHolder holder;
  // Each call decodes the whole picture again, and a failed load gives empty bytes. The status of
  // the frame selection is not checked, so whichever frame is active is encoded.
  if (holder.LoadBytes(image) != Gdiplus::Ok || !holder.Image()) return {};
  const GUID dimension = TimeDimension();
  gdip::GdipImageSelectActiveFrame(holder.Image(), &dimension, static_cast<UINT>(index));
  return SaveImageToBytes(holder.Image(), format);
}

std::int32_t SplitFrames(const Bytes& image, std::vector<Bytes>& frames,
                         std::vector<std::int32_t>& delays, const Text& format,
                         std::int32_t mode) {
  if (ImageTypeOfBytes(image) != "GIF") return 0;
  ImageHolder holder;
  holder.LoadBytes(image);
  if (!holder.Image()) return 0;
  const GUID dimension = TimeDimension();
  UINT count = 0;
  // A failed frame count gives no frames, but the delays are still read.
  if (gdip::GdipImageGetFrameCount(holder.Image(), &dimension, &count) != Gdiplus::Ok) count = 0;
  ReadFrameDelays(holder.Image(), delays);
  // The zero fix runs over whatever the list holds, including earlier contents when the picture
  // has no delay property.
  for (std::int32_t& delay : delays) {
    if (delay == 0) delay = kZeroFrameDelay;
  }
  // Frames are appended to the list; it is not cleared here.
  for (UINT i = 0; i < count; ++i) {
    if (mode == 1) {
      frames.push_back(FrameToPng(image, static_cast<std::int32_t>(i), format));
    } else {
      gdip::GdipImageSelectActiveFrame(holder.Image(), &dimension, i);
      frames.push_back(SaveImageToBytes(holder.Image(), format));
    }
  }
  return static_cast<std::int32_t>(count);
}

}  // namespace tovik
