#include "graphics/rgba_png.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace tovik {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr double kMetresPerInch = 0.0254;
constexpr std::uint32_t kMaxSide = 16384;
// Up to 512 x 512: the largest built-in picture has a fifth of that. A larger one (a photo, a
// screen-sized picture) decodes faster in the system codec, whose lookups then matter little.
constexpr std::size_t kMaxPixels = std::size_t{1} << 18;

std::uint32_t PixelsPerMetre(REAL dpi) {
  return static_cast<std::uint32_t>(std::lround(dpi / kMetresPerInch));
}

REAL DotsPerInch(std::uint32_t pixelsPerMetre) {
  return static_cast<REAL>(pixelsPerMetre * kMetresPerInch);
}

std::uint32_t ReadBig32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void AppendBig32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(Bytes& out, const char* type, const Bytes& data) {
  AppendBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  AppendBig32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// What the PNG filters predict from: left, up and up-left.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes the row filters in place; false for an unknown filter.
bool Unfilter(Bytes& rows, std::size_t width, std::size_t height) {
  constexpr std::size_t bpp = 4;
  const std::size_t stride = width * bpp + 1, n = width * bpp;
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = rows.data() + y * stride;
    std::uint8_t* line = row + 1;
    const std::uint8_t* up = y > 0 ? line - stride : nullptr;
    switch (row[0]) {
      case 0:
        break;
      case 1:
        for (std::size_t i = bpp; i < n; ++i)
          line[i] = static_cast<std::uint8_t>(line[i] + line[i - bpp]);
        break;
      case 2:
        if (up) {
          for (std::size_t i = 0; i < n; ++i) line[i] = static_cast<std::uint8_t>(line[i] + up[i]);
        }
        break;
      case 3:
        for (std::size_t i = 0; i < n; ++i) {
          const int a = i >= bpp ? line[i - bpp] : 0;
          const int b = up ? up[i] : 0;
          line[i] = static_cast<std::uint8_t>(line[i] + ((a + b) >> 1));
        }
        break;
      case 4:
        for (std::size_t i = 0; i < n; ++i) {
          const int a = i >= bpp ? line[i - bpp] : 0;
          const int b = up ? up[i] : 0;
          const int c = (up && i >= bpp) ? up[i - bpp] : 0;
          line[i] = static_cast<std::uint8_t>(line[i] + Paeth(a, b, c));
        }
        break;
      default:
        return false;
    }
  }
  return true;
}

// The `size` bytes a zlib stream holds. Nothing for any error zlib reports (a bad header, a
// preset dictionary, an invalid or incomplete code, a reference before the start, a wrong
// checksum), for a stream that holds more or fewer bytes, or for bytes after its checksum.
std::optional<Bytes> InflateExactly(const Bytes& stream, std::size_t size) {
  // One byte of room past the size: a longer stream shows by filling it, and the buffer is never
  // empty.
  const std::size_t room = size + 1;
  uLongf produced = static_cast<uLongf>(room);
  uLong consumed = static_cast<uLong>(stream.size());
  if (room == 0 || produced != room || consumed != stream.size()) return {};  // beyond zlib's sizes
  Bytes out(room);
  if (uncompress2(out.data(), &produced, stream.data(), &consumed) != Z_OK || produced != size ||
      consumed != stream.size()) {
    return {};
  }
  out.resize(size);
  return out;
}

struct PngParts {
  std::uint32_t width = 0, height = 0;
  std::optional<PointF> resolution;
  Bytes compressed;
};

// The header, resolution and joined pixel data of a PNG of the one supported kind.
std::optional<PngParts> SplitRgbaPng(const Bytes& png) {
  if (png.size() < 8 + 25 + 12 || std::memcmp(png.data(), kSignature, 8) != 0) return {};
  PngParts parts;
  bool header = false, ended = false, dataSeen = false, dataClosed = false;
  for (std::size_t at = 8; at < png.size();) {
    if (ended || png.size() - at < 12) return {};
    const std::uint32_t length = ReadBig32(png.data() + at);
    if (length > png.size() - at - 12) return {};
    const std::uint8_t* type = png.data() + at + 4;
    const std::uint8_t* data = type + 4;
    if (Crc32(type, length + 4) != ReadBig32(data + length)) return {};
    const bool isData = std::memcmp(type, "IDAT", 4) == 0;
    if (dataSeen && !isData) dataClosed = true;
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return {};
      parts.width = ReadBig32(data);
      parts.height = ReadBig32(data + 4);
      // 8-bit RGBA, deflate, standard filters, not interlaced.
      if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return {};
      header = true;
    } else if (isData) {
      if (dataClosed) return {};
      dataSeen = true;
      parts.compressed.insert(parts.compressed.end(), data, data + length);
    } else if (std::memcmp(type, "pHYs", 4) == 0) {
      if (dataSeen || length != 9 || data[8] != 1 || parts.resolution) return {};
      parts.resolution = PointF(DotsPerInch(ReadBig32(data)), DotsPerInch(ReadBig32(data + 4)));
    } else if (std::memcmp(type, "IEND", 4) == 0 && length == 0) {
      ended = true;
    } else {
      return {};
    }
    at += 12 + length;
  }
  if (!ended || !dataSeen || parts.width == 0 || parts.height == 0 || parts.width > kMaxSide ||
      parts.height > kMaxSide ||
      static_cast<std::size_t>(parts.width) * parts.height > kMaxPixels) {
    return {};
  }
  return parts;
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}

REAL ResolutionThroughPng(REAL dpi) { return DotsPerInch(PixelsPerMetre(dpi)); }

Bytes EncodeRgbaPng(GpImage* image) {
  Gdiplus::PixelFormat format = 0;
  UINT width = 0, height = 0;
  REAL dpiX = 0, dpiY = 0;
  if (!image || gdip::GdipGetImagePixelFormat(image, &format) != Gdiplus::Ok ||
      format != PixelFormat32bppARGB || gdip::GdipGetImageWidth(image, &width) != Gdiplus::Ok ||
      gdip::GdipGetImageHeight(image, &height) != Gdiplus::Ok || width == 0 || height == 0 ||
      gdip::GdipGetImageHorizontalResolution(image, &dpiX) != Gdiplus::Ok ||
      gdip::GdipGetImageVerticalResolution(image, &dpiY) != Gdiplus::Ok) {
    return {};
  }
  Gdiplus::BitmapData locked = {};
  const Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  if (gdip::GdipBitmapLockBits(static_cast<GpBitmap*>(image), &all, Gdiplus::ImageLockModeRead,
                               PixelFormat32bppARGB, &locked) != Gdiplus::Ok) {
    return {};
  }
  const std::size_t rowBytes = std::size_t{width} * 4 + 1;
  Bytes raw(rowBytes * height);
  for (UINT y = 0; y < height; ++y) {
    const auto* source = static_cast<const std::uint8_t*>(locked.Scan0) +
                         static_cast<std::ptrdiff_t>(y) * locked.Stride;
    std::uint8_t* row = raw.data() + y * rowBytes;
    row[0] = 0;  // no filter
    for (UINT x = 0; x < width; ++x) {
      const std::uint8_t* bgra = source + x * 4;
      std::uint8_t* rgba = row + 1 + x * 4;
      rgba[0] = bgra[2];
      rgba[1] = bgra[1];
      rgba[2] = bgra[0];
      rgba[3] = bgra[3];
    }
  }
  gdip::GdipBitmapUnlockBits(static_cast<GpBitmap*>(image), &locked);

  Bytes header;
  AppendBig32(header, width);
  AppendBig32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Bytes density;
  AppendBig32(density, PixelsPerMetre(dpiX));
  AppendBig32(density, PixelsPerMetre(dpiY));
  density.push_back(1);  // per metre
  // zlib around deflate blocks that are stored as they are.
  Bytes zlib = {0x78, 0x01};
  constexpr std::size_t kMaxStored = 0xFFFF;
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t n = std::min(kMaxStored, raw.size() - at);
    const bool last = at + n == raw.size();
    zlib.push_back(last ? 1 : 0);
    zlib.push_back(static_cast<std::uint8_t>(n));
    zlib.push_back(static_cast<std::uint8_t>(n >> 8));
    zlib.push_back(static_cast<std::uint8_t>(~n));
    zlib.push_back(static_cast<std::uint8_t>(~n >> 8));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (last) break;
  }
  AppendBig32(zlib, static_cast<std::uint32_t>(adler32_z(1, raw.data(), raw.size())));

  Bytes png(std::begin(kSignature), std::end(kSignature));
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "pHYs", density);
  AppendChunk(png, "IDAT", zlib);
  AppendChunk(png, "IEND", {});
  return png;
}

GdiplusPtr<GpImage> DecodeRgbaPng(const Bytes& png) {
  std::optional<PngParts> parts = SplitRgbaPng(png);
  if (!parts) return {};
  const std::size_t width = parts->width, height = parts->height;
  std::optional<Bytes> rows = InflateExactly(parts->compressed, height * (width * 4 + 1));
  if (!rows || !Unfilter(*rows, width, height)) return {};

  GdiplusPtr<GpImage> image;
  GpBitmap* bitmap = nullptr;
  if (gdip::GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                      PixelFormat32bppARGB, nullptr, &bitmap) != Gdiplus::Ok) {
    return {};
  }
  image.reset(bitmap);
  Gdiplus::BitmapData locked = {};
  const Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  if (gdip::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                               &locked) != Gdiplus::Ok) {
    return {};
  }
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* rgba = rows->data() + y * (width * 4 + 1) + 1;
    auto* bgra =
        static_cast<std::uint8_t*>(locked.Scan0) + static_cast<std::ptrdiff_t>(y) * locked.Stride;
    for (std::size_t x = 0; x < width; ++x, rgba += 4, bgra += 4) {
      bgra[0] = rgba[2];
      bgra[1] = rgba[1];
      bgra[2] = rgba[0];
      bgra[3] = rgba[3];
    }
  }
  gdip::GdipBitmapUnlockBits(bitmap, &locked);
  const PointF dpi = parts->resolution.value_or(PointF(96.0f, 96.0f));
  gdip::GdipBitmapSetResolution(bitmap, dpi.X, dpi.Y);
  return image;
}

}  // namespace tovik
