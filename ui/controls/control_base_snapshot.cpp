// A control's image as encoded bytes: composed by the host, or painted by the class itself.
#include <utility>

#include "graphics/gdiplus_holders.h"
#include "graphics/image_encoding.h"
#include "ui/controls/control_base.h"
#include "ui/window/control_image.h"
#include "ui/window/dc_blend.h"
#include "ui/window/window_compose.h"

namespace tovik {

Bytes ControlBase::SnapshotData(std::optional<Bytes> bytes) {
  if (bytes) {
    snapshotData = std::move(*bytes);
    return {};
  }
  if (snapshotData.size() < 2) return snapshotData;
  return Bytes{0x00};
}

Bytes ControlBase::Snapshot(const ControlSnapshotOptions& options) {
  if (options.fromPaint != 0) {
    snapshotData = Bytes{0x01};
    Refresh();
    return snapshotData;
  }
  const Text format = options.format.empty() ? Text(kPngFormat) : options.format;
  const int width = options.width.value_or(Width(std::nullopt));
  const int height = options.height.value_or(Height(std::nullopt));
  const RECT rect = RectInHost();
  MemoryDc composed = ComposeWindowImage(windowHandle, {.control = controlIndex});
  MemoryDc scaled = CreateDibDc(width, height);
  if (composed) {
    StretchBltCopy(scaled.Get(), 0, 0, width, height, composed.Get(), rect.left, rect.top,
                   rect.right - rect.left, rect.bottom - rect.top, SRCCOPY);
  }
  composed.Reset();
  BitmapHandle bitmap = CopyDcToBitmap(std::move(scaled), width, height);
  GdiplusPtr<GpBitmap> image;
  gdip::GdipCreateBitmapFromHBITMAP(bitmap.get(), nullptr, image.Receive());
  Bytes bytes = SaveImageToBytes(image.get(), format);
  return bytes;
}

}  // namespace tovik
