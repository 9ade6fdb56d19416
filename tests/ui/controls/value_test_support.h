// What the value-control tests share: reading a control's buffer and picture, and a custom-draw
// routine that records the texts a control draws with the layout and format it uses.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "tests/ui/controls/test_control.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/render/dc_blend.h"
#include "ui/render/window_compose.h"

namespace tovik::test {

// Decoded picture bytes (premultiplied, as a DIB).
struct Picture {
  explicit Picture(const Bytes& bytes)
      : dc(CreateDibDc(0, 0, bytes)), size(dc ? DcImageSize(dc.Get()) : SIZE{}) {}
  std::uint32_t At(int x, int y) { return DibView(dc.Get()).At(x, y); }
  MemoryDc dc;
  SIZE size;
};

// One text a control drew, with the layout and the format's settings at that moment.
struct DrawnText {
  std::string text;
  RectF layout;
  INT flags = 0;
  Gdiplus::StringTrimming trimming = Gdiplus::StringTrimmingNone;
  Gdiplus::StringAlignment align = Gdiplus::StringAlignmentNear;
  Gdiplus::StringAlignment lineAlign = Gdiplus::StringAlignmentNear;
};

inline std::vector<DrawnText>& DrawnTexts() {
  static std::vector<DrawnText> texts;
  return texts;
}
inline std::vector<DrawOp>& DrawnOps() {
  static std::vector<DrawOp> ops;
  return ops;
}

// Offered every canvas operation (timing 1); draws nothing itself.
inline std::int32_t RecordTexts(const DrawHandlerArgs& args) {
  DrawnOps().push_back(args.op);
  if (args.op != DrawOp::DrawString) return 0;
  DrawnText drawn;
  drawn.text = reinterpret_cast<const char*>(args.opArg2);
  drawn.layout = *reinterpret_cast<const RectF*>(args.opArg1);
  if (auto* format = reinterpret_cast<GpStringFormat*>(args.opArg5)) {
    gdip::GdipGetStringFormatFlags(format, &drawn.flags);
    gdip::GdipGetStringFormatTrimming(format, &drawn.trimming);
    gdip::GdipGetStringFormatAlign(format, &drawn.align);
    gdip::GdipGetStringFormatLineAlign(format, &drawn.lineAlign);
  }
  DrawnTexts().push_back(drawn);
  return 0;
}

inline void StartRecording(UiElement& control) {
  DrawnTexts().clear();
  DrawnOps().clear();
  control.SetCustomDraw(ToRoutine(&RecordTexts), 1);
}

class ValueControlTest : public ControlTest {
 protected:
  // The control's buffer pixel (premultiplied 0xAARRGGBB); 0 without a buffer.
  std::uint32_t BufferAt(int index, int x, int y) {
    HDC dc = RecordOf(index).bufferDc;
    return dc ? DibView(dc).At(x, y) : 0;
  }
  // Smallest box of buffer pixels that pass.
  template <typename Pass>
  RECT BufferBox(int index, Pass pass) {
    HDC dc = RecordOf(index).bufferDc;
    RECT box{10000, 10000, -1, -1};
    if (!dc) return box;
    DibView view(dc);
    for (int y = 0; y < view.height; ++y) {
      for (int x = 0; x < view.width; ++x) {
        if (!pass(view.At(x, y))) continue;
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x);
        box.bottom = std::max<LONG>(box.bottom, y);
      }
    }
    return box;
  }
};

inline LPARAM PointParam(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace tovik::test
