// Creating a progress bar, its value and colours, and the glow's timers.
#include "ui/controls/progress_bar.h"

#include "graphics/custom_draw_registry.h"
#include "ui/core/library_startup.h"
#include "ui/core/word_entry.h"

namespace tovik {
namespace {

// A function-local static shared by every bar. Each successful Create stores its bar colour here,
// and LastBarColor reads it back.
std::int32_t& LastBarColorSlot() {
  static std::int32_t colour = 0;
  return colour;
}

// Each of the three glow styles maps to its built-in picture bytes. Any other value gives null,
// which means no glow.
const Bytes* GlowPictureBytes(std::int32_t style) {
  const BuiltInImages& images = LibraryGlobals().images;
  switch (static_cast<GlowStyle>(style)) {
    case GlowStyle::Small: return &images.progressGlowImage1;
    case GlowStyle::Wide: return &images.progressGlowImage2;
    case GlowStyle::Cyan: return &images.progressGlowImage3;
    default: return nullptr;
  }
}

}  // namespace

std::int32_t LastBarColor() { return LastBarColorSlot(); }

// The copy takes the fields but not the source's buffer DC or timer ids, which stay with the
// original. The glow picture is loaded again from the copied glowStyle.
ProgressBar::ProgressBar(const ProgressBar& other)
    : ControlBase(other), ProgressBarFields(other) {
  bufferDc = nullptr;
  cycleTimer = glowTimer = 0;
  LoadGlowPicture();
}

ProgressBar& ProgressBar::operator=(const ProgressBar& other) {
  if (this == &other) return *this;
  ControlBase::operator=(other);
  static_cast<ProgressBarFields&>(*this) = other;
  bufferDc = nullptr;
  cycleTimer = glowTimer = 0;
  LoadGlowPicture();
  return *this;
}

// Maps a slot number to the entry address of the matching method. Unknown slots give 0.
std::uintptr_t ProgressBar::OwnMethodEntry(std::int32_t n) {
  using C = ProgressBar;
  using S = ProgressBarSlot;
  switch (static_cast<S>(n)) {
    case S::Maximum: return WordEntry<&C::Maximum>();
    case S::Minimum: return WordEntry<&C::Minimum>();
    case S::SetMaximum: return WordEntry<&C::SetMaximum>();
    case S::SetChangeHandler: return WordEntry<&C::SetChangeHandler>();
    case S::ClearState: return WordEntry<&C::ClearState>();
    default: return 0;
  }
}

std::int32_t ProgressBar::Create(HWND host, const ProgressBarOptions& o) {
  // A bar that already has an index returns it unchanged. A host that is not registered gives 0
  // and leaves the fields untouched.
  if (controlIndex > 0) return controlIndex;
  if (RegistryIndexOf(host) <= 0) return 0;
  maximum = o.maximum;
  minimum = o.minimum;
  value = o.value;
  trackColor = o.trackColor;
  trackAlpha = o.trackAlpha;
  barColor = o.barColor;
  barAlpha = o.barAlpha;
  borderColor = o.borderColor;
  showText = o.showText;
  barShape = o.barShape;
  glowStyle = o.glowStyle;
  textTemplate = o.textTemplate;
  gradientColor1 = o.gradientColor1;
  gradientColor2 = o.gradientColor2.value_or(0);
  // With no second gradient colour, gradientColor2 becomes 0 and plainGradient is set to 1.
  plainGradient = o.gradientColor2 ? 0 : 1;
  boldFrame = o.boldFrame;
  outlineOverFill = o.outlineOverFill;
  LastBarColorSlot() = barColor;
  const SkinPainter defaultSkin;
  ControlBase::Create(host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top,
                             .width = o.width, .height = o.height, .backColor = trackColor,
                             .backAlpha = trackAlpha, .skin = &defaultSkin,
                             .type = static_cast<std::int32_t>(ControlType::ProgressBar)});
  LoadGlowPicture();
  // The glow cycle starts only when a glow picture was loaded.
  if (glowPicture_.Image()) StartCycle();
  return ControlIndex();
}

// The old picture is disposed and the sizes zeroed first, so an unknown style or failed load
// leaves no glow. glowX starts one picture width left of the bar: a 40 px picture starts at -40.
void ProgressBar::LoadGlowPicture() {
  glowPicture_.Dispose();
  glowWidth = glowHeight = 0;
  const Bytes* bytes = GlowPictureBytes(glowStyle);
  if (!bytes || glowPicture_.LoadBytes(*bytes) != Gdiplus::Ok) return;
  const auto [w, h] = ImageSizeOf(glowPicture_.Image());
  glowWidth = w;
  glowHeight = h;
  glowX = -glowWidth;
}

void ProgressBar::StartCycle() {
  // Only the timer kept in cycleTimer starts passes; an older one would tick unheard forever.
  if (cycleTimer != 0) StopTimer(cycleTimer);
  cycleTimer = StartTimer(kGlowCycleMs);
}

void ProgressBar::StopGlowTimers() {
  if (cycleTimer != 0) StopTimer(cycleTimer);
  if (glowTimer != 0) StopTimer(glowTimer);
  cycleTimer = glowTimer = 0;
}

LRESULT ProgressBar::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PreviewMessage(window, message, wParam, lParam)) return 0;
  if (message == WM_DESTROY) {
    ClearState();
  } else if (message == WM_SHOWWINDOW) {
    // Showing restarts the cycle only for styles 1 to 3. Hiding stops both timers and rewinds the
    // glow, so the next pass starts from the left.
    if (static_cast<INT_PTR>(wParam) > 0) {
      if (glowStyle >= 1 && glowStyle <= 3) StartCycle();
    } else {
      StopGlowTimers();
      glowX = -glowWidth;
    }
  }
  return FinishMessage(window, message, wParam, lParam);
}

// The cycle timer starts a pass unless one is already running. Each glow tick redraws, then moves
// glowX by kGlowStep, and the pass ends once glowX passes width. With a 40 px picture, a step of 8
// and a 200 px bar, that takes 31 ticks.
void ProgressBar::OnControlTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (id == 0) return;
  if (id == cycleTimer) {
    if (glowTimer != 0) return;  // a pass still runs
    glowTimer = StartTimer(kGlowTickMs);
    glowX = -glowWidth;
  } else if (id == glowTimer) {
    Redraw(9);
    glowX += kGlowStep;
    if (glowX > width) {
      StopTimer(glowTimer);
      glowTimer = 0;
    }
  }
}

// Only the fields given change, and nothing is redrawn here. The glow style that results is
// returned.
std::int32_t ProgressBar::SetColors(const ProgressColorsUpdate& u) {
  if (u.barColor) barColor = *u.barColor;
  if (u.barAlpha) barAlpha = *u.barAlpha;
  if (u.borderColor) borderColor = *u.borderColor;
  if (u.showText) showText = *u.showText;
  if (u.barShape) barShape = *u.barShape;
  if (u.glowStyle) glowStyle = *u.glowStyle;
  return glowStyle;
}

std::int32_t ProgressBar::Value(std::optional<std::int32_t> next) {
  // With no argument, this only reads the value. Setting the same value does nothing. A new value
  // is redrawn before the change handler is called.
  if (next && *next != value) {
    value = *next;
    Redraw(9);
    if (changeHandler) changeHandler(windowHandle, controlIndex, value);
  }
  return value;
}

std::int32_t ProgressBar::SetMaximum(std::int32_t next) {
  maximum = next;
  // Lowering the maximum pulls value down to it without calling the change handler.
  if (value > maximum) value = maximum;
  Redraw(9);
  return maximum;
}

// The timers are stopped before the fields are reset. The text template, gradient colours, frame
// and outline options survive the reset, and the glow picture is released.
void ProgressBar::ClearState() {
  StopGlowTimers();
  const Text keptTemplate = textTemplate;
  const std::int32_t g1 = gradientColor1, g2 = gradientColor2, bold = boldFrame,
                     plain = plainGradient, over = outlineOverFill;
  static_cast<ProgressBarFields&>(*this) = ProgressBarFields{};
  textTemplate = keptTemplate;
  gradientColor1 = g1;
  gradientColor2 = g2;
  boldFrame = bold;
  plainGradient = plain;
  outlineOverFill = over;
  glowPicture_.Dispose();
}

Text ProgressBar::TextTemplate(const std::optional<Text>& text) {
  if (text) textTemplate = *text;
  return textTemplate;
}

}  // namespace tovik
