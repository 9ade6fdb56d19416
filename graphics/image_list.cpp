/*
 * Builds and edits ImageList's 1-based frame list and the strips it reads and writes. Inputs are
 * decoded through LoadCachedImage into a local ImageHolder and measured with ImageSizeOf. Frames
 * are stored as PNG bytes with their width and height, and new frames come from GDI+ area clones
 * or from CropImage drawing into a fresh ARGB bitmap. Each mutator keeps totalWidth_, height_ and
 * count_ beside items_, and Valid checks indexes against count_. JoinImagesToStrip writes the
 * separator layout that SplitAtColorKey reads: one one-pixel column after each image.
 */
#include "graphics/image_list.h"
#include "graphics/gdiplus_holders.h"

#include <algorithm>

#include "graphics/canvas.h"
#include "graphics/decoded_image_cache.h"
#include "graphics/geometry.h"
#include "graphics/image_encoding.h"
#include "graphics/image_holder.h"

namespace tovik {

namespace {

// Takes ownership so the clone is disposed of after encoding; a null clone gives empty bytes.
Bytes EncodeAndDispose(GpBitmap* bitmap) {
  GdiplusPtr<GpImage> owned(bitmap);
  return owned ? EncodeArgbPng(owned.get()) : Bytes();
}

// Draws the four guide lines a nine-grid frame needs around its middle.
void MarkMiddle(GpBitmap* frame, REAL width, REAL height) {
  Canvas canvas;
  if (!canvas.BeginOnImage(frame)) return;
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(0xFFFF00FF, 1, Gdiplus::UnitWorld, pen.Receive());
  // Integer halves leave the middle row and column unmarked between two lines: height 15 gives
  // midY 7 and lines at rows 6 and 8.
  const REAL midY = static_cast<REAL>(static_cast<int>(height) / 2);
  const REAL midX = static_cast<REAL>(static_cast<int>(width) / 2);
  canvas.DrawLine(pen.get(), 0, midY - 1, width, midY - 1);
  canvas.DrawLine(pen.get(), 0, midY + 1, width, midY + 1);
  canvas.DrawLine(pen.get(), midX - 1, 0, midX - 1, height);
  canvas.DrawLine(pen.get(), midX + 1, 0, midX + 1, height);
  canvas.EndDrawing();
}

}  // namespace

// Clear resets the key to the default, so the key is set after it and before the split that reads
// it.
int ImageList::LoadStrip(const Bytes& strip, COLORREF key) {
  Clear();
  colorKey_ = key;
  return SplitAtColorKey(strip);
}

COLORREF ImageList::ResetWithKey(COLORREF key) {
  Clear();
  colorKey_ = key;
  return key;
}

int ImageList::CutStrip(const Bytes& strip, int frameSize, int mark, bool horizontal) {
  // Only the count and items are reset here; the colour key survives and both sizes are
  // overwritten below.
  count_ = 0;
  items_.clear();
  ImageHolder holder;
  LoadCachedImage(strip, holder);
  const auto [W, H] = ImageSizeOf(holder.Image());
  totalWidth_ = W;
  height_ = H;
  // A frame size below 1 would never move along the strip.
  if (frameSize < 1) return count_;
  const int length = horizontal ? W : H;
  // Example: a 100-wide horizontal strip with frameSize 30 gives frames at 0, 30, 60 and 90, the
  // last one 10 wide, four in all. An image that does not decode measures 0 and gives no frames.
  for (int at = 0; at < length; at += frameSize) {
    // The last frame of a strip that is not a whole number of frames is cut short at the edge;
    // it never repeats the previous frame.
    const int size = std::min(frameSize, length - at);
    const int fw = horizontal ? size : W;
    const int fh = horizontal ? H : size;
    GpBitmap* frame = nullptr;
    gdip::GdipCloneBitmapArea(static_cast<REAL>(horizontal ? at : 0),
                              static_cast<REAL>(horizontal ? 0 : at), static_cast<REAL>(fw),
                              static_cast<REAL>(fh), PixelFormat32bppARGB,
                              static_cast<GpBitmap*>(holder.Image()), &frame);
    if (frame && mark != 0) MarkMiddle(frame, static_cast<REAL>(fw), static_cast<REAL>(fh));
    // A failed clone still adds an item, with empty bytes but the computed size.
    items_.push_back({EncodeAndDispose(frame), fw, fh});
  }
  count_ = static_cast<std::int32_t>(items_.size());
  return count_;
}

int ImageList::CutHorizontalStrip(const Bytes& strip, int frameWidth, int mark) {
  return CutStrip(strip, frameWidth, mark, true);
}

int ImageList::CutVerticalStrip(const Bytes& strip, int frameHeight, int mark) {
  return CutStrip(strip, frameHeight, mark, false);
}

int ImageList::AddFrames(const Bytes& strip, int count, int frameWidth, int frameHeight) {
  Clear();
  // Clear also resets the key to the default. Frames come from the top row of the strip, and
  // AddImage skips any crop that gave empty bytes, so count_ can end below count.
  for (int i = 1; i <= count; ++i) AddImage(CropFrame(i, strip, 0, frameWidth, frameHeight));
  return count_;
}

int ImageList::AddImage(const Bytes& image) {
  if (image.empty()) return 0;
  ImageHolder holder;
  LoadCachedImage(image, holder);
  const auto [w, h] = ImageSizeOf(holder.Image());
  // Only the first image added to an empty list sets the height; later ones only add to
  // totalWidth_. An image that does not decode is still added, measured 0 x 0.
  if (height_ <= 0) height_ = h;
  items_.push_back({image, w, h});
  ++count_;
  totalWidth_ += w;
  return count_;
}

int ImageList::RemoveImage(int index) {
  // height_ is left as it was, even when the last image goes.
  if (index < 1 || index > static_cast<int>(items_.size())) return 0;
  totalWidth_ -= items_[static_cast<std::size_t>(index - 1)].width;
  items_.erase(items_.begin() + (index - 1));
  --count_;
  return 1;
}

int ImageList::SplitAtColorKey(const Bytes& strip) {
  if (strip.empty()) return 0;
  ImageHolder holder;
  LoadCachedImage(strip, holder);
  auto* bitmap = static_cast<GpBitmap*>(holder.Image());
  const auto [W, H] = ImageSizeOf(bitmap);
  totalWidth_ = W;
  height_ = H;
  const ARGB key = ToArgb(colorKey_);
  int start = 0;
  // Scans row 2 from column 1. Each key pixel ends a frame at the column before it, and the next
  // frame starts after it. Example: width 10 with a key at x = 4 gives frames 0..3 (4 wide) and
  // 5..9 (5 wide). A pixel that cannot be read counts as not the key.
  for (int x = 1; x < W; ++x) {
    ARGB colour = 0;
    if (gdip::GdipBitmapGetPixel(bitmap, x, 2, &colour) != Gdiplus::Ok || colour != key) continue;
    const int width = x - start;
    // Cropped from the decoded strip: PNG is lossless, so this is what cropping the strip's
    // PNG re-encoding gave, without encoding and decoding it once per frame.
    items_.push_back({CropImage(bitmap, RectF(static_cast<REAL>(start), 0,
                                              static_cast<REAL>(width), static_cast<REAL>(H))),
                      width, H});
    start = x + 1;
  }
  // A strip ending in a key column leaves start equal to W and adds no trailing frame.
  if (start < W) {
    GpBitmap* rest = nullptr;
    gdip::GdipCloneBitmapAreaI(start, 0, W - start, H, PixelFormat32bppARGB, bitmap, &rest);
    items_.push_back({EncodeAndDispose(rest), W - start, H});
  }
  count_ = static_cast<std::int32_t>(items_.size());
  return count_;
}

Bytes ImageList::ImageBytes(int index) const {
  return Valid(index) ? items_[static_cast<std::size_t>(index - 1)].bytes : Bytes();
}

int ImageList::ImageWidth(int index) const {
  return Valid(index) ? items_[static_cast<std::size_t>(index - 1)].width : 0;
}

int ImageList::ImageHeight(int index) const {
  return Valid(index) ? items_[static_cast<std::size_t>(index - 1)].height : 0;
}

void ImageList::Clear() {
  totalWidth_ = 0;
  height_ = 0;
  count_ = 0;
  items_.clear();
  colorKey_ = kDefaultColorKey;
}

Bytes ImageList::JoinToStrip(std::optional<COLORREF> separator) const {
  std::vector<Bytes> images;
  for (const ImageListItem& item : items_) images.push_back(item.bytes);
  // With no separator given, the list's own key is used.
  return JoinImagesToStrip(images, separator.value_or(colorKey_));
}

COLORREF ImageList::ColorKey(std::optional<COLORREF> key) {
  // Sets the key only when one is given; either way it returns the key now in force.
  if (key) colorKey_ = *key;
  return colorKey_;
}

int ImageList::ReplaceImage(int index, const Bytes& image) {
  if (index < 1 || index > static_cast<int>(items_.size())) return 0;
  ImageListItem& item = items_[static_cast<std::size_t>(index - 1)];
  item.bytes = image;
  totalWidth_ -= item.width;
  ImageHolder holder;
  // When the new bytes do not decode, the old width and height stay, so totalWidth_ nets to no
  // change although the bytes were replaced.
  if (LoadCachedImage(image, holder) == Gdiplus::Ok) {
    const auto [w, h] = ImageSizeOf(holder.Image());
    item.width = w;
    item.height = h;
  }
  totalWidth_ += item.width;
  return 1;
}

Bytes CropFrame(int frame, const Bytes& strip, int y, std::optional<int> width,
                std::optional<int> height) {
  ImageHolder holder;
  LoadCachedImage(strip, holder);
  const auto [W, H] = ImageSizeOf(holder.Image());
  // A missing width or height takes the whole image's, so frame 1 with no sizes is the whole
  // image.
  const int w = width.value_or(W);
  const int h = height.value_or(H);
  GpBitmap* part = nullptr;
  gdip::GdipCloneBitmapAreaI((frame - 1) * w, y, w, h, 0,
                             static_cast<GpBitmap*>(holder.Image()), &part);
  return EncodeAndDispose(part);
}

Bytes CropImageBytes(const Bytes& image, const RectF& part) {
  ImageHolder source;
  LoadCachedImage(image, source);
  return CropImage(source.Image(), part);
}

Bytes CropImage(GpImage* image, const RectF& part) {
  // The part's size is truncated to whole pixels, and the part is drawn at its own size at the
  // origin of the new bitmap.
  GdiplusPtr<GpImage> bitmap =
      NewArgbBitmap<GpImage>(static_cast<int>(part.Width), static_cast<int>(part.Height));
  if (!bitmap) return {};
  Canvas canvas;
  canvas.BeginOnImage(bitmap.get());
  canvas.DrawImageRectRect(image, RectF(0, 0, part.Width, part.Height), part);
  canvas.EndDrawing();  // flushes the drawing before it is encoded
  return EncodeArgbPng(bitmap.get());
}

Bytes JoinImagesToStrip(const std::vector<Bytes>& images, COLORREF separator) {
  std::vector<ImageHolder> holders(images.size());
  // Starts at the image count, one separator column per image, then adds each width; the height is
  // the tallest image's. Example: widths 16 and 20 give 38, with image 0 at x 0, a separator at
  // 16, image 1 at 17 and a separator at 37.
  int width = static_cast<int>(images.size());
  int height = 0;
  std::vector<std::pair<int, int>> sizes;
  for (std::size_t i = 0; i < images.size(); ++i) {
    LoadCachedImage(images[i], holders[i]);
    sizes.push_back(ImageSizeOf(holders[i].Image()));
    width += sizes.back().first;
    height = std::max(height, sizes.back().second);
  }
  GdiplusPtr<GpImage> bitmap = NewArgbBitmap<GpImage>(width, height);
  if (!bitmap) return {};
  Canvas canvas;
  canvas.BeginOnImage(bitmap.get());
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(ToArgb(separator), 1, Gdiplus::UnitPixel, pen.Receive());
  int x = 0;
  for (std::size_t i = 0; i < images.size(); ++i) {
    // An image that does not decode takes no columns; its separator still follows.
    if (holders[i].Image()) canvas.DrawImageAt(holders[i].Image(), static_cast<REAL>(x), 0);
    x += sizes[i].first + 1;
    // The separator goes in column x - 1, right after the image's columns, and the line extends
    // past the bitmap's height.
    canvas.DrawLine(pen.get(), static_cast<REAL>(x - 1), 0, static_cast<REAL>(x - 1),
                    static_cast<REAL>(height + 1));
    // Each holder is disposed of once drawn rather than all at return.
    holders[i].Dispose();
  }
  canvas.EndDrawing();
  return SaveImageToBytes(bitmap.get(), kPngFormat);
}

}  // namespace tovik
