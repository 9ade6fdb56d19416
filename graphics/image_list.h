// ImageList: an ordered list of small images kept as encoded bytes, 1-based.
//
// Lists are loaded from and joined into strips: a separator strip has each frame followed by a
// one-pixel column in the colour key (magenta by default), found by the key pixels in row 2;
// a fixed-size strip has frames of one width (or height) and no separators. Frames the list
// makes are PNG. Copies are deep.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/gdiplus_api.h"
#include "services/bytes.h"

namespace tovik {

inline constexpr COLORREF kDefaultColorKey = 0xFF00FF;

struct ImageListItem {
  Bytes bytes;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class ImageList {
 public:
  int LoadStrip(const Bytes& strip, COLORREF key = kDefaultColorKey);
  COLORREF ResetWithKey(COLORREF key = kDefaultColorKey);
  // Frames of `frameWidth` side by side; with `mark`, each frame gets nine-grid guide lines.
  int CutHorizontalStrip(const Bytes& strip, int frameWidth, int mark = 0);
  int CutVerticalStrip(const Bytes& strip, int frameHeight, int mark = 0);
  int AddFrames(const Bytes& strip, int count, int frameWidth, int frameHeight);
  int AddImage(const Bytes& image);
  int RemoveImage(int index);
  // Appends the frames of a separator strip.
  int SplitAtColorKey(const Bytes& strip);
  Bytes ImageBytes(int index) const;
  int Count() const { return count_; }
  int TotalWidth() const { return totalWidth_; }
  int Height() const { return height_; }
  int ImageWidth(int index) const;
  int ImageHeight(int index) const;
  void Clear();
  Bytes JoinToStrip(std::optional<COLORREF> separator = {}) const;
  COLORREF ColorKey(std::optional<COLORREF> key = {});
  int HasImages() const { return count_ > 0 && totalWidth_ > 0 ? 1 : 0; }
  int ReplaceImage(int index, const Bytes& image);

 private:
  bool Valid(int index) const { return index >= 1 && index <= count_; }
  int CutStrip(const Bytes& strip, int frameSize, int mark, bool horizontal);

  std::int32_t totalWidth_ = 0;
  std::int32_t height_ = 0;
  std::int32_t count_ = 0;
  std::vector<ImageListItem> items_;
  COLORREF colorKey_ = 0;
};

// PNG of frame i (1-based) of a strip: the area ((i - 1) * width, y, width, height).
Bytes CropFrame(int frame, const Bytes& strip, int y = 0, std::optional<int> width = {},
                std::optional<int> height = {});
// PNG of a part of an image, drawn unscaled into a new 32-bit ARGB bitmap.
Bytes CropImageBytes(const Bytes& image, const RectF& part);
// The same for an image already decoded.
Bytes CropImage(GpImage* image, const RectF& part);
// PNG of a separator strip of the images.
Bytes JoinImagesToStrip(const std::vector<Bytes>& images, COLORREF separator = kDefaultColorKey);

}  // namespace tovik
