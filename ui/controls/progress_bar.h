// ProgressBar: a horizontal bar with an optional percentage label and a sweeping glow.
//
// Design
// - An outlined track and a filled part whose width is the value's share of the maximum
//   (F = value / (maximum / W), rounded); the capsule and rounded shapes are painted with
//   layered translucent gradients. The label is the text template with every "$" replaced by
//   the whole-number percentage (rounded; may exceed 100).
// - A maximum or a width of 0 shows an empty bar and 0 %.
// - With a glow style a cycle timer (2000 ms) starts a pass of a 20 ms timer that moves the
//   glow picture 5 px per tick across the filled part; a pass ends past the right edge and a
//   cycle tick that finds one running is skipped. Hiding stops both timers; showing starts a
//   new cycle (a running cycle timer is stopped first).
// - `lastBarColor` is one for the whole library: the capsule's first layer follows the bar
//   created last, not SetColors.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "graphics/image_holder.h"
#include "services/bytes.h"
#include "ui/controls/control_base.h"

namespace tovik {

enum class BarShape : std::int32_t { Rounded = 0, Rectangle = 1, Capsule = 2 };
enum class GlowStyle : std::int32_t { None = 0, Small = 1, Wide = 2, Cyan = 3 };

// (host window, control index, new value); the result is not used.
using ProgressChangeHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, int value);

enum class ProgressBarSlot : std::int32_t {
  Create = 1, SetColors, DrawGlow, Value, Maximum, Minimum, SetMaximum, SetChangeHandler,
  ClearState, TextTemplate,
};

inline constexpr char kProgressGlowName[] = "进度光";
inline constexpr UINT kGlowCycleMs = 2000;
inline constexpr UINT kGlowTickMs = 20;
inline constexpr std::int32_t kGlowStep = 5;

struct ProgressBarOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 150, height = 16;
  std::int32_t minimum = 0;
  std::int32_t maximum = 100;
  std::int32_t value = 0;
  std::int32_t trackColor = 0xFFFFFF, trackAlpha = 50;
  std::int32_t barColor = 0xDDCA22, barAlpha = 150;
  std::int32_t borderColor = 0;
  std::int32_t showText = 0;
  std::int32_t barShape = 0;   // a BarShape
  std::int32_t glowStyle = 0;  // a GlowStyle
  Text textTemplate = "$%";
  std::int32_t gradientColor1 = 0;
  // Given: the fill uses the two gradient colours instead of the built-in white gradients.
  std::optional<std::int32_t> gradientColor2 = std::nullopt;
  std::int32_t boldFrame = 0;
  std::int32_t outlineOverFill = 0;
};

struct ProgressColorsUpdate {
  std::optional<std::int32_t> barColor = std::nullopt;
  std::optional<std::int32_t> barAlpha = std::nullopt;
  std::optional<std::int32_t> borderColor = std::nullopt;
  std::optional<std::int32_t> showText = std::nullopt;
  std::optional<std::int32_t> barShape = std::nullopt;
  std::optional<std::int32_t> glowStyle = std::nullopt;
};

struct ProgressBarFields {
  std::int32_t maximum = 0;
  std::int32_t minimum = 0;
  std::int32_t barColor = 0;
  std::int32_t barAlpha = 0;
  std::int32_t showText = 0;
  std::int32_t barShape = 0;
  std::int32_t value = 0;
  ProgressChangeHandler changeHandler = nullptr;
  std::int32_t borderColor = 0;
  HDC bufferDc = nullptr;  // the record owns it
  std::int32_t glowStyle = 0;
  UINT_PTR cycleTimer = 0;
  UINT_PTR glowTimer = 0;
  std::int32_t glowX = 0;
  std::int32_t glowWidth = 0, glowHeight = 0;
  std::int32_t drawing = 0;
  Text textTemplate;
  std::int32_t trackColor = 0;
  std::int32_t trackAlpha = 0;
  std::int32_t gradientColor1 = 0;
  std::int32_t gradientColor2 = 0;
  std::int32_t boldFrame = 0;
  std::int32_t plainGradient = 0;
  std::int32_t outlineOverFill = 0;
};

// Rounding of the fill and the percentage: halves away from zero, after 1e-12 is added to the
// magnitude.
std::int32_t RoundProgress(double value);
// F: the filled width for the value (0 when the maximum or the width is 0).
std::int32_t FilledWidth(std::int32_t value, std::int32_t maximum, std::int32_t width);
// The label's text: the template with every "$" replaced by the percentage ("$%" when empty).
Text ProgressLabel(const Text& textTemplate, std::int32_t value, std::int32_t maximum);
// The bar colour of the progress bar created last.
std::int32_t LastBarColor();

class ProgressBar : public ControlBase, protected ProgressBarFields {
 public:
  ProgressBar() = default;
  // A copy takes the values; its glow picture is loaded again from the style, and it owns no
  // timers.
  ProgressBar(const ProgressBar& other);
  ProgressBar& operator=(const ProgressBar& other);

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Only modes 0 (buffer) and 9 (buffer and screen) draw.
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;
  void OnControlTimer(HWND window, UINT message, UINT_PTR id, DWORD time) override;

  // The control index (an existing control's without change); 0, with nothing stored, when the
  // window is no library host.
  std::int32_t Create(HWND host, const ProgressBarOptions& options = {});
  // Stores what is given; no redraw, the glow picture and timers stay. The glow style.
  std::int32_t SetColors(const ProgressColorsUpdate& update);
  void DrawGlow(Canvas& canvas);
  // Given and different: stored, shown, then the change handler. Always the value.
  std::int32_t Value(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t Maximum() const { return maximum; }
  std::int32_t Minimum() const { return minimum; }
  // A value above the new maximum drops to it (no handler call); shown.
  std::int32_t SetMaximum(std::int32_t value);
  void SetChangeHandler(ProgressChangeHandler handler) { changeHandler = handler; }
  void ClearState();
  // Given: stored (no redraw). Always the template.
  Text TextTemplate(const std::optional<Text>& text = std::nullopt);

  const ProgressBarFields& BarFields() const { return *this; }
  GpImage* GlowPicture() const { return glowPicture_.Image(); }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  void DrawBar(Canvas& canvas, const FontSpec& font);
  void LoadGlowPicture();
  void StartCycle();
  void StopGlowTimers();

  ImageHolder glowPicture_;
};

}  // namespace tovik
