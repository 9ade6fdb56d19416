// A control's skin setter and its snapshots: cut from the host's composition, or drawn by the
// class itself in picture mode.
#include "graphics/image_encoding.h"
#include "graphics/gdiplus_holders.h"
#include "ui/controls/control_base.h"
#include "ui/render/area_encoding.h"
#include "ui/render/dc_blend.h"
#include "ui/render/window_compose.h"

namespace tovik {

// With keepOld 0 the current skin is reset before the new one is applied. Layout mode 1 is chosen
// only when the new skin is set, and a nonzero redraw asks for Redraw mode 9 rather than 0.
void ControlBase::SetSkin(const SkinPainter& newSkin, std::int32_t redraw, std::int32_t keepOld) {
  if (keepOld == 0) ResetSkin();
  SetGeometry({.layoutMode = newSkin.IsSet() ? 1 : 0, .skin = &newSkin});
  Redraw(redraw != 0 ? 9 : 0);
}

Bytes ControlBase::Snapshot(const ControlSnapshotOptions& options) {
  // In picture mode the store becomes the one-byte mark and Refresh lets the class paint. A class
  // that draws a picture overwrites the store through StorePicture, so what comes back is either
  // that PNG or the mark.
  if (options.fromPaint != 0) {
    snapshotData = Bytes{kPictureRequestMark};
    Refresh();
    return snapshotData;  // still the mark when the class draws no picture
  }
  const int outWidth = options.width.value_or(width);
  const int outHeight = options.height.value_or(height);
  const MemoryDc composed = ComposeWindowImage(windowHandle, {.control = controlIndex});
  if (!composed) return {};
  // The composed host image is cut at the control's position in the host but with the control's
  // own width and height. It is then scaled to the requested size, as PNG when no format is given.
  const RECT area = RectInHost();
  const RECT own{area.left, area.top, area.left + width, area.top + height};
  return EncodeScaledArea(composed.Get(), own, outWidth, outHeight,
                          options.format.empty() ? Text(kPngFormat) : options.format);
}

Bytes ControlBase::SnapshotData(const std::optional<Bytes>& bytes) {
  if (bytes) {
    snapshotData = *bytes;
    return {};
  }
  // A store shorter than two bytes (empty, or the mark) is returned as it is. A kept picture reads
  // as one zero byte, so PictureRequested turns false once a picture has been stored.
  if (snapshotData.size() < 2) return snapshotData;
  return Bytes{0x00};
}

bool ControlBase::PictureRequested() {
  const Bytes answer = SnapshotData();
  return answer.size() == 1 && answer[0] == kPictureRequestMark;
}

GdiplusPtr<GpImage> ControlBase::NewPictureBitmap() {
  return NewArgbBitmap<GpImage>(width, height);
}

void ControlBase::StorePicture(GpImage* picture) {
  if (picture) SnapshotData(SaveImageToBytes(picture, kPngFormat));
}

}  // namespace tovik
