// Setting the background (colour, alpha, image, placement), the background picture, the
// outline colour and the layers.
#include "graphics/image_holder.h"
#include "ui/core/window_property.h"
#include "ui/core/control_message.h"
#include "ui/core/window_registry.h"
#include "ui/render/dc_blend.h"
#include "ui/window/host_window.h"
#include "ui/window/window_image_helpers.h"

namespace tovik {
namespace {

// The milliseconds per fade step when a cross-fade is asked for without a fadeInterval.
constexpr UINT kDefaultFadeInterval = 60;

}  // namespace

// Only the fields present in the update change. A new image re-detects nine-grid guides, drops the
// old picture DC and loads the new picture. With redraw 0 the method stores the values and returns
// without drawing.
void HostWindow::SetBackground(const BackgroundUpdate& update) {
  const HWND window = binding().hwnd;
  HostBackground& back = background();
  RECT client = {};
  GetClientRect(window, &client);
  if (update.color) back.backgroundColor = *update.color;
  if (update.alpha) back.backgroundAlpha = *update.alpha;
  if (update.image) {
    // A nine-grid image is later drawn through backgroundSkin instead of through the picture DC.
    back.backgroundIsNineGrid = HasNineGridGuides(*update.image);
    if (back.backgroundIsNineGrid) back.backgroundSkin.SetNineGridMode(*update.image);
    back.backgroundImage = *update.image;
    resources_.backgroundPictureDc.Reset();
    LoadBackgroundImage(back.backgroundImage);
  }
  if (update.placement) back.backgroundPlacement = *update.placement;
  if (update.redraw == 0) return;

  // A child host is not rendered here. It is marked paintPending, then either gets a posted
  // WM_PAINT (when its owner's "FC_Jytm" property is 1) or is invalidated without erasing.
  if (binding().isChildHost == 1) {
    fields_.paint.paintPending = 1;
    if (Property(binding().ownerWindow, "FC_Jytm") == 1) {
      PostMessageA(window, WM_PAINT, 0, 0);
    } else {
      InvalidateRect(window, nullptr, FALSE);
    }
    return;
  }
  if (update.crossFade) {
    // A fade started while one runs replaces the old copy, which is freed here.
    resources_.fadeOldDc = CreateMemoryDc(client);
    // The old background must be copied before Render replaces it, since the fade runs from this
    // copy to the new render.
    BitBlt(resources_.fadeOldDc.Get(), 0, 0, client.right, client.bottom, BackgroundDc(), 0, 0,
           SRCCOPY);
    Render(0, 0);
    StartBackgroundFade(update.fadeInterval.value_or(kDefaultFadeInterval));
    return;
  }
  Render(1, 0);
  // Unless the window's "FC_Jytm" property is 1, each registered child is told the background
  // changed and is invalidated so it repaints over it.
  if (Property(window, "FC_Jytm") == 1) return;
  if (WindowRecord* record = WindowRecordOf(window)) {
    for (HWND child : record->childWindows) {
      SendMessageA(child, ToMessage(ControlMessage::BackgroundChanged), 0, 0);
      InvalidateRect(child, nullptr, FALSE);
    }
  }
}

void HostWindow::LoadBackgroundImage(const Bytes& image) {
  HostBackground& back = background();
  // An empty image with an existing picture DC just drops the DC.
  if (image.empty() && resources_.backgroundPictureDc) {
    resources_.backgroundPictureDc.Reset();
    return;
  }
  ImageHolder holder;
  // When decoding fails, the previous picture size is kept, and the new DC is made at that size
  // with nothing drawn on it.
  if (holder.LoadBytes(image) == Gdiplus::Ok) {
    UINT width = 0, height = 0;
    gdip::GdipGetImageWidth(holder.Image(), &width);
    gdip::GdipGetImageHeight(holder.Image(), &height);
    back.backgroundPictureWidth = static_cast<std::int32_t>(width);
    back.backgroundPictureHeight = static_cast<std::int32_t>(height);
  }
  resources_.backgroundPictureDc =
      CreateDibDc(back.backgroundPictureWidth, back.backgroundPictureHeight);
  Canvas canvas;
  canvas.BeginOnDc(resources_.backgroundPictureDc.Get(), {.window = binding().hwnd});
  if (holder.Image()) {
    // The picture is drawn at the stored offset inside a DC of its own size, so an offset crops
    // it. For example, X = 10 on a picture 100 wide pushes its last 10 columns outside.
    canvas.DrawImageRect(holder.Image(), static_cast<REAL>(back.backgroundPictureX),
                         static_cast<REAL>(back.backgroundPictureY),
                         static_cast<REAL>(back.backgroundPictureWidth),
                         static_cast<REAL>(back.backgroundPictureHeight));
  }
  holder.Dispose();
  canvas.EndDrawing();
}

// Only stores the offset; it takes effect the next time LoadBackgroundImage draws the picture.
void HostWindow::SetBackgroundImageOffset(std::int32_t x, std::int32_t y) {
  background().backgroundPictureX = x;
  background().backgroundPictureY = y;
}

void HostWindow::SetBackgroundPlacement(std::optional<std::int32_t> placement,
                                        std::int32_t redraw) {
  // An empty placement resets to 0.
  background().backgroundPlacement = placement.value_or(0);
  if (redraw) Refresh(1);
}

void HostWindow::SetOutline(std::int32_t color, std::int32_t alpha) {
  fields_.frame.outlineColor = static_cast<COLORREF>(color);
  fields_.frame.outlineAlpha = alpha;
}

// The returned count is the new layer's number, starting at 1, which SetLayerBounds takes.
std::int32_t HostWindow::AddImageLayer(const Bytes& image, const LayerPlacement& placement) {
  LayerRecord layer;
  layer.skin.SetNineGridMode(image);
  layer.x = placement.x.value_or(0);
  layer.y = placement.y.value_or(0);
  layer.width = placement.width ? *placement.width : Width();
  layer.height = placement.height ? *placement.height : Height();
  layer.alpha = placement.alpha.value_or(255);
  background().layers.push_back(std::move(layer));
  if (placement.redraw) Render(1, 0);
  return static_cast<std::int32_t>(background().layers.size());
}

std::int32_t HostWindow::AddDcLayer(HDC dc, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                    const LayerPlacement& placement) {
  LayerRecord layer;
  layer.kind = 1;
  // DrawLayers reads this DC on every draw, so it must stay valid for as long as the layer exists.
  layer.dc = dc;
  layer.sourceWidth = sourceWidth;
  layer.sourceHeight = sourceHeight;
  layer.x = placement.x.value_or(0);
  layer.y = placement.y.value_or(0);
  layer.width = placement.width ? *placement.width : Width();
  layer.height = placement.height ? *placement.height : Height();
  layer.alpha = placement.alpha.value_or(255);
  background().layers.push_back(std::move(layer));
  if (placement.redraw) Render(1, 0);
  return static_cast<std::int32_t>(background().layers.size());
}

std::int32_t HostWindow::SetLayerBounds(const LayerBoundsUpdate& update) {
  const std::int32_t number = update.layer.value_or(1);
  auto& layers = background().layers;
  // Layers are numbered from 1. With 3 layers, number 0 or 4 returns 0 and changes nothing.
  if (number < 1 || number > static_cast<std::int32_t>(layers.size())) return 0;
  LayerRecord& layer = layers[static_cast<std::size_t>(number - 1)];
  if (update.x) layer.x = *update.x;
  if (update.y) layer.y = *update.y;
  if (update.width) layer.width = *update.width;
  if (update.height) layer.height = *update.height;
  // Unlike the Add methods, a redraw happens unless redraw is given as 0.
  if (update.redraw.value_or(1)) Render(1, 0);
  return 1;
}

}  // namespace tovik
