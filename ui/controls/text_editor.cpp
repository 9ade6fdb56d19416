// Creating a text editor, its reset, caption, font and relayout.
#include "ui/controls/text_editor.h"

#include "services/message_pump.h"
#include "ui/core/control_types.h"
#include "ui/core/input_helpers.h"
#include "ui/core/library_startup.h"

namespace tovik {

// Stops the editor's timers and releases its document before the base is destroyed.
TextEditor::~TextEditor() { ClearState(); }

std::int32_t TextEditor::Create(HWND host, const TextEditorCreateOptions& o) {
  if (HasWindow() && controlIndex > 0) return controlIndex;
  // A window that is not a registered host gets 0 before any state is touched.
  if (RegistryIndexOf(host) <= 0) return 0;
  EditorSkinBorder border;
  // A set skin's border width and radius feed ResolveCreateOptions; otherwise the border stays
  // unset.
  if (o.skin && o.skin->IsSet()) {
    border = {.set = true, .width = o.skin->BorderWidth(), .radius = o.skin->Radius()};
  }
  // Resolved before ControlBase::Create because the border width and radius become the child clip
  // inset and radius there.
  state_.look = ResolveCreateOptions(o, border);
  TextEditorFields& look = state_.look;
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parent, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .caption = o.text,
             .backColor = static_cast<std::int32_t>(o.backColor), .backAlpha = o.backAlpha,
             .tabStop = 1, .visible = 1, .disabled = 0, .skin = o.skin,
             .type = static_cast<std::int32_t>(ControlType::TextEditor),
             .childClipInset = look.borderWidth, .childClipRadius = look.borderRadius});
  // On failure the editor has no document, so Caption, SetFont and Relayout fall back to the base
  // or do nothing.
  if (index <= 0) return index;
  SetCursor({.standard = 3});

  const FontSpec font = Font();
  const auto lineHeight = static_cast<float>(font.size);
  // The bar sits inside the right border, one pixel in from top and bottom: height 100 with border
  // 1 gives top 2, height 96. Bit 0 of scrollBarAlwaysShown picks flag 0, otherwise 1.
  scrollBar_.Create(host, o.scrollBarColor, (o.scrollBarAlwaysShown & 1) ? 0 : 1,
                    {.parentIndex = index,
                     .left = o.width - look.borderWidth - look.scrollBarWidth,
                     .top = look.borderWidth + 1, .width = look.scrollBarWidth,
                     .height = o.height - 2 * look.borderWidth - 2,
                     .rounded = o.scrollBarRounded ? 1 : 0,
                     .arrowLength = o.scrollBarArrows ? 15 : 0, .visible = 0});
  // One wheel step is the font size: size 12 scrolls 12 per notch.
  scrollBar_.SetRange({.wheelStep = static_cast<std::int32_t>(lineHeight)});
  scrollBar_.Disabled(1);
  if (look.scrollBarShown) scrollBar_.Visible(1);
  // The change handler is a stub that forwards three words to OnScroll.
  scrollBar_.SetChangeHandler(reinterpret_cast<ScrollChangeHandler>(
      MethodCallback(static_cast<std::int32_t>(TextEditorSlot::OnScroll), 3)));
  // A hidden, stacked, flat spin button whose steps reach OnSpin through a stub.
  spinButton_.Create(host, 1, {.parentIndex = index, .buttonColor = 0xC0C0C0, .visible = 0});
  spinButton_.Style(1);
  spinButton_.SetSpinHandler(reinterpret_cast<SpinHandler>(
      MethodCallback(static_cast<std::int32_t>(TextEditorSlot::OnSpin), 3)));

  // Built before the document, which is given this measurer's pointer.
  measurer_ = MakeEditorMeasurer(font, LibraryGlobals().defaultFontName);
  document_ = std::make_unique<EditorDocument>(
      measurer_.get(), DocumentOptionsFor(look, lineHeight, RECT{0, 0, o.width, o.height}));
  document_->maxLength = look.maxLength;
  EditorDocumentHooks& hooks = document_->hooks;
  // The hooks capture this; the document that calls them is owned by the editor and released in
  // ClearState.
  hooks.onChange = [this] { CallChange(); };
  hooks.syncScrollBar = [this] { SyncScrollBar(); };
  hooks.clampScroll = [this] {
    if (!state_.look.multiLine) return;
    // A shorter text after a relayout may leave the old position past the new range.
    std::int32_t position = scrollBar_.Position();
    // Example: position 40 with a new maximum of 25 gives position 25 and scrollY 24, one less
    // than the position.
    if (scrollBar_.Maximum() < position) {
      position = scrollBar_.Maximum();
      document_->scrollY = position - 1;
    }
    scrollBar_.Position(position, 0);
  };
  // Lets pending messages run between paragraphs during long layout work.
  hooks.betweenParagraphs = [] { PumpPendingMessages(); };
  hooks.isDisabled = [this] { return IsDisabled() == 1; };
  // The empty document is synced, placed and measured first; inserting the text needs a second
  // sync for its new range.
  SyncScrollBar();
  document_->PlaceLines(1);
  document_->ComputeVisibleRange();
  if (!o.text.empty()) {
    document_->InsertText(o.text);
    SyncScrollBar();
  }
  return index;
}

void TextEditor::ClearState() {
  // Timers are stopped only when an id is held.
  if (state_.blinkTimer) StopTimer(state_.blinkTimer);
  if (state_.inputTimer) StopTimer(state_.inputTimer);
  document_.reset();
  renderCopy_.Reset();
  backgroundImage_.Free();
  // Only forgotten here, not deleted.
  bufferDc_ = nullptr;
  TextEditorState& s = state_;
  // Cleared so the embedded controls are placed again at the next placement.
  s.scrollBarPlaced = s.spinButtonPlaced = s.dockedControlPlaced = 0;
  s.mouseSelecting = 0;
  s.caretX = s.caretY = 0;
  s.caretHeight = s.caretVisible = 0;
  s.blinkTimer = s.inputTimer = 0;
  s.typedSinceTick = 0;
  s.pendingInput.clear();
  s.pendingLeadByte = 0;
  s.spinMode = s.spinMinimum = s.spinMaximum = s.spinValue = s.spinButtonWidth = 0;
  s.dockedControl = s.dockedControlY = 0;
  // The key-filter, spin, wheel and scroll handlers, look, hovered and shortcut flags are not
  // reset here.
  s.onChange = nullptr;
  s.onSelectionChange = nullptr;
  s.captionCopy.clear();
}

void TextEditor::CallChange() {
  if (state_.onChange) state_.onChange(windowHandle, controlIndex);
}

Text TextEditor::Caption(std::optional<Text> text, std::optional<std::int32_t> redraw) {
  // Before Create the base control's caption is used.
  if (!document_) return ControlBase::Caption(text, redraw);
  if (!text) return document_->GetText();
  document_->ClearSelection();
  document_->SetText(*text);
  // The caret goes where SetText left it in the document.
  PlaceCaret(document_->caret.paragraph, document_->caret.line, document_->caret.column);
  // Redraws unless redraw is given as 0.
  if (!redraw || *redraw != 0) Redraw(9);
  return *text;
}

void TextEditor::SetFont(const FontUpdate& update) {
  FontUpdate full = update;
  const FontSpec current = Font();
  // The face is always the default; any given name is replaced.
  full.name = LibraryGlobals().defaultFontName;
  // Unset fields keep the current font's values, so a size-only update keeps colour, style and
  // glow.
  if (!full.color) full.color = current.color;
  if (!full.size) full.size = current.size;
  if (!full.style) full.style = current.style;
  if (!full.glow) full.glow = current.glow;
  if (!full.glowColor) full.glowColor = current.glowColor;
  if (!full.glowRadius) full.glowRadius = current.glowRadius;
  ControlBase::SetFont(full);
  if (!document_) return;
  // A new measurer for the updated font; the wheel step follows the new size, as in Create.
  measurer_ = MakeEditorMeasurer(Font(), LibraryGlobals().defaultFontName);
  state_.scrollBarPlaced = state_.spinButtonPlaced = state_.dockedControlPlaced = 0;
  scrollBar_.SetRange({.wheelStep = *full.size});
  document_->ChangeFont(static_cast<float>(*full.size), measurer_.get());
  const TextPosition& caret = document_->caret;
  PlaceCaret(caret.paragraph, caret.line, caret.column);
}

void TextEditor::Relayout() {
  if (!document_) return;
  state_.scrollBarPlaced = state_.spinButtonPlaced = state_.dockedControlPlaced = 0;
  // The caret is placed again only when it names a paragraph, since paragraphs are 1-based.
  document_->Relayout();
  const TextPosition& caret = document_->caret;
  if (caret.paragraph > 0) PlaceCaret(caret.paragraph, caret.line, caret.column);
}

std::int32_t TextEditor::CaretIndex(std::int32_t* paragraph, std::int32_t* index) const {
  // 0 before Create.
  return document_ ? document_->CaretIndex(paragraph, index) : 0;
}

std::int32_t TextEditor::SetCaretIndex(std::int32_t paragraph, std::int32_t index) {
  // 0 before Create or when the document rejects the position.
  if (!document_ || document_->SetCaretIndex(paragraph, index) == 0) return 0;
  // Only a focused editor shows and blinks the caret; otherwise any blink is stopped.
  if (HasFocus() == 1) {
    const TextPosition& caret = document_->caret;
    PlaceCaret(caret.paragraph, caret.line, caret.column);
    StartCaretBlink();
  } else {
    StopCaretBlink();
  }
  return 1;
}

EditorInputMode TextEditor::InputMode(std::optional<std::int32_t> mode) {
  if (!document_) return state_.look.inputMode;
  // Stores the mode the document reports after the change, not the raw value given.
  if (mode) state_.look.inputMode = document_->SetInputMode(*mode);
  return document_->InputMode();
}

}  // namespace tovik
