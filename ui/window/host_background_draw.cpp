// DrawBackground: colour, background image, frame skin, layers and outline into the render DC.
// A layered window is drawn so that everything outside its background path is transparent and
// the whole background honours backgroundAlpha; a plain window is drawn straight in.
#include <algorithm>
#include <optional>

#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "ui/render/dc_blend.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

using Gdiplus::CombineModeExclude;
using Gdiplus::CombineModeReplace;

GdiplusPtr<GpPath> NewPath() {
  GdiplusPtr<GpPath> path;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  return path;
}

void AddRect(GpPath* path, float x, float y, float width, float height) {
  gdip::GdipAddPathRectangle(path, x, y, width, height);
}

// Where the layered way puts the image of iw x ih into W x H with inset b.
BlendArea LayeredPlacement(std::int32_t placement, int W, int H, int iw, int ih, int b) {
  switch (static_cast<BackgroundPlacementMode>(placement)) {
    case BackgroundPlacementMode::Stretched: return {b, b, W - 2 * b, H - 2 * b};
    case BackgroundPlacementMode::RightAligned: return {W - iw - b, b, iw, ih};
    case BackgroundPlacementMode::Centred: return {(W - iw) / 2, (H - ih) / 2, iw, ih};
    default: return {b, b, iw, ih};
  }
}

}  // namespace

void HostWindow::DrawBackground(Canvas& canvas) {
  const HWND window = binding().hwnd;
  HostBackground& back = background();
  const HostFrame& frame = fields_.frame;
  const bool maximized = fields_.size.maximized != 0;
  const bool layered = frame.layered != 0;
  RECT client = {};
  GetClientRect(window, &client);
  int W = client.right, H = client.bottom;
  // A stored window size overrides the client rectangle, but only when both of its sides are
  // nonzero.
  if (fields_.size.windowWidth != 0 && fields_.size.windowHeight != 0) {
    W = fields_.size.windowWidth;
    H = fields_.size.windowHeight;
  }
  HDC renderDc = resources_.renderDc.Get();
  GpGraphics* graphics = canvas.Graphics();
  SelectClipRgn(renderDc, nullptr);
  gdip::GdipResetClip(graphics);

  SkinPainter frameSkin;
  const bool skinned = Skin(&frameSkin) != 0;
  GdiplusPtr<GpPath> path = NewPath();
  std::optional<RectF> plainRect;  // the path, when it is one rectangle
  // Only plain rectangles set plainRect; a rounded path leaves it empty, so the fill further down
  // uses FillPath.
  const auto addRect = [&](float x, float y, float width, float height) {
    AddRect(path.get(), x, y, width, height);
    plainRect = RectF(x, y, width, height);
  };
  // Skinned: a layered window's path is the skin's rounded shape inset by its border (s = 4, W =
  // 300 gives x = 3, width 293), or one pixel past every edge when maximized; a plain window takes
  // the whole rectangle. Drawing is clipped to this path.
  if (skinned) {
    frameSkin.SetBounds(0, 0, W, H);
    const int r = frameSkin.Radius(), s = frameSkin.BorderWidth();
    if (layered && maximized) {
      AddRoundRectPathI(path.get(), -1, -1, static_cast<REAL>(W + 1), static_cast<REAL>(H + 1), r);
    } else if (layered) {
      AddRoundRectPathI(path.get(), static_cast<REAL>(s - 1), static_cast<REAL>(s - 1),
                        static_cast<REAL>(W - 2 * s + 1), static_cast<REAL>(H - 2 * s + 1), r);
    } else {
      addRect(0, 0, static_cast<float>(W), static_cast<float>(H));
    }
    gdip::GdipSetClipPath(graphics, path.get(), CombineModeReplace);
  } else if (!frame.outlined || !layered) {
    addRect(0, 0, static_cast<float>(W), static_cast<float>(H));
  } else {
    // The outlined layered path matches the inner outline DrawOutline draws: from 0 for a single
    // outline, otherwise from 1 and shrunk by d (1 when maximized, 2 otherwise).
    const float d = maximized ? 1.0f : 2.0f;
    const float corner = static_cast<float>(frame.cornerSize);
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    if (frame.roundCorners) {
      if (frame.singleOutline) {
        AddRoundedRectPath(path.get(), 0, 0, w - 1, h - 1, corner);
      } else {
        AddRoundedRectPath(path.get(), 1, 1, w - 1 - d, h - 1 - d, corner);
      }
    } else if (frame.singleOutline) {
      addRect(0, 0, w - 1, h - 1);
    } else {
      addRect(1, 1, w - 1 - d, h - 1 - d);
    }
  }

  if (back.backgroundColor >= 0) {
    // A negative colour skips the fill. backgroundAlpha applies only to layered windows and child
    // hosts; any other window is filled opaque.
    const int alpha = (layered || binding().isChildHost) ? back.backgroundAlpha : 255;
    GdiplusPtr<GpBrush> brush;
    gdip::GdipCreateSolidFill(ToArgb(static_cast<COLORREF>(back.backgroundColor),
                                     static_cast<std::uint8_t>(alpha)),
                              reinterpret_cast<GpSolidFill**>(brush.Receive()));
    // The direct write is used only when the path is one rectangle and the render started from a
    // clear surface; otherwise the fill goes through FillPath.
    const bool written = plainRect && resources_.renderStartedClear &&
                         canvas.FillRectOnClearSurface(brush.get(), *plainRect);
    if (!written) canvas.FillPath(brush.get(), path.get());
  }

  const bool hasImage = !back.backgroundImage.empty();
  ImageHolder image;
  int iw = 0, ih = 0;
  if (hasImage) {
    if (back.backgroundIsNineGrid) {
      back.backgroundSkin.SetBounds(0, 0, W, H);
    } else if (image.LoadBytes(back.backgroundImage) == Gdiplus::Ok) {
      UINT w = 0, h = 0;
      gdip::GdipGetImageWidth(image.Image(), &w);
      gdip::GdipGetImageHeight(image.Image(), &h);
      iw = static_cast<int>(w);
      ih = static_cast<int>(h);
    }
  }
  // Only a skinned layered window insets the picture by its border width.
  const int b = (skinned && layered) ? frame.borderWidth : 0;

  // A layered window with backgroundAlpha 0 does not take this path and is drawn like a plain
  // window.
  const bool layeredWay = layered && back.backgroundAlpha > 0;
  if (layeredWay) {
    HDC target = reinterpret_cast<HDC>(GetPropA(window, "Fcsx_bjcj"));
    if (hasImage) {
      MemoryDc nineGrid;
      HDC source = resources_.backgroundPictureDc.Get();
      // The nine-grid is drawn into a W x H scratch DC clipped to the path and then treated as a W
      // x H picture. backgroundPlacement is set to 0 in the stored state, so the change persists
      // after this call.
      if (back.backgroundIsNineGrid) {
        nineGrid = CreateMemoryDc(MakeRectRecordPlain(0, 0, W, H));
        Canvas scratch;
        scratch.BeginOnDc(nineGrid.Get(), {.window = window});
        gdip::GdipSetClipPath(scratch.Graphics(), path.get(), CombineModeReplace);
        back.backgroundSkin.DrawNormal(scratch);
        scratch.EndDrawing();
        iw = W;
        ih = H;
        back.backgroundPlacement = 0;
        source = nineGrid.Get();
      }
      BlendDcConstant(target, LayeredPlacement(back.backgroundPlacement, W, H, iw, ih, b), source,
                      {0, 0, iw, ih}, static_cast<BYTE>(back.backgroundAlpha));
    }
    // Everything outside the background path is cleared to fully transparent.
    gdip::GdipResetClip(graphics);
    gdip::GdipSetClipPath(graphics, path.get(), CombineModeExclude);
    gdip::GdipGraphicsClear(graphics, 0);
    // A copy of the render DC gets the frame skin (except when maximized) and the layers, and is
    // then blended back onto the render DC with the constant background alpha.
    MemoryDc snapshot = CreateMemoryDc(MakeRectRecordPlain(0, 0, W, H));
    BitBlt(snapshot.Get(), 0, 0, W, H, renderDc, 0, 0, SRCCOPY);
    if (skinned && !maximized) {
      Canvas scratch;
      scratch.BeginOnDc(snapshot.Get(), {.window = window});
      frameSkin.DrawNormal(scratch);
      scratch.EndDrawing();
    }
    DrawLayers(snapshot.Get(), W, H);
    BlendDcConstant(renderDc, {0, 0, W, H}, snapshot.Get(), {0, 0, W, H},
                    static_cast<BYTE>(back.backgroundAlpha));
  } else if (back.backgroundIsNineGrid && hasImage) {
    // Not the layered way, with a nine-grid image: the skin is drawn straight onto the canvas,
    // clipped to the path.
    gdip::GdipSetClipPath(graphics, path.get(), CombineModeReplace);
    back.backgroundSkin.DrawNormal(canvas);
  } else {
    HDC picture = resources_.backgroundPictureDc.Get();
    const int pw = back.backgroundPictureWidth, ph = back.backgroundPictureHeight;
    std::optional<BlendArea> to;
    switch (static_cast<BackgroundPlacementMode>(back.backgroundPlacement)) {
      case BackgroundPlacementMode::AtOffset: to = BlendArea{b, b, pw, ph}; break;
      case BackgroundPlacementMode::Stretched: to = BlendArea{b, b, W - 2 * b, H - 2 * b}; break;
      case BackgroundPlacementMode::Centred: to = BlendArea{(W - pw) / 2, (H - ph) / 2, pw, ph}; break;
      case BackgroundPlacementMode::RightAligned: to = BlendArea{W - pw - b, b, pw, ph}; break;
      // Tiled needs a successfully decoded image; its texture is shifted by b so the tiles start
      // at the inset corner.
      case BackgroundPlacementMode::Tiled:
        if (hasImage && image.Image()) {
          GdiplusPtr<GpBrush> texture;
          gdip::GdipCreateTexture(image.Image(), Gdiplus::WrapModeTile,
                                  reinterpret_cast<GpTexture**>(texture.Receive()));
          gdip::GdipTranslateTextureTransform(reinterpret_cast<GpTexture*>(texture.get()),
                                              static_cast<REAL>(b), static_cast<REAL>(b),
                                              Gdiplus::MatrixOrderPrepend);
          canvas.FillRectangle(texture.get(), static_cast<REAL>(b), static_cast<REAL>(b),
                               static_cast<REAL>(W - 2 * b), static_cast<REAL>(H - 2 * b));
        }
        break;
    }
    // Nothing is blended for Tiled, for an unknown placement, or when there is no picture DC.
    if (to && picture) {
      BlendDcPerPixel(renderDc, *to, picture, {0, 0, pw, ph},
                      static_cast<BYTE>(back.backgroundAlpha));
    }
  }
  image.Dispose();
  gdip::GdipResetClip(graphics);
  path.reset();
  // The layered way has already drawn the layers into its copy; otherwise they go straight into
  // the DC held in the "Fcsx_bjcj" property.
  if (!layeredWay) {
    DrawLayers(reinterpret_cast<HDC>(GetPropA(window, "Fcsx_bjcj")), W, H);
  }
  // The outline is drawn last, on top of everything else.
  if (frame.outlined) DrawOutline(canvas, W, H);
}

void HostWindow::DrawLayers(HDC target, int W, int H) {
  if (background().layers.empty()) return;
  MemoryDc scratchDc = CreateMemoryDc(MakeRectRecordPlain(0, 0, W, H));
  Canvas scratch;
  scratch.BeginOnDc(scratchDc.Get(), {.window = binding().hwnd});
  for (LayerRecord& layer : background().layers) {
    const BlendArea to = {layer.x, layer.y, layer.width, layer.height};
    const BYTE alpha = static_cast<BYTE>(layer.alpha);
    if (layer.kind != 0) {
      // The source is cut to the smaller of its size and the target's, without scaling. A 400 x
      // 300 DC layer in a 200 x 200 area sends its 200 x 200 top-left corner.
      BlendDcPerPixel(target, to, layer.dc,
                      {0, 0, std::min(layer.sourceWidth, layer.width),
                       std::min(layer.sourceHeight, layer.height)},
                      alpha);
    } else {
      // One scratch image for every image layer, never cleared in between.
      layer.skin.SetBounds(layer.x, layer.y, layer.width, layer.height);
      layer.skin.DrawNormal(scratch);
      // The skin is drawn at the layer's own position on the scratch image, so the same rectangle
      // serves as both source and target.
      BlendDcPerPixel(target, to, scratchDc.Get(), to, alpha);
    }
  }
  scratch.EndDrawing();
}

void HostWindow::DrawOutline(Canvas& canvas, int W, int H) {
  const HostFrame& frame = fields_.frame;
  GpGraphics* graphics = canvas.Graphics();
  gdip::GdipResetClip(graphics);
  gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  gdip::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQuality);
  GdiplusPtr<GpPath> path = NewPath();
  const ARGB outer = ToArgb(frame.outlineColor, static_cast<std::uint8_t>(frame.outlineAlpha));
  const ARGB inner =
      ToArgb(frame.innerOutlineColor, static_cast<std::uint8_t>(frame.innerOutlineAlpha));
  GdiplusPtr<GpPen> pen;
  // The pen's starting colour depends on layered, but each stroke sets its own colour before
  // drawing.
  gdip::GdipCreatePen1(frame.layered ? outer : inner, 1.0f, Gdiplus::UnitWorld, pen.Receive());
  const bool round = frame.roundCorners != 0;
  // One line: a rounded figure or a rectangle, drawn in each colour given, in order.
  auto line = [&](float x, float y, float w, float h, int corner, std::initializer_list<ARGB> colours) {
    gdip::GdipResetPath(path.get());
    if (round) {
      AddRoundRectPathI(path.get(), x, y, w, h, corner);
    } else {
      AddRect(path.get(), x, y, w, h);
    }
    for (ARGB colour : colours) {
      gdip::GdipSetPenColor(pen.get(), colour);
      canvas.DrawPath(pen.get(), path.get());
    }
  };
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  const int corner = frame.cornerSize;
  // Layered with a double outline: an outer line at 0, then a line at 1 stroked inner then outer,
  // then an unsmoothed inner line at 2. A single outline is just the line at 0, stroked inner then
  // outer.
  if (frame.layered) {
    const bool maximized = fields_.size.maximized != 0;
    const float m = maximized ? 0.0f : 1.0f, d = maximized ? 1.0f : 2.0f,
                e = maximized ? 3.0f : 4.0f;
    if (!frame.singleOutline) {
      if (round) line(0, 0, w - m, h - m, corner, {outer});
      else line(0, 0, w - 1, h - 1, corner, {outer});
    }
    if (frame.singleOutline) {
      line(0, 0, w - 1, h - 1, corner, {inner, outer});
    } else {
      line(1, 1, w - 1 - d, h - 1 - d, corner, {inner, outer});
    }
    gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeDefault);
    gdip::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeDefault);
    if (!frame.singleOutline) {
      if (round) line(2, 2, w - 1 - e, h - 1 - e, corner, {inner});
      else line(2, 2, w - 5, h - 5, corner, {inner});
    }
  } else {
    // Plain window, W = H = 200: the outer line covers 0..199 (its corner one less when round),
    // and unless the outline is single, the inner line covers 1..198.
    line(0, 0, w - 1, h - 1, round ? corner - 1 : corner, {inner, outer});
    if (!frame.singleOutline) line(1, 1, w - 3, h - 3, corner, {inner});
  }
}

}  // namespace tovik
