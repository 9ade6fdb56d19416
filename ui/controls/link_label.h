// LinkLabel: a windowless hyperlink, one line of text with a hand cursor.
//
// Design
// - The caption is drawn in the font colour at rest, the hover colour while the mouse is over
//   the label and the visited colour after the first Open; the hover colour wins. A glow font
//   keeps the font colour in every state.
// - A click (the host's ControlMessage::Click on release) asks the click handler first; only
//   an answer of 1 lets Open run. Open marks the label visited and hands a non-empty address to
//   the link opener, which is the shell's default handler unless replaced (SetLinkOpener).
// - With a set skin the background follows its border and corners and the skin is painted
//   over the label; without one a frame flag gives a two-line frame 2 pixels inside the edge.
// - WM_DESTROY clears the state; the click handler, rendering hint and click switch survive.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"
#include "ui/controls/control_base.h"

namespace tovik {

// What opens a link's address; the default runs the shell's default handler.
using LinkOpener = void (*)(const Text& address);
// Replaces the opener for every link label; returns the previous one. nullptr restores the
// default.
LinkOpener SetLinkOpener(LinkOpener opener);

enum class LinkLabelSlot : std::int32_t {
  Create = 1, Address, TagText, Open, SetColors, IsVisited, SetLinkClickHandler,
  SetTextRenderingHint, ClearState, SetClickEnabled,
};

inline constexpr COLORREF kLinkHoverColor = RGB(49, 106, 197);
inline constexpr COLORREF kLinkVisitedColor = 128;

struct LinkLabelOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 150, height = 25;
  Text caption = {};
  Text address = {};
  COLORREF hoverColor = kLinkHoverColor;
  COLORREF visitedColor = kLinkVisitedColor;
  // Always given to the control: a label without them is black at alpha 0, i.e. see-through.
  std::int32_t backColor = 0;
  std::int32_t backAlpha = 0;
  std::int32_t frame = 0;  // non-zero: a two-line frame when there is no skin
  COLORREF frameColor = 0;
  const SkinPainter* skin = nullptr;
};

struct LinkColorsUpdate {
  std::optional<COLORREF> fontColor = std::nullopt;
  std::optional<COLORREF> hoverColor = std::nullopt;
  std::optional<COLORREF> visitedColor = std::nullopt;
};

struct LinkLabelFields {
  COLORREF hoverColor = 0;
  COLORREF visitedColor = 0;
  std::int32_t frameInset = 0;
  COLORREF frameColor = 0;
  std::int32_t cornerSize = 0;
  std::int32_t visited = 0;
  Text address;
  Text tagText;
  std::int32_t hovered = 0;
  NotifyHandler clickHandler = nullptr;
  std::int32_t textRenderingHint = 0;  // 0 becomes AntiAliasGridFit at the next redraw
  std::int32_t clicksDisabled = 0;
};

class LinkLabel : public ControlBase, protected LinkLabelFields {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Mode 9 shows the result.
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;

  // The control index (an existing control's without change); 0 when the window is no
  // library host.
  std::int32_t Create(HWND host, const LinkLabelOptions& options = {});
  // Given: stored (no redraw). Always the stored text.
  Text Address(const std::optional<Text>& text = std::nullopt);
  Text TagText(const std::optional<Text>& text = std::nullopt);
  // Marks the label visited (redrawn the first time) and opens a non-empty address; 1.
  std::int32_t Open();
  void SetColors(const LinkColorsUpdate& update);
  std::int32_t IsVisited() const { return visited; }
  // The handler asked before a click opens the link: (host window, control index), 1 lets it
  // open; nullptr removes it. Not the Click event's handler (SetClickHandler), which the
  // host raises as for any control.
  void SetLinkClickHandler(NotifyHandler handler) { clickHandler = handler; }
  void SetTextRenderingHint(std::int32_t hint) { textRenderingHint = hint; }
  void ClearState();
  // 1 enables clicks, 0 disables them (only the low bit counts).
  void SetClickEnabled(std::int32_t flag) { clicksDisabled = 1 - (flag & 1); }

  const LinkLabelFields& LinkFields() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  void OnClick();
};

}  // namespace tovik
