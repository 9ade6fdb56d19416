// SkinPainter modes, metrics and state records.
#include "graphics/skin_painter.h"

#include <cmath>

namespace tovik {

namespace {

constexpr std::size_t kStates = 4;

// Unpacks AnalyseNineGrid's result: the low 16 bits are the width and the high 16 bits, read as
// unsigned, the height, so 30 << 16 | 20 gives {20, 30}.
SizeRecord SizeFromAnalysis(std::int32_t packed) {
  return {packed & 0xFFFF, static_cast<std::int32_t>(static_cast<std::uint32_t>(packed) >> 16)};
}

}  // namespace

int SkinPainter::SetColorMode(ARGB normal, const ColorModeOptions& options) {
  // A zero normal colour is refused and leaves every field as it was.
  if (normal == 0) return 0;
  colorMode_ = 1;
  isSet_ = 1;
  // With imageMode_ cleared and colorMode_ at 1, DrawState draws only the border, with no image
  // layer and no nine-grid layer.
  imageMode_ = 0;
  ownerWindow_ = options.ownerWindow;
  const auto orNormal = [normal](ARGB colour) {
    return static_cast<std::int32_t>(colour ? colour : normal);
  };
  // The four pen colours are packed into the normal state's margins record as x, y, width and
  // height, and DrawColourBorder reads them back from there, so that state's nine-grid margins are
  // overwritten.
  stateData_[0].margins = {static_cast<std::int32_t>(normal), orNormal(options.hot),
                           orNormal(options.pressed), orNormal(options.disabled)};
  radius_ = static_cast<int>(std::trunc(options.radius));
  borderWidth_ = options.borderWidth < 1 ? 1 : options.borderWidth;
  dashStyle_ = options.dashStyle;
  return 1;
}

int SkinPainter::SetImageMode(const Bytes& normal, const ImageModeOptions& options) {
  if (normal.empty()) return 0;
  colorMode_ = 0;
  imageMode_ = 1;
  isSet_ = 1;
  radius_ = static_cast<int>(std::trunc(options.radius));
  borderWidth_ = options.borderWidth < 1 ? 1 : options.borderWidth;
  // A state with no image of its own reuses the normal bytes, so all four states have something to
  // decode.
  stateImages_ = {normal, options.hot.empty() ? normal : options.hot,
                  options.pressed.empty() ? normal : options.pressed,
                  options.disabled.empty() ? normal : options.disabled};
  ownerWindow_ = options.ownerWindow;
  imageMargins_ = options.margins;
  return 1;
}

int SkinPainter::SetNineGridMode(const Bytes& normal, const NineGridModeOptions& options) {
  // Everything is cleared before the image is checked. An empty or undecodable normal image
  // therefore returns 0 and leaves the painter unset, while the options' window, margins and
  // target are still stored in every state. imageMode_ is not touched, so an image layer set
  // earlier still draws beneath.
  isSet_ = 0;
  colorMode_ = 0;
  radius_ = 0;
  borderWidth_ = 0;
  SetBounds(0, 0, 0, 0);
  stateImageSizes_ = {};
  for (NineGridData& data : stateData_) {
    data.sourceRects.clear();
    data.image.clear();
    data.wholeImage = 0;
    data.fitToWindow = options.fitToWindow;
    data.window = options.window;
    data.controlIndex = options.controlIndex;
    data.margins = options.margins;
    data.target = options.target;
  }
  if (normal.empty()) return 0;
  radius_ = options.radius.value_or(10);
  borderWidth_ = options.borderWidth.value_or(3);
  stateImageSizes_[0] = SizeFromAnalysis(AnalyseNineGrid(normal, stateData_[0]));
  // A zero side means the normal image did not decode.
  if (stateImageSizes_[0].width == 0 || stateImageSizes_[0].height == 0) return 0;
  const std::optional<Bytes>* others[3] = {&options.hot, &options.pressed, &options.disabled};
  for (std::size_t i = 1; i < kStates; ++i) {
    if (others[i - 1]->has_value()) {
      stateImageSizes_[i] = SizeFromAnalysis(AnalyseNineGrid(**others[i - 1], stateData_[i]));
    } else {
      // An omitted state copies the normal state's whole data, including its rectangles and image.
      // A state given empty bytes is analysed as it stands and keeps an empty image, so it draws
      // nothing.
      stateData_[i] = stateData_[0];
      stateImageSizes_[i] = stateImageSizes_[0];
    }
  }
  isSet_ = 1;
  return 1;
}

void SkinPainter::SetBounds(int x, int y, int width, int height) {
  boundsX_ = x;
  boundsY_ = y;
  boundsWidth_ = width;
  boundsHeight_ = height;
}

void SkinPainter::Reset() {
  isSet_ = 0;
  radius_ = 0;
  borderWidth_ = 0;
  for (NineGridData& data : stateData_) {
    data.image.clear();
    data.wholeImage = 0;
    data.sourceRects.clear();
    // Only the nine-grid data, metrics, bounds and sizes are cleared; the colour and image modes
    // and the image-mode images stay as they were.
    data.decoded.Reset();
  }
  SetBounds(0, 0, 0, 0);
  stateImageSizes_ = {};
}

void SkinPainter::SetStateRecords(const RectRecord& margins, const RectF& target) {
  for (NineGridData& data : stateData_) {
    data.margins = margins;
    data.target = target;
  }
}

RectRecord SkinPainter::StateMargins(int state, const std::optional<RectRecord>& record) {
  const bool valid = state >= 0 && state < static_cast<int>(kStates);
  // A record is stored only for states 0 to 3. For any other state the record is ignored and state
  // 0's margins come back unchanged, e.g. StateMargins(7, r).
  if (record && valid) stateData_[static_cast<std::size_t>(state)].margins = *record;
  return stateData_[valid ? static_cast<std::size_t>(state) : 0].margins;
}

RectF SkinPainter::StateTarget(int state, const std::optional<RectF>& record) {
  const bool valid = state >= 0 && state < static_cast<int>(kStates);
  if (record && valid) stateData_[static_cast<std::size_t>(state)].target = *record;
  return stateData_[valid ? static_cast<std::size_t>(state) : 0].target;
}

Text SkinPainter::Name(const std::optional<Text>& name) {
  if (name) name_ = *name;
  return name_;
}

int SkinPainter::SetMetrics(std::optional<int> borderWidth, std::optional<int> radius) {
  // Marks the painter as set even when neither value is given.
  isSet_ = 1;
  if (borderWidth) borderWidth_ = *borderWidth;
  if (radius) radius_ = *radius;
  return radius_;
}

int SkinPainter::ModifyNineGrid(const NineGridChanges& changes) {
  if (changes.borderWidth != 0) borderWidth_ = changes.borderWidth;
  if (changes.radius != 0) radius_ = changes.radius;
  const Bytes* images[4] = {&changes.normal, &changes.hot, &changes.pressed, &changes.disabled};
  for (std::size_t i = 0; i < kStates; ++i) {
    // Only states given new bytes are re-analysed; a state that was a copy of the old normal state
    // keeps that copy.
    if (images[i]->empty()) continue;
    stateImageSizes_[i] = SizeFromAnalysis(AnalyseNineGrid(*images[i], stateData_[i]));
  }
  for (NineGridData& data : stateData_) {
    if (changes.fitToWindow) data.fitToWindow = *changes.fitToWindow;
    if (changes.window) data.window = changes.window;
    if (changes.controlIndex != 0) data.controlIndex = changes.controlIndex;
    // A record with only left and top set is ignored, because both width and height must be
    // non-zero.
    if (changes.margins.width != 0 && changes.margins.height != 0) data.margins = changes.margins;
  }
  // Negative sizes count as given too; the return value says only whether the target was applied.
  const bool targetGiven =
      std::fabs(changes.target.Width) > 1e-7 && std::fabs(changes.target.Height) > 1e-7;
  if (!targetGiven) return 0;
  for (NineGridData& data : stateData_) data.target = changes.target;
  return 1;
}

NineGridSettingsRecord SkinPainter::NineGridSettings() const {
  NineGridSettingsRecord settings;
  settings.borderWidth = borderWidth_;
  settings.radius = radius_;
  settings.normal = stateData_[0].image;
  settings.hot = stateData_[1].image;
  settings.pressed = stateData_[2].image;
  settings.disabled = stateData_[3].image;
  settings.fitToWindow = stateData_[0].fitToWindow;
  settings.window = stateData_[0].window;
  settings.controlIndex = stateData_[0].controlIndex;
  settings.margins = stateData_[0].margins;
  settings.target = stateData_[0].target;
  return settings;
}

}  // namespace tovik
