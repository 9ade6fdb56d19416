// SkinPainter: the four-state background and border painter every window and control owns.
//
// A painter is in one of three modes: colour (a rounded border drawn with a per-state pen
// colour), image (a per-state image, stretched or sliced by margins) or nine-grid (a per-state
// image cut into nine pieces at its magenta guide pixels, see nine_grid.h). Image mode also
// draws the state's nine-grid data over the image, so the two can be layered. Owners set the
// rectangle with SetBounds and ask for one state with DrawState or the four wrappers. Copies are
// deep (plain values throughout); each painter keeps the images it drew decoded for its next
// draw, and a copy decodes its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/decoded_image_slot.h"
#include "graphics/geometry.h"
#include "services/bytes.h"

namespace tovik {

enum class SkinState : int { Normal = 0, Hot = 1, Pressed = 2, Disabled = 3 };

// One state's nine-grid data.
struct NineGridData {
  // Analysis order: top-left, bottom-left, top-right, bottom-right, left, top, right and bottom
  // edges, centre. A new painter has nine zero rectangles; cleared data has none.
  std::vector<RectF> sourceRects = std::vector<RectF>(9);
  Bytes image;           // encoded; empty = nothing to draw
  int wholeImage = 0;    // 1: no guides, drawn whole
  int fitToWindow = 0;   // 1: cut at the painter's border, laid over `window`'s size
  // Nine-grid: left, top, middle width, middle height of a whole image. Colour mode (normal
  // state): the pen colours of the four states.
  RectRecord margins;
  RectF target;          // fitToWindow: 0, 0 and the last measured size
  HWND window = nullptr;
  int controlIndex = 0;  // fitToWindow: control of `window` to measure, 0 = the window
  DecodedImageSlot decoded;  // `image` decoded at the last draw; copies start without it
};

struct ColorModeOptions {
  ARGB hot = 0, pressed = 0, disabled = 0;  // 0: the normal colour
  int dashStyle = 0;                        // GDI+ DashStyle
  int borderWidth = 0;                      // below 1 becomes 1
  REAL radius = 0;
  HWND ownerWindow = nullptr;               // its "CK_yyzt" property can override the state
};

struct ImageModeOptions {
  Bytes hot{}, pressed{}, disabled{};  // empty: the normal image
  int borderWidth = 0;
  REAL radius = 0;
  RectRecord margins{};          // left, top, right, bottom slice widths
  HWND ownerWindow = nullptr;
};

struct NineGridModeOptions {
  // Omitted states copy the normal state; a state given empty draws nothing.
  std::optional<Bytes> hot{}, pressed{}, disabled{};
  std::optional<int> radius{};       // default 10
  std::optional<int> borderWidth{};  // default 3
  int fitToWindow = 0;
  RectRecord margins{};
  RectF target{};
  HWND window = nullptr;
  int controlIndex = 0;
};

struct NineGridChanges {
  int borderWidth = 0;  // 0 = keep
  int radius = 0;       // 0 = keep
  Bytes normal{}, hot{}, pressed{}, disabled{};  // empty = keep
  std::optional<int> fitToWindow{};
  HWND window = nullptr;  // nullptr = keep
  int controlIndex = 0;   // 0 = keep
  RectRecord margins{};   // applied when its width and height are both non-zero
  RectF target{};         // applied when its width and height are both non-zero
};

struct NineGridSettingsRecord {
  int borderWidth = 0;
  int radius = 0;
  Bytes normal, hot, pressed, disabled;
  int fitToWindow = 0;
  HWND window = nullptr;
  int controlIndex = 0;
  RectRecord margins;
  RectF target;
};

class SkinPainter {
 public:
  int SetColorMode(ARGB normal, const ColorModeOptions& options = {});
  int SetImageMode(const Bytes& normal, const ImageModeOptions& options = {});
  int SetNineGridMode(const Bytes& normal, const NineGridModeOptions& options = {});

  SizeRecord NormalImageSize() const { return stateImageSizes_[0]; }
  SizeRecord HotImageSize() const { return stateImageSizes_[1]; }
  SizeRecord PressedImageSize() const { return stateImageSizes_[2]; }
  SizeRecord DisabledImageSize() const { return stateImageSizes_[3]; }
  int IsSet() const { return isSet_; }
  int BorderWidth() const { return borderWidth_; }
  int Radius() const { return radius_; }
  int ColorMode() const { return colorMode_; }
  int ImageMode() const { return imageMode_; }
  void SetBounds(int x, int y, int width, int height);

  // Paints one state; `data` picks what the nine-grid layer draws, `state` the image or colour.
  void DrawState(Canvas& canvas, NineGridData& data, SkinState state);
  void DrawNormal(Canvas& canvas) { DrawState(canvas, stateData_[0], SkinState::Normal); }
  void DrawHot(Canvas& canvas) { DrawState(canvas, stateData_[1], SkinState::Hot); }
  void DrawPressed(Canvas& canvas) { DrawState(canvas, stateData_[2], SkinState::Pressed); }
  void DrawDisabled(Canvas& canvas) { DrawState(canvas, stateData_[3], SkinState::Disabled); }

  // Reads the guide pixels of the image into `data`; returns height << 16 | width (0 when the
  // image does not decode).
  static std::int32_t AnalyseNineGrid(const Bytes& image, NineGridData& data);

  void Reset();
  void SetStateRecords(const RectRecord& margins, const RectF& target);
  // With a record and a state 0..3, replaces that state's margins; returns a copy (a state
  // outside 0..3 reads the normal state's).
  RectRecord StateMargins(int state, const std::optional<RectRecord>& record = {});
  RectF StateTarget(int state, const std::optional<RectF>& record = {});
  Text Name(const std::optional<Text>& name = {});
  int ModifyNineGrid(const NineGridChanges& changes);
  NineGridSettingsRecord NineGridSettings() const;
  int SetMetrics(std::optional<int> borderWidth = {}, std::optional<int> radius = {});

  NineGridData& StateData(SkinState state) { return stateData_[static_cast<std::size_t>(state)]; }

 private:
  void DrawImageLayer(Canvas& canvas, SkinState state);
  void DrawColourBorder(Canvas& canvas, SkinState state);
  void DrawNineGridLayer(Canvas& canvas, NineGridData& data);
  SkinState Overridden(SkinState state) const;

  int isSet_ = 0;
  int radius_ = 0;
  int borderWidth_ = 0;
  std::array<NineGridData, 4> stateData_;
  int boundsX_ = 0, boundsY_ = 0, boundsWidth_ = 0, boundsHeight_ = 0;
  std::array<SizeRecord, 4> stateImageSizes_{};
  Text name_;
  int colorMode_ = 0;
  int dashStyle_ = 0;
  std::array<Bytes, 4> stateImages_;
  std::array<DecodedImageSlot, 4> stateDecoded_;  // stateImages_ as last drawn
  RectRecord imageMargins_;
  int imageMode_ = 0;
  HWND ownerWindow_ = nullptr;
};

}  // namespace tovik
