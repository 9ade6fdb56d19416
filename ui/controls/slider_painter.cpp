// DrawSlider: frame, track, fill band, value bar and thumb, each in the vector or image look.
#include "ui/controls/slider_painter.h"

#include <algorithm>

#include "graphics/geometry.h"
#include "ui/controls/paint_objects.h"
#include "ui/controls/slider.h"

namespace tovik {
namespace {

// Along and across as the orientation gives them.
struct Axes {
  bool vertical;
  // Along and across are swapped into x/y. Box(4, 6, 122, 4) gives RectF(4, 6, 122, 4) when
  // horizontal and RectF(6, 4, 4, 122) when vertical.
  RectF Box(double alongStart, double acrossStart, double alongSize, double acrossSize) const {
    const auto a = static_cast<float>(alongStart), c = static_cast<float>(acrossStart);
    const auto as = static_cast<float>(alongSize), cs = static_cast<float>(acrossSize);
    return vertical ? RectF(c, a, cs, as) : RectF(a, c, as, cs);
  }
};

void DrawPartImage(Canvas& canvas, SkinPainter& painter, bool hot) {
  if (hot) {
    painter.DrawHot(canvas);
  } else {
    painter.DrawNormal(canvas);
  }
}

// The clip is intersected with the current one. Each part resets it after drawing, so clips never
// pile up from one part to the next.
void ClipTo(GpGraphics* graphics, const RectF& box) {
  gdip::GdipSetClipRect(graphics, box.X, box.Y, box.Width, box.Height,
                        Gdiplus::CombineModeIntersect);
}

SizeRecord ImageSize(const SkinPainter& painter, bool hot) {
  return hot ? painter.HotImageSize() : painter.NormalImageSize();
}

}  // namespace

void DrawSlider(Canvas& canvas, const SliderLook& s) {
  GpGraphics* graphics = canvas.Graphics();
  gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  gdip::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBilinear);
  const Axes axes{s.vertical != 0};
  const bool hot = s.hover != 0;
  const bool images = s.imageMode != 0;
  // f0..f3 are along start, across start, along end and across end. c is the thumb centre along
  // the track: thumb start 52 and size 12 give 58.
  const double f0 = s.trackRect.left, f1 = s.trackRect.top, f2 = s.trackRect.right,
               f3 = s.trackRect.bottom;
  const double thumbStart = axes.vertical ? s.thumbRect.top : s.thumbRect.left;
  const double thumbEnd = axes.vertical ? s.thumbRect.bottom : s.thumbRect.right;
  const double thumbSize = thumbEnd - thumbStart;
  const double c = TruncateToInt(thumbStart + thumbSize / 2);
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);

  // The frame covers the whole control, and its gradient runs across the orientation, top to
  // bottom when horizontal.
  if (s.framed != 0) {
    GdiplusPtr<GpPath> outline = RoundedRectPath(RectF(0, 0, w - 1, h - 1), 5.0f);
    canvas.DrawPath(SolidPen(ToArgb(0, 30)).get(), outline.get());
    GdiplusPtr<GpPath> fill = RoundedRectPath(RectF(1, 1, w - 2, h - 2), 3.0f);
    const PointF end = axes.vertical ? PointF(w - 1, 0) : PointF(0, h - 1);
    canvas.FillPath(LineGradient(PointF(0, 0), end, ToArgb(0xFFFFFF, 160), ToArgb(0, 30)).get(),
                    fill.get());
  }

  // The across size of a part image and the box it is centred in.
  auto imageBox = [&](const SkinPainter& painter, double alongStart, double alongSize) {
    const SizeRecord size = ImageSize(painter, hot);
    const double across = axes.vertical ? size.width : size.height;
    // An image is centred across the band and is never thinner than it. A band of 6..10 with an
    // 8-pixel image gives across start trunc(6 - 2) = 4 and size 8.
    return axes.Box(alongStart, TruncateToInt(f1 + ((f3 - f1) - across) / 2),
                    alongSize, std::max(f3 - f1, across));
  };
  auto setBounds = [](SkinPainter& painter, const RectF& box) {
    painter.SetBounds(static_cast<int>(box.X), static_cast<int>(box.Y),
                      static_cast<int>(box.Width), static_cast<int>(box.Height));
  };

  // Track.
  if (!images) {
    // The vector track is a band of trackThickness centred in the 4-pixel band. A thickness of 6
    // starts at 6 + (4 - 6)/2 = 5.
    const RectF box = axes.Box(f0, TruncateToInt(f1 + ((f3 - f1) - s.trackThickness) / 2),
                               TruncateToInt(f2 - f0), s.trackThickness);
    GdiplusPtr<GpPath> path = RoundedRectPath(box, 1.0f);
    canvas.FillPath(SolidBrush(ToArgb(0xFFFFFF, 200)).get(), path.get());
    const PointF end = axes.vertical ? PointF(box.X + box.Width, box.Y)
                                     : PointF(box.X, box.Y + box.Height);
    canvas.FillPath(LineGradient(PointF(box.X, box.Y), end, ToArgb(s.trackColor, 80),
                             ToArgb(s.trackColor, 60)).get(),
                    path.get());
    canvas.DrawPath(SolidPen(ToArgb(0, 80)).get(), path.get());
  } else if (s.trackPainter) {
    // The image track leaves the margin free at both ends. With f0 0, f2 130 and margin 15 it
    // spans 15..115.
    const RectF box = imageBox(*s.trackPainter, f0 + s.margin, f2 - f0 - 2 * s.margin);
    setBounds(*s.trackPainter, box);
    // Only beyond the thumb's centre: the value image shows before it.
    const RectF shown = axes.vertical
                            ? RectF(box.X, static_cast<float>(c), box.Width,
                                    static_cast<float>(TruncateToInt(f2 - c - s.margin)))
                            : RectF(static_cast<float>(c), box.Y,
                                    static_cast<float>(TruncateToInt(f2 - c - s.margin)),
                                    box.Height);
    // The clip shows the track image only from the thumb centre to the end margin.
    ClipTo(graphics, shown);
    DrawPartImage(canvas, *s.trackPainter, hot);
    gdip::GdipResetClip(graphics);
  }

  // Fill band, in seek mode only.
  if (s.seekMode != 0) {
    // The band length is fillAmount/maximum of the track. fillAmount 50, maximum 100 and track 122
    // give 61, and a zero maximum gives 0.
    const double length =
        s.maximum != 0 ? TruncateToInt(static_cast<double>(s.fillAmount) * (f2 - f0) / s.maximum)
                       : 0;
    if (!images) {
      // The vector band starts fillOffset+1 in, is 3 shorter and 2 thick. The image band ignores
      // fillOffset and is drawn only when its painter is set.
      const RectF box = axes.Box(f0 + s.fillOffset + 1, f1 + 1, length - 3, 2);
      canvas.DrawRectangle(SolidPen(ToArgb(s.fillBandColor, 150)).get(), box.X, box.Y, box.Width,
                           box.Height);
      canvas.FillRectangle(SolidBrush(ToArgb(s.fillBandColor, 200)).get(), box.X, box.Y, box.Width,
                           box.Height);
    } else if (s.fillBandPainter && s.fillBandPainter->IsSet()) {
      const RectF box = axes.Box(f0, f1, length, f3 - f1);
      setBounds(*s.fillBandPainter, box);
      ClipTo(graphics, box);
      DrawPartImage(canvas, *s.fillBandPainter, hot);
      gdip::GdipResetClip(graphics);
    }
  }

  // Value bar, from the track start to the thumb (the whole track at the maximum).
  const bool atMaximum = s.position == s.maximum;
  if (!images) {
    // The vector bar ends one pixel before the thumb centre: 52 - 4 - 1 + 6 = 53. At the maximum
    // it fills the whole track.
    const double along = atMaximum ? TruncateToInt(f2 - f0)
                                   : TruncateToInt(thumbStart - f0 - 1 + thumbSize / 2);
    RectF box = axes.Box(f0, TruncateToInt(f1 + ((f3 - f1) - s.valueThickness) / 2), along,
                         s.valueThickness);
    // A vertical bar starts one pixel lower and is one pixel shorter.
    if (axes.vertical) {
      box.Y += 1;
      box.Height -= 1;
    }
    canvas.DrawRectangle(SolidPen(ToArgb(s.valueColor, 200)).get(), box.X, box.Y, box.Width,
                         box.Height);
    canvas.FillRectangle(SolidBrush(ToArgb(s.valueColor, 200)).get(), box.X, box.Y, box.Width,
                         box.Height);
  } else if (s.valuePainter) {
    const RectF box = imageBox(*s.valuePainter, f0 + s.margin, f2 - f0 - 2 * s.margin);
    setBounds(*s.valuePainter, box);
    // The image bar runs from f0 + margin to the thumb centre, clipped out of the full-width value
    // image.
    const double along = atMaximum ? TruncateToInt(f2 - f0)
                                   : TruncateToInt(thumbStart - f0 + thumbSize / 2 - s.margin);
    const float start = static_cast<float>(f0 + s.margin);
    const RectF shown = axes.vertical
                            ? RectF(box.X, start, box.Width, static_cast<float>(along))
                            : RectF(start, box.Y, static_cast<float>(along), box.Height);
    ClipTo(graphics, shown);
    DrawPartImage(canvas, *s.valuePainter, hot);
    gdip::GdipResetClip(graphics);
  }

  // Thumb.
  if (!images) {
    const double d = hot ? s.hoverThumbDiameter : s.thumbDiameter;
    // The thumb circle is centred across near the band. f1 6, f3 10 and d 10 give trunc(6 + 0 - 5
    // + 2) = 3.
    const double across = TruncateToInt(f1 + ((f3 - f1) - 4) / 2 - d / 2 + 2);
    double along = TruncateToInt(thumbStart + (thumbSize - d) / 2);
    // The circle is pinned to the track ends. The start test comes last, so it wins when both
    // hold.
    if (thumbEnd >= f2) along = TruncateToInt(f2 - d + 1);
    if (thumbStart <= f0) along = f0;
    const RectF box = axes.Box(along, across, d, d);
    GdiplusPtr<GpPath> path = NewPath();
    gdip::GdipAddPathEllipse(path.get(), box.X, box.Y, box.Width, box.Height);
    // An opaque white fill under the path gradient keeps the circle from showing the track through
    // it.
    canvas.FillPath(SolidBrush(0xFFFFFFFF).get(), path.get());
    canvas.FillPath(PathGradient(path.get(), 0xFFFFFFFF, ToArgb(s.thumbEdgeColor, 100)).get(),
                    path.get());
    canvas.DrawPath(SolidPen(ToArgb(0, 80)).get(), path.get());
  } else if (s.thumbPainter) {
    const SizeRecord size = ImageSize(*s.thumbPainter, hot);
    double x = s.thumbRect.left, y = s.thumbRect.top;
    const double tw = s.thumbRect.right - s.thumbRect.left;
    const double th = s.thumbRect.bottom - s.thumbRect.top;
    if (axes.vertical) {
      // The image is centred in thumbRect with one extra pixel across. Horizontal thumb 52..64 by
      // 0..12 with a 12x12 image gives x 52 and y trunc(0.5 + 1) = 1. The bounds keep thumbRect's
      // size, not the image's.
      y = TruncateToInt(y + (th - size.height) / 2);
      x = TruncateToInt(x + (tw - size.width + 1) / 2 + 1);
    } else {
      x = TruncateToInt(x + (tw - size.width) / 2);
      y = TruncateToInt(y + (th - size.height + 1) / 2 + 1);
    }
    s.thumbPainter->SetBounds(static_cast<int>(x), static_cast<int>(y), static_cast<int>(tw),
                              static_cast<int>(th));
    DrawPartImage(canvas, *s.thumbPainter, hot);
  }
}

}  // namespace tovik
