// Canvas: the drawing surface every paint routine of the UI library begins, draws on and ends.
//
// A canvas wraps one GDI+ graphics made on a window's DC, a caller's DC or an image. Begun on a
// window or DC it can be bound to a library element (a host window, or control `item` of it),
// and then every drawing operation is first offered to that element's custom-draw routine with
// its DrawOp code (see draw_op.h); a non-zero answer skips the canvas's own GDI+ call. Bind
// mode 1 binds to a routine directly (`item` is the routine). A canvas begun on an image is
// never bound.
//
// Each drawing method stores its GDI+ status in lastGdiplusStatus and returns whether it is Ok;
// a handled operation leaves the status as it was. Methods come as float methods and integer
// twins ending in `I`; text methods take GBK text, their `W` twins UTF-16. Pens, brushes, fonts,
// images and the like belong to the caller. The canvas owns the graphics it made and the window
// DC it took; EndDrawing (or the destructor, silently) frees them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/custom_draw_registry.h"
#include "graphics/draw_op.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/gdiplus_session.h"
#include "graphics/win_holders.h"
#include "services/bytes.h"

namespace tovik {

struct WindowCanvasOptions {
  bool wholeWindow = false;  // GetWindowDC instead of the client-area DC
  HANDLE device = nullptr;   // GdipCreateFromHDC2 with this device when given
  DrawWord item = 0;         // control index to bind to, 0 = the window
};

struct DcCanvasOptions {
  HANDLE device = nullptr;
  DrawWord item = 0;       // bind mode 0: control index; bind mode 1: the routine
  HWND window = nullptr;   // binds when given
  int bindMode = 0;
};

struct ImageDrawOptions {
  Gdiplus::Unit unit = Gdiplus::UnitPixel;
  GpImageAttributes* attributes = nullptr;
};

// A brush as a fill will use it after the bound window's brush mode; `brush` is null when the
// mode refuses it. `made` owns a brush the canvas created in its place.
struct ResolvedBrush {
  GpBrush* brush = nullptr;
  Gdiplus::BrushType type = Gdiplus::BrushTypeSolidColor;
  GdiplusPtr<GpBrush> made;
  bool madeNew() const { return static_cast<bool>(made); }
};

class Canvas {
 public:
  Canvas() = default;
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Lifecycle.
  bool BeginOnWindow(HWND window, const WindowCanvasOptions& options = {});
  bool BeginOnDc(HDC dc, const DcCanvasOptions& options = {});
  bool BeginOnImage(GpImage* image);
  bool EndDrawing();

  // Graphics and binding.
  GpGraphics* Graphics() const { return graphics_; }
  void AttachGraphics(GpGraphics* graphics);      // takes ownership, clears the binding
  void SetDrawingGraphics(GpGraphics* graphics);  // takes ownership, redirects drawing
  void SetOwnedGraphics(GpGraphics* graphics);    // takes ownership
  void BindControl(HDC dc, HWND window, int registryIndex, DrawWord item, int bindMode);
  HWND Window() const { return window_; }
  HDC BoundDc() const { return boundDc_; }
  int RegistryIndex() const { return registryIndex_; }
  DrawWord ItemIndex() const { return itemIndex_; }
  int BindMode() const { return bindMode_; }
  HDC GivenDc() const { return givenDc_; }
  static void* Alloc(std::size_t size) { return gdip::GdipAlloc(size); }
  static void Free(void* memory) { gdip::GdipFree(memory); }
  // VisualState of control `item` of a library window; 0 for anything else.
  static int ControlVisualState(HWND window, DrawWord item);

  // Custom draw.
  bool FindDrawHandler(int registryIndex, DrawWord item, DrawHandler* routine) const;
  bool CallDrawHandler(HWND window, int registryIndex, DrawWord item, HDC dc,
                       const std::array<DrawWord, 5>& words, DrawOp op) const;

  // Shapes.
  bool DrawPoint(GpPen* pen, REAL x, REAL y);
  bool DrawPointI(GpPen* pen, INT x, INT y);
  bool DrawLine(GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  bool DrawLineI(GpPen* pen, INT x1, INT y1, INT x2, INT y2);
  bool DrawLines(GpPen* pen, const std::vector<PointF>& points);
  bool DrawLinesI(GpPen* pen, const std::vector<Point>& points);
  bool DrawArc(GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
  bool DrawArcI(GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
  bool DrawBezier(GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                  REAL y4);
  bool DrawBezierI(GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);
  bool DrawBeziers(GpPen* pen, const std::vector<PointF>& points);
  bool DrawBeziersI(GpPen* pen, const std::vector<Point>& points);
  bool DrawRectangle(GpPen* pen, REAL x, REAL y, REAL width, REAL height);
  bool DrawRectangleI(GpPen* pen, INT x, INT y, INT width, INT height);
  bool DrawRectangles(GpPen* pen, const std::vector<RectF>& rects);
  bool DrawRectanglesI(GpPen* pen, const std::vector<Rect>& rects);
  bool DrawCircle(GpPen* pen, REAL x, REAL y, REAL diameter);
  bool DrawCircleI(GpPen* pen, INT x, INT y, REAL diameter);
  bool DrawEllipse(GpPen* pen, REAL x, REAL y, REAL width, REAL height);
  bool DrawEllipseI(GpPen* pen, INT x, INT y, INT width, INT height);
  bool DrawPie(GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
  bool DrawPieI(GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
  bool DrawPolygon(GpPen* pen, const std::vector<PointF>& points);
  bool DrawPolygonI(GpPen* pen, const std::vector<Point>& points);
  bool DrawPath(GpPen* pen, GpPath* path);
  bool DrawCurve(GpPen* pen, const std::vector<PointF>& points);
  bool DrawCurveI(GpPen* pen, const std::vector<Point>& points);
  bool DrawCurve2(GpPen* pen, const std::vector<PointF>& points, REAL tension);
  bool DrawCurve2I(GpPen* pen, const std::vector<Point>& points, REAL tension);
  bool DrawCurve3(GpPen* pen, const std::vector<PointF>& points, INT offset, INT segments,
                  REAL tension);
  bool DrawCurve3I(GpPen* pen, const std::vector<Point>& points, INT offset, INT segments,
                   REAL tension);
  bool DrawClosedCurve(GpPen* pen, const std::vector<PointF>& points);
  bool DrawClosedCurveI(GpPen* pen, const std::vector<Point>& points);
  bool DrawClosedCurve2(GpPen* pen, const std::vector<PointF>& points, REAL tension);
  bool DrawClosedCurve2I(GpPen* pen, const std::vector<Point>& points, REAL tension);

  // Fills.
  ResolvedBrush ResolveBrush(GpBrush* brush) const;
  bool FillRectangle(GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
  bool FillRectangleI(GpBrush* brush, INT x, INT y, INT width, INT height);
  bool FillRectangles(GpBrush* brush, const std::vector<RectF>& rects);
  bool FillRectanglesI(GpBrush* brush, const std::vector<Rect>& rects);
  bool FillPolygon(GpBrush* brush, const std::vector<PointF>& points,
                   Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
  bool FillPolygonI(GpBrush* brush, const std::vector<Point>& points,
                    Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
  bool FillCircle(GpBrush* brush, REAL x, REAL y, REAL diameter);
  bool FillCircleI(GpBrush* brush, INT x, INT y, REAL diameter);
  bool FillEllipse(GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
  bool FillEllipseI(GpBrush* brush, INT x, INT y, INT width, INT height);
  bool FillPie(GpBrush* brush, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
  bool FillPieI(GpBrush* brush, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
  bool FillPath(GpBrush* brush, GpPath* path);
  bool FillClosedCurve(GpBrush* brush, const std::vector<PointF>& points);
  bool FillClosedCurveI(GpBrush* brush, const std::vector<Point>& points);
  bool FillClosedCurve2(GpBrush* brush, const std::vector<PointF>& points, REAL tension,
                        Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
  bool FillClosedCurve2I(GpBrush* brush, const std::vector<Point>& points, REAL tension,
                         Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
  bool FillRegion(GpBrush* brush, GpRegion* region);
  // The pixels FillRectangle gives on a surface that is fully transparent under the rectangle
  // (the caller knows; a render starts from a cleared image), written straight into the DIB
  // the canvas draws on: the software renderer makes two window-sized buffers and three passes
  // for one fill. Only for a solid brush, a rectangle on whole pixels, and a canvas that nothing
  // transforms, clips, smooths or hands to a routine; false, with nothing drawn, otherwise.
  bool FillRectOnClearSurface(GpBrush* brush, const RectF& rect);

  // Text.
  bool DrawString(const Text& text, GpFont* font, GpBrush* brush, const RectF& layout,
                  GpStringFormat* format = nullptr);
  bool DrawStringW(const std::wstring& text, GpFont* font, GpBrush* brush, const RectF& layout,
                   GpStringFormat* format = nullptr);
  bool MeasureString(const Text& text, GpFont* font, const RectF& layout, GpStringFormat* format,
                     RectF* bounds);
  bool MeasureStringW(const std::wstring& text, GpFont* font, const RectF& layout,
                      GpStringFormat* format, RectF* bounds);
  // Replaces `regions` by `count` new regions measured for the format's character ranges.
  bool MeasureCharacterRanges(const Text& text, GpFont* font, const RectF& layout,
                              GpStringFormat* format, int count,
                              std::vector<GdiplusPtr<GpRegion>>& regions);
  bool MeasureCharacterRangesW(const std::wstring& text, GpFont* font, const RectF& layout,
                               GpStringFormat* format, int count,
                               std::vector<GdiplusPtr<GpRegion>>& regions);
  bool DrawDriverString(const Text& text, GpFont* font, GpBrush* brush,
                        const std::vector<PointF>& positions, std::optional<INT> flags = {},
                        GpMatrix* matrix = nullptr);
  bool DrawDriverStringW(const std::wstring& text, GpFont* font, GpBrush* brush,
                         const std::vector<PointF>& positions, std::optional<INT> flags = {},
                         GpMatrix* matrix = nullptr);

  // Images. Points are the destination's upper-left, upper-right and lower-left corners.
  bool DrawImageAt(GpImage* image, REAL x, REAL y, const ImageDrawOptions& options = {});
  bool DrawImageAtI(GpImage* image, INT x, INT y, const ImageDrawOptions& options = {});
  bool DrawImage(GpImage* image, REAL x, REAL y);
  bool DrawImageI(GpImage* image, INT x, INT y);
  bool DrawCachedBitmap(GpCachedBitmap* bitmap, REAL x, REAL y);
  bool DrawImageRect(GpImage* image, REAL x, REAL y, std::optional<REAL> width = {},
                     std::optional<REAL> height = {}, const ImageDrawOptions& options = {});
  bool DrawImageRectI(GpImage* image, INT x, INT y, std::optional<INT> width = {},
                      std::optional<INT> height = {}, const ImageDrawOptions& options = {});
  bool DrawImageScaled(GpImage* image, REAL x, REAL y, std::optional<REAL> width = {},
                       std::optional<REAL> height = {}, const ImageDrawOptions& options = {});
  bool DrawImageScaledI(GpImage* image, INT x, INT y, std::optional<INT> width = {},
                        std::optional<INT> height = {}, const ImageDrawOptions& options = {});
  bool DrawImagePoints(GpImage* image, const std::array<PointF, 3>& points,
                       const ImageDrawOptions& options = {});
  bool DrawImagePointsI(GpImage* image, const std::array<Point, 3>& points,
                        const ImageDrawOptions& options = {});
  bool DrawImagePointRect(GpImage* image, REAL x, REAL y, const RectF& source,
                          Gdiplus::Unit unit = Gdiplus::UnitPixel);
  bool DrawImagePointRectI(GpImage* image, INT x, INT y, const Rect& source,
                           Gdiplus::Unit unit = Gdiplus::UnitPixel);
  bool DrawImagePart(GpImage* image, REAL x, REAL y, const RectF& source,
                     const ImageDrawOptions& options = {});
  bool DrawImagePartI(GpImage* image, INT x, INT y, const Rect& source,
                      const ImageDrawOptions& options = {});
  bool DrawImageRectRect(GpImage* image, const RectF& destination, const RectF& source,
                         const ImageDrawOptions& options = {});
  bool DrawImageRectRectI(GpImage* image, const Rect& destination, const Rect& source,
                          const ImageDrawOptions& options = {});
  bool DrawImagePointsRect(GpImage* image, const std::array<PointF, 3>& points,
                           const RectF& source, const ImageDrawOptions& options = {});
  bool DrawImagePointsRectI(GpImage* image, const std::array<Point, 3>& points,
                            const Rect& source, const ImageDrawOptions& options = {});
  // Constant opacity 0..255; reports nothing and leaves lastGdiplusStatus alone.
  void DrawImageAlpha(GpImage* image, const RectF& destination, const RectF& source, REAL alpha);

  // Arrows from a to b (b is the tip).
  void DrawArrow(GpPen* pen, const PointF& a, const PointF& b, int headLength = 10);
  void DrawFilledArrow(GpBrush* brush, GpPen* pen, const PointF& a, const PointF& b,
                       int headLength = 10);
  void DrawOutlinedArrow(const PointF& a, const PointF& b, double headAngle, double wingLength,
                         double backDistance, ARGB colour, int width);

 private:
  // Offers op to the bound routine; makeWords runs only when there is one. True = handled.
  template <typename MakeWords>
  bool Offer(DrawOp op, MakeWords makeWords) const {
    DrawHandler routine = nullptr;
    if (!FindDrawHandler(registryIndex_, itemIndex_, &routine)) return false;
    return CallDrawHandler(boundWindow_, registryIndex_, itemIndex_, boundDc_, makeWords(), op);
  }
  template <typename MakeWords, typename Call>
  bool Run(DrawOp op, MakeWords makeWords, Call call) {
    if (!Offer(op, makeWords)) lastGdiplusStatus = call();
    return lastGdiplusStatus == Gdiplus::Ok;
  }
  template <typename MakeWords, typename Call>
  bool RunFill(GpBrush* brush, DrawOp op, MakeWords makeWords, Call call);
  bool DrawStringImpl(const wchar_t* text, DrawWord textWord, GpFont* font, GpBrush* brush,
                      const RectF& layout, GpStringFormat* format, DrawOp op);
  bool DrawDriverStringImpl(const std::wstring& text, DrawWord textWord, GpFont* font,
                            GpBrush* brush, const std::vector<PointF>& positions, INT flags,
                            GpMatrix* matrix, DrawOp op);
  bool MeasureCharacterRangesImpl(const std::wstring& text, GpFont* font, const RectF& layout,
                                  GpStringFormat* format, int count,
                                  std::vector<GdiplusPtr<GpRegion>>& regions);
  void FreeGraphics();

  GpGraphics* graphics_ = nullptr;
  HDC boundDc_ = nullptr;
  HWND boundWindow_ = nullptr;
  int registryIndex_ = 0;
  DrawWord itemIndex_ = 0;
  int bindMode_ = 0;
  GpGraphics* drawingGraphics_ = nullptr;
  GdiplusPtr<GpGraphics> ownedGraphics_;
  // A graphics the canvas owned before SetOwnedGraphics moved ownership on: routines may
  // still be handed it, so it goes only at EndDrawing.
  std::vector<GdiplusPtr<GpGraphics>> retiredGraphics_;
  HDC givenDc_ = nullptr;
  HWND window_ = nullptr;
  WindowDc windowDc_;
};

// GetWindowDC of the window when wholeWindow, else GetDC.
HDC GetWindowOrClientDc(HWND window, bool wholeWindow);
bool ReleaseWindowDc(HWND window, HDC dc);

// Two 16-bit coordinates in one word, x in the low half.
inline DrawWord PackPoint(int x, int y) {
  return static_cast<DrawWord>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(x & 0xFFFF));
}

// Identity colour matrix with the alpha scale alpha/255, set on the attributes for bitmaps.
GpStatus SetAlphaMatrix(GpImageAttributes* attributes, REAL alpha);

template <typename T>
inline DrawWord Word(T* pointer) {
  return reinterpret_cast<DrawWord>(pointer);
}
inline DrawWord Word(HWND window) { return reinterpret_cast<DrawWord>(window); }
inline DrawWord Word(int value) { return value; }
inline DrawWord Word(ARGB colour) { return static_cast<DrawWord>(colour); }
// Angles, tensions and widths travel truncated toward zero.
inline DrawWord Word(REAL value) { return static_cast<DrawWord>(static_cast<std::int32_t>(value)); }

}  // namespace tovik
