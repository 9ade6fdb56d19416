// SkinPainter::DrawState and the nine-grid analysis it relies on.
#include <algorithm>
#include <functional>

#include "graphics/decoded_image_cache.h"
#include "graphics/image_holder.h"
#include "graphics/nine_grid.h"
#include "graphics/skin_painter.h"

namespace tovik {

namespace {

// Pieces no wider or taller than this are skipped, so the zero rectangles left for missing cut
// lines draw nothing.
constexpr double kNearZero = 1e-7;

// Finds up to two guides on one axis, probing outwards from the middle; `isGuide` tests one
// position. Returns (first, second) with first <= second, or (size, size) for none; a lone
// guide right of the middle is ignored, one at or left of it gives a single cut line.
std::pair<int, int> FindGuides(int size, const std::function<bool(int)>& isGuide) {
  // Probes in pairs outwards: `before` runs from middle down to 1 and `after` from middle+1 up to
  // size-1, so position 0 is never tested. For size 10 with guides at 2 and 7, k=2 puts 7 into
  // second, k=4 puts 2 into first, and (2, 7) comes back.
  const int middle = size / 2;
  int first = -1;
  int second = -1;
  for (int k = 1; k <= size - middle; ++k) {
    const int before = middle - k + 1;
    if (before > 0 && isGuide(before)) (first < 0 ? first : second) = before;
    const int after = middle + k;
    if (after < size && isGuide(after)) (second < 0 ? second : first) = after;
    if (first >= 0 && second >= 0) break;
  }
  if (first >= 0 && second >= 0) return {std::min(first, second), std::max(first, second)};
  if (first >= 0) return {first, first};
  return {size, size};
}

// Fills data.sourceRects and data.wholeImage from the bitmap's guide pixels.
std::int32_t ReadGuides(GpBitmap* bitmap, NineGridData& data) {
  UINT w = 0;
  UINT h = 0;
  gdip::GdipGetImageWidth(bitmap, &w);
  gdip::GdipGetImageHeight(bitmap, &h);
  // When the size reads as 0, FindGuides returns (0, 0), the image counts as whole and the result
  // is 0.
  const int W = static_cast<int>(w);
  const int H = static_cast<int>(h);
  const auto guideAt = [bitmap](int x, int y) {
    ARGB colour = 0;
    return gdip::GdipBitmapGetPixel(bitmap, x, y, &colour) == Gdiplus::Ok && colour == kGuidePixel;
  };
  // Column cuts come from row 1 and row cuts from column 1, with C <= B and G <= F; an axis
  // without guides returns the image's side.
  const auto [C, B] = FindGuides(W, [&](int x) { return guideAt(x, 1); });
  const auto [G, F] = FindGuides(H, [&](int y) { return guideAt(1, y); });
  if (C == W && G == H) {
    data.wholeImage = 1;
    return (H << 16) | W;
  }
  const bool columns = C < W;
  const bool rows = G < H;
  const bool twoColumns = B != C;
  const bool twoRows = F != G;
  // Corners stop one pixel short of the first guide, or take the full side when that axis has no
  // guides. For W = 20 with guides at 6 and 13, the left width is 5, top-right starts at x 14 with
  // width 6, and the top edge starts at x 7 with width 6.
  const int Lw = columns ? C - 1 : W;
  const int Th = rows ? G - 1 : H;
  const auto set = [&](int n, int x, int y, int width, int height) {
    data.sourceRects[static_cast<std::size_t>(n - 1)] = RectF(x, y, width, height);
  };
  set(1, 0, 0, Lw, Th);
  if (rows) set(2, 0, F + 1, Lw, H - F - 1);
  if (columns) set(3, B + 1, 0, W - B - 1, Th);
  if (rows) set(4, columns ? B + 1 : 0, F + 1, W - B - 1, H - F - 1);
  // Edges and centre need two cut lines on their axis; with a single line only the corners are
  // filled.
  if (twoRows) set(5, 0, G + 1, Lw, F - G - 1);
  if (twoColumns) set(6, C + 1, 0, B - C - 1, Th);
  if (twoRows && columns) set(7, B + 1, G + 1, W - B - 1, F - G - 1);
  if (twoColumns && rows) set(8, C + 1, F + 1, B - C - 1, H - F - 1);
  if (twoColumns && twoRows) set(9, C + 1, G + 1, B - C - 1, F - G - 1);
  return (H << 16) | W;
}

}  // namespace

std::int32_t SkinPainter::AnalyseNineGrid(const Bytes& image, NineGridData& data) {
  // Resetting to nine zero rectangles keeps pieces from an earlier analysis out of this one.
  data.sourceRects.assign(9, RectF());
  data.image = image;
  ImageHolder holder;
  LoadCachedImage(image, holder);
  const std::int32_t packed = ReadGuides(static_cast<GpBitmap*>(holder.Image()), data);
  // Only read so far: the first draw of this data uses it as it is.
  data.decoded.Keep(image, std::move(holder));
  return packed;
}

SkinState SkinPainter::Overridden(SkinState state) const {
  if (!ownerWindow_) return state;
  // GetPropA gives null for an absent property, which matches no case, so the requested state
  // stands; no value selects Pressed.
  switch (reinterpret_cast<INT_PTR>(GetPropA(ownerWindow_, "CK_yyzt"))) {
    case 110: return SkinState::Normal;
    case 111: return SkinState::Hot;
    case 112: return SkinState::Disabled;
    default: return state;
  }
}

void SkinPainter::DrawState(Canvas& canvas, NineGridData& data, SkinState state) {
  // The image layer draws only outside colour mode, and colour mode draws the border and returns
  // before the nine-grid layer.
  if (imageMode_ == 1 && colorMode_ != 1) DrawImageLayer(canvas, state);
  if (colorMode_ == 1) {
    DrawColourBorder(canvas, state);
    return;
  }
  DrawNineGridLayer(canvas, data);
}

void SkinPainter::DrawImageLayer(Canvas& canvas, SkinState state) {
  const auto index = static_cast<std::size_t>(Overridden(state));
  GpImage* image = stateDecoded_[index].Get(stateImages_[index]);
  // Without margins the image is stretched over the bounds' size from (0, 0); boundsX_ and
  // boundsY_ are not used.
  if (imageMargins_.width > 0 || imageMargins_.height > 0) {
    DrawImageByMargins(canvas, image, 0, 0, boundsWidth_, boundsHeight_, imageMargins_);
  } else {
    canvas.DrawImageRect(image, 0, 0, static_cast<REAL>(boundsWidth_),
                         static_cast<REAL>(boundsHeight_));
  }
}

void SkinPainter::DrawColourBorder(Canvas& canvas, SkinState state) {
  GdiplusPtr<GpPath> path;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  AddRoundRectPathI(path.get(), static_cast<REAL>(boundsX_), static_cast<REAL>(boundsY_),
                    static_cast<REAL>(boundsWidth_ - 1), static_cast<REAL>(boundsHeight_ - 1),
                    radius_);
  const RectRecord& colours = stateData_[0].margins;
  const std::int32_t byState[4] = {colours.x, colours.y, colours.width, colours.height};
  const ARGB colour = static_cast<ARGB>(byState[static_cast<std::size_t>(Overridden(state))]);
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(colour, static_cast<REAL>(borderWidth_), Gdiplus::UnitPixel, pen.Receive());
  gdip::GdipSetPenDashStyle(pen.get(), static_cast<Gdiplus::DashStyle>(dashStyle_));
  canvas.DrawPath(pen.get(), path.get());
}

void SkinPainter::DrawNineGridLayer(Canvas& canvas, NineGridData& data) {
  if (data.image.empty()) return;
  // Smoothing stays off on the canvas's graphics after this draw.
  gdip::GdipSetSmoothingMode(canvas.Graphics(), Gdiplus::SmoothingModeNone);
  const REAL x = static_cast<REAL>(boundsX_), y = static_cast<REAL>(boundsY_);
  const REAL w = static_cast<REAL>(boundsWidth_), h = static_cast<REAL>(boundsHeight_);
  if (data.fitToWindow == 1) {
    // The measured size stays with the state, so a later failed measurement reuses it.
    RectF& target = data.target;
    if (data.window) {
      if (data.controlIndex != 0) {
        const RectRecord r = QueryControlRect(data.window, data.controlIndex);
        // The control's record is read as two corners, so its size is width minus x by height
        // minus y.
        target = RectF(0, 0, static_cast<REAL>(r.width - r.x), static_cast<REAL>(r.height - r.y));
      } else if (RECT r; GetWindowRect(data.window, &r)) {
        target = RectF(0, 0, static_cast<REAL>(r.right - r.left), static_cast<REAL>(r.bottom - r.top));
      }
    }
    std::vector<RectF> none;
    // An empty rectangle list makes DrawNineGridImage cut at the painter's border width. The image
    // is laid from the origin, not from the bounds' position.
    DrawNineGridImage(canvas, data.image, none, borderWidth_, SizeF(target.Width, target.Height));
    return;
  }
  GpImage* image = data.decoded.Get(data.image);
  if (data.wholeImage != 0) {
    UINT W = 0, H = 0;
    gdip::GdipGetImageWidth(image, &W);
    gdip::GdipGetImageHeight(image, &H);
    // A zero bounds side falls back to the image's own size on that side.
    const REAL width = boundsWidth_ == 0 ? static_cast<REAL>(W) : w;
    const REAL height = boundsHeight_ == 0 ? static_cast<REAL>(H) : h;
    // A non-zero left or top margin slices the image by left, top, middle width and middle height;
    // otherwise the whole image is stretched over the box.
    if (data.margins.x != 0 || data.margins.y != 0) {
      DrawImageByMarginsDirect(canvas.Graphics(), image, x, y, width, height, data.margins.x,
                               data.margins.y, data.margins.width, data.margins.height);
    } else {
      canvas.DrawImageRect(image, x, y, width, height);
    }
    return;
  }
  if (data.sourceRects.size() < 9) return;
  const auto& R = data.sourceRects;
  const auto drawn = [](const RectF& r) { return r.Width > kNearZero && r.Height > kNearZero; };
  const auto unscaled = [&](const RectF& source, REAL dx, REAL dy) {
    if (drawn(source)) {
      canvas.DrawImageRectRect(image, RectF(dx, dy, source.Width, source.Height), source);
    }
  };
  const auto tiled = [&](const RectF& source, const RectF& destination) {
    if (!drawn(source)) return;
    GdiplusPtr<GpBrush> brush;
    GpTexture* texture = nullptr;
    gdip::GdipCreateTexture2(image, Gdiplus::WrapModeTile, source.X, source.Y, source.Width,
                             source.Height, &texture);
    brush.reset(texture);
    // Prepending the translation starts the tile pattern at the destination's top-left corner
    // rather than at the canvas origin, so each edge begins with its source's first pixel.
    gdip::GdipTranslateTextureTransform(texture, destination.X, destination.Y,
                                        Gdiplus::MatrixOrderPrepend);
    canvas.FillRectangle(brush.get(), destination.X, destination.Y, destination.Width,
                         destination.Height);
  };
  // Corners keep their size and are pinned to the bounds' corners, and the edges and centre tile
  // the space between them. With w = 100 and corner widths 5 and 6, the top edge runs from x + 5
  // for 89 pixels.
  unscaled(R[0], x, y);
  unscaled(R[1], x, y + h - R[1].Height);
  unscaled(R[2], x + w - R[2].Width, y);
  unscaled(R[3], x + w - R[3].Width, y + h - R[3].Height);
  tiled(R[4], RectF(x, y + R[0].Height, R[4].Width, h - R[0].Height - R[1].Height));
  tiled(R[5], RectF(x + R[0].Width, y, w - R[0].Width - R[2].Width, R[5].Height));
  tiled(R[6], RectF(x + w - R[6].Width, y + R[2].Height, R[6].Width, h - R[2].Height - R[3].Height));
  tiled(R[7], RectF(x + R[0].Width, y + h - R[7].Height, w - R[1].Width - R[3].Width, R[7].Height));
  tiled(R[8], RectF(x + R[0].Width, y + R[0].Height, w - R[0].Width - R[2].Width,
                    h - R[0].Height - R[1].Height));
}

}  // namespace tovik
