#include "graphics/rgba_png.h"

// The stream reads the PNG through a const pointer.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace tovik {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr double kMetresPerInch = 0.0254;
constexpr std::uint32_t kMaxSide = 16384;
// Up to 4096 x 4096 (64 MB of pixels): read here, a screen-sized picture takes no longer than
// through the system codec, and a small one a third of its time.
constexpr std::size_t kMaxPixels = std::size_t{1} << 24;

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

// Undoes the filter of one row in place (`line` after its filter byte, `up` the row above or
// null for the first); false for an unknown filter.
bool UnfilterRow(std::uint8_t filter, std::uint8_t* line, const std::uint8_t* up, std::size_t n) {
  constexpr std::size_t bpp = 4;
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = bpp; i < n; ++i)
        line[i] = static_cast<std::uint8_t>(line[i] + line[i - bpp]);
      return true;
    case 2:
      if (up) {
        for (std::size_t i = 0; i < n; ++i) line[i] = static_cast<std::uint8_t>(line[i] + up[i]);
      }
      return true;
    case 3:
      for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? line[i - bpp] : 0;
        const int b = up ? up[i] : 0;
        line[i] = static_cast<std::uint8_t>(line[i] + ((a + b) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? line[i - bpp] : 0;
        const int b = up ? up[i] : 0;
        const int c = (up && i >= bpp) ? up[i - bpp] : 0;
        line[i] = static_cast<std::uint8_t>(line[i] + Paeth(a, b, c));
      }
      return true;
    default:
      return false;
  }
}

struct Span {
  const std::uint8_t* bytes = nullptr;
  std::uint32_t size = 0;
};

// The zlib stream of the data chunks, inflated a row at a time: no copy of the whole picture
// is ever made besides the bitmap. Strict: any error zlib reports (a bad header, a preset
// dictionary, an invalid or incomplete code, a reference before the start, a wrong checksum),
// a stream that holds more or fewer bytes than the rows, or a byte after its checksum fails.
class RowInflater {
 public:
  explicit RowInflater(const std::vector<Span>& chunks) : chunks_(chunks) {
    ready_ = inflateInit(&stream_) == Z_OK;
  }
  ~RowInflater() {
    if (ready_) inflateEnd(&stream_);
  }
  RowInflater(const RowInflater&) = delete;
  RowInflater& operator=(const RowInflater&) = delete;

  // Fills the row; false when the stream cannot.
  bool Read(std::uint8_t* row, std::size_t size) {
    return Pump(row, size) && stream_.avail_out == 0;
  }

  // True when the stream ended with the last row and nothing follows its checksum.
  bool EndsHere() {
    std::uint8_t spare = 0;  // one byte of room shows a stream that goes on
    if (!Pump(&spare, 1) || !ended_ || stream_.avail_out != 1 || stream_.avail_in != 0)
      return false;
    for (; next_ < chunks_.size(); ++next_) {
      if (chunks_[next_].size != 0) return false;
    }
    return true;
  }

 private:
  bool Pump(std::uint8_t* out, std::size_t size) {
    if (!ready_) return false;
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(size);
    while (stream_.avail_out > 0 && !ended_) {
      for (; stream_.avail_in == 0 && next_ < chunks_.size(); ++next_) {
        stream_.next_in = chunks_[next_].bytes;
        stream_.avail_in = chunks_[next_].size;
      }
      const int status = inflate(&stream_, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        ended_ = true;
      } else if (status != Z_OK) {
        return false;  // an error, or input that ran out
      }
    }
    return true;
  }

  const std::vector<Span>& chunks_;
  std::size_t next_ = 0;
  z_stream stream_ = {};
  bool ready_ = false, ended_ = false;
};

// A bitmap's pixels, locked for writing as 32-bit ARGB while it lives.
class LockedForWriting {
 public:
  LockedForWriting(GpBitmap* bitmap, INT width, INT height) : bitmap_(bitmap) {
    const Gdiplus::Rect all(0, 0, width, height);
    locked_ = gdip::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeWrite,
                                       PixelFormat32bppARGB, &data_) == Gdiplus::Ok;
  }
  ~LockedForWriting() {
    if (locked_) gdip::GdipBitmapUnlockBits(bitmap_, &data_);
  }
  LockedForWriting(const LockedForWriting&) = delete;
  LockedForWriting& operator=(const LockedForWriting&) = delete;

  explicit operator bool() const { return locked_; }
  std::uint8_t* Row(std::size_t y) const {
    return static_cast<std::uint8_t*>(data_.Scan0) + static_cast<std::ptrdiff_t>(y) * data_.Stride;
  }

 private:
  GpBitmap* bitmap_;
  Gdiplus::BitmapData data_ = {};
  bool locked_ = false;
};

struct PngParts {
  std::uint32_t width = 0, height = 0;
  std::optional<PointF> resolution;
  std::vector<Span> data;
};

// The header, resolution and data chunks of a PNG of the one supported kind.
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
      parts.data.push_back({data, length});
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
  const std::size_t width = parts->width, height = parts->height, n = width * 4;
  GdiplusPtr<GpImage> image;
  GpBitmap* bitmap = nullptr;
  if (gdip::GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                      PixelFormat32bppARGB, nullptr, &bitmap) != Gdiplus::Ok) {
    return {};
  }
  image.reset(bitmap);
  {
    const LockedForWriting pixels(bitmap, static_cast<INT>(width), static_cast<INT>(height));
    if (!pixels) return {};
    RowInflater rows(parts->data);
    Bytes row(n + 1), previous(n + 1);  // each with its filter byte first
    for (std::size_t y = 0; y < height; ++y) {
      if (!rows.Read(row.data(), row.size()) ||
          !UnfilterRow(row[0], row.data() + 1, y > 0 ? previous.data() + 1 : nullptr, n)) {
        return {};
      }
      const std::uint8_t* rgba = row.data() + 1;
      std::uint8_t* bgra = pixels.Row(y);
      for (std::size_t x = 0; x < width; ++x, rgba += 4, bgra += 4) {
        bgra[0] = rgba[2];
        bgra[1] = rgba[1];
        bgra[2] = rgba[0];
        bgra[3] = rgba[3];
      }
      row.swap(previous);
    }
    if (!rows.EndsHere()) return {};
  }
  const PointF dpi = parts->resolution.value_or(PointF(96.0f, 96.0f));
  gdip::GdipBitmapSetResolution(bitmap, dpi.X, dpi.Y);
  return image;
}

}  // namespace tovik
