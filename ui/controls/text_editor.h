// TextEditor: the library's windowless text box, single-line or multi-line.
//
// Design
// - The text, its layout, the caret and the selection live in an EditorDocument (plain C++,
//   no window); the control feeds it the text area, the font's line height and a measurer and
//   hears back through its hooks (text changed, scroll range, clamp after relayout).
// - Positions are (paragraph, line, column), 1-based paragraphs and lines; a caret column
//   counts the characters of its line before the caret. A selection's start column names its
//   first selected character (0: the line's first), its end column the last one, inclusive.
// - Render paints the whole control into the buffer and keeps a caret-free copy; the caret
//   blinks on a 500 ms control timer by copying that image back and drawing one line.
// - Characters from an input method (lparam 1) are gathered for 20-40 ms and inserted at once;
//   keyboard characters go straight in, a double-byte one once its trail byte has come.
// - The embedded scroll bar and spin button are child controls of the editor; their handlers
//   are stubs bound to OnScroll and OnSpin (MethodCallback).
// - The object can be built before its control exists (the application's global editors):
//   until Create runs, it holds no document, no timers and no DCs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "graphics/gdi_helpers.h"
#include "services/bytes.h"
#include "ui/controls/char_measurer.h"
#include "ui/controls/control_base.h"
#include "ui/controls/editor_document.h"
#include "ui/controls/memory_dc_image.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/spin_button.h"
#include "ui/controls/text_editor_options.h"

namespace tovik {

class Canvas;

// The operations the editor adds after ControlBase's, in order (1-based for MethodCallback).
// Their word forms are in text_editor_methods.cpp; Create alone has no stub (33 words).
enum class TextEditorSlot : std::int32_t {
  OnScroll = 1, OnSpin, SetHorizontalOffset, Create, MeasureText, CharPoints, MeasureChars,
  ComputeVisibleRange, LineRect, WrapParagraph, PlaceLines, InsertParagraph, InsertIntoParagraph,
  AppendToParagraph, InsertRawText, DeleteRawText, InsertText, CharIndexAt, LineColumnOf,
  TextToUtf16, LineCount, ScrollIntoView, MouseMoveHook, DragSelect, ExtendSelection, OnChar,
  OnKeyDown, DeleteSelection, ClearSelection, CaretLeft, CaretRight, CaretUp, CaretDown,
  DrawCaret, StartCaretBlink, StopCaretBlink, Render, DrawParagraph, DrawLine,
  SelectionStartFraction, SelectionEndFraction, ColumnX, SyncScrollBar, NoOpHook, DeleteChars,
  DeleteParagraphs, DeleteRange, PositionAt, PlaceCaret, SelectionRegion, Relayout,
  CountParagraphs, SelectAll, AllText, TextOfParagraphs, InputMode, ClearText, CaretIndex,
  SetCaretIndex, CharCount, SelectedText, Copy, Paste, Cut, IsSelected, SetChangeHandler,
  SetSelectionHandler, SetKeyFilterHandler, SetSpinHandler, ClearState, PressKey,
  SetSelectionColors, IsMultiLine, SpinMode, AttachControl, PlaceAttachedControl,
  SetBackgroundImage, PasswordChar, SetCaretAt, CaretColor, CaretAlpha, ScrollDown, ScrollUp,
  ParagraphText, LineText, ParagraphLineCount, LineCharCount, ParagraphCount, SetSelection,
  HasText, ScrollPosition, SetWheelHandler, SetScrollHandler, MaxLength, LeftPadding, TopPadding,
  SetParagraphText, SetShortcutsDisabled, ScrollInfo, SetScrollInfo, VisibleRange,
  SetDisabledTextColor, Spacing, LastInsertedText, RangeText, Find, SetAlignment, ShowCaret,
  SetAccentColor,
};

// (host window, control index, ...): the handlers' words.
using EditorSelectionHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, INT_PTR startParagraph,
                                                  INT_PTR startIndex, INT_PTR endParagraph,
                                                  INT_PTR endIndex);
using EditorKeyFilter = LRESULT(CALLBACK*)(HWND window, INT_PTR index, INT_PTR code);
using EditorWheelHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, INT_PTR position,
                                              INT_PTR maximum, INT_PTR down);
using EditorScrollHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, INT_PTR position,
                                               INT_PTR maximum, INT_PTR direction);
using EditorStepHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, INT_PTR step);

struct ScrollInfoValues {
  std::int32_t maximum = 0, position = 0, smallStep = 0, largeStep = 0, wheelStep = 0;
};

struct FoundText {
  TextPosition start;
  TextPosition end;
};

// The control's own state beside the document (copied with nothing: see the class note).
struct TextEditorState {
  TextEditorFields look;          // colours, paddings, modes as creation resolved them
  std::int32_t scrollBarPlaced = 0;
  std::int32_t spinButtonPlaced = 0;
  std::int32_t dockedControlPlaced = 0;
  std::int32_t hovered = 0;
  std::int32_t mouseSelecting = 0;
  float caretX = 0, caretY = 0;
  std::int32_t caretHeight = 0;
  std::int32_t caretVisible = 0;
  UINT_PTR blinkTimer = 0;
  UINT_PTR inputTimer = 0;
  std::int32_t typedSinceTick = 0;
  Text pendingInput;
  std::uint8_t pendingLeadByte = 0;  // a typed lead byte waiting for its trail byte
  std::int32_t spinMode = 0, spinMinimum = 0, spinMaximum = 0, spinValue = 0;
  std::int32_t spinButtonWidth = 0;
  std::int32_t dockedControl = 0, dockedControlY = 0;
  std::int32_t shortcutsDisabled = 0;
  NotifyHandler onChange = nullptr;
  EditorSelectionHandler onSelectionChange = nullptr;
  EditorKeyFilter onKeyFilter = nullptr;
  EditorStepHandler onSpin = nullptr;
  EditorWheelHandler onWheel = nullptr;
  EditorScrollHandler onScroll = nullptr;
  Text captionCopy;  // what the last GetCaption request handed out
};

class TextEditor : public ControlBase {
 public:
  TextEditor() = default;
  // The document, the measurer, the timers and the stubs are the control's own.
  TextEditor(const TextEditor&) = delete;
  TextEditor& operator=(const TextEditor&) = delete;
  ~TextEditor() override;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;
  void OnControlTimer(HWND window, UINT message, UINT_PTR id, DWORD time) override;
  // Set: the whole text (cleared, inserted, caret placed; redraw unless 0). Read: all
  // paragraphs joined by CR LF.
  Text Caption(std::optional<Text> text = std::nullopt,
               std::optional<std::int32_t> redraw = std::nullopt) override;
  // The face is always the library default; a new size measures everything again.
  void SetFont(const FontUpdate& update = {}) override;

  // The control's index (an existing control's without change); 0 when the window is no host.
  std::int32_t Create(HWND host, const TextEditorCreateOptions& options = {});
  void ClearState();
  void Relayout();

  // Input and caret.
  std::int32_t OnChar(WPARAM code, LPARAM lParam);
  // Every mouse move of a drag, control-relative, before the hit test: for derived classes.
  virtual void MouseMoveHook(std::int32_t, std::int32_t) {}
  void OnKeyDown(WPARAM key);
  void PressKey(WPARAM key) { OnKeyDown(key); }
  std::int32_t CaretLeft(bool strict = false);
  std::int32_t CaretRight(std::int32_t count = 1);
  std::int32_t CaretUp();
  std::int32_t CaretDown();
  void DrawCaret();
  void StartCaretBlink();
  void StopCaretBlink();
  std::int32_t SetCaretAt(std::int32_t paragraph, std::int32_t line, std::int32_t index);
  std::int32_t ShowCaret();
  std::int32_t CaretIndex(std::int32_t* paragraph, std::int32_t* index) const;
  std::int32_t SetCaretIndex(std::int32_t paragraph, std::int32_t index);

  // Selection and clipboard.
  std::int32_t PositionAt(std::int32_t x, std::int32_t y, TextPosition& out) const;
  std::int32_t PlaceCaret(std::int32_t paragraph, std::int32_t line, std::int32_t column);
  void DragSelect(const TextPosition& at);
  void ExtendSelection(const TextPosition& at);
  void DeleteSelection(std::int32_t redraw = 0);
  std::int32_t ClearSelection();
  void SelectAll();
  Text SelectedText() const;
  void Copy();
  void Cut();
  void Paste();
  std::int32_t IsSelected(std::int32_t paragraph, std::int32_t index) const;
  // Clamped into the document; nothing on a disabled or empty editor.
  void SetSelection(const EditorSelection& selection);

  // Rendering and scrolling.
  void Render(int mode);
  std::int32_t ColumnX(std::int32_t p, std::int32_t l, std::int32_t column, std::int32_t mode,
                       std::int32_t* width = nullptr) const;
  float SelectionStartFraction(std::int32_t p, std::int32_t l) const;
  float SelectionEndFraction(std::int32_t p, std::int32_t l) const;
  void SyncScrollBar();
  void OnScroll(std::int32_t position);
  std::int32_t ScrollIntoView(std::int32_t p, std::int32_t l, std::int32_t column);
  void SetHorizontalOffset(std::int32_t position);
  void ScrollDown();
  void ScrollUp();
  std::int32_t ScrollPosition(std::int32_t position = 0, std::int32_t quiet = 0);
  ScrollInfoValues ScrollInfo();
  void SetScrollInfo(const ScrollRangeUpdate& update);
  VisibleRange Visible() const;

  // Properties and extras.
  void SetChangeHandler(NotifyHandler routine) { state_.onChange = routine; }
  void SetSelectionHandler(EditorSelectionHandler routine) { state_.onSelectionChange = routine; }
  void SetKeyFilterHandler(EditorKeyFilter routine) { state_.onKeyFilter = routine; }
  void SetSpinHandler(EditorStepHandler routine) { state_.onSpin = routine; }
  void SetWheelHandler(EditorWheelHandler routine) { state_.onWheel = routine; }
  void SetScrollHandler(EditorScrollHandler routine) { state_.onScroll = routine; }
  void SetSelectionColors(std::optional<COLORREF> color, std::optional<std::int32_t> alpha,
                          std::optional<COLORREF> textColor, std::optional<std::int32_t> textAlpha,
                          std::int32_t refresh = 0);
  void SetAccentColor(COLORREF color, std::int32_t selectionAlpha, std::int32_t caretAlpha);
  std::int32_t CaretColor(std::optional<COLORREF> value = std::nullopt);
  std::int32_t CaretAlpha(std::optional<std::int32_t> value = std::nullopt);
  void SetDisabledTextColor(COLORREF color, std::int32_t alpha);
  void SetAlignment(std::int32_t value);
  std::int32_t Spacing(std::optional<std::int32_t> lineSpacing = std::nullopt,
                       std::optional<std::int32_t> paragraphSpacing = std::nullopt);
  std::int32_t LeftPadding(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t TopPadding(std::optional<std::int32_t> value = std::nullopt);
  void SetBackgroundImage(const Bytes& bytes);
  Text PasswordChar(const Text& text = {});
  std::int32_t IsMultiLine() const { return state_.look.multiLine ? 1 : 0; }
  std::int32_t MaxLength(std::optional<std::int32_t> value = std::nullopt);
  void SetShortcutsDisabled(std::int32_t flag) { state_.shortcutsDisabled = flag; }
  std::int32_t SpinMode(std::optional<std::int32_t> mode = std::nullopt,
                        std::optional<std::int32_t> minimum = std::nullopt,
                        std::optional<std::int32_t> maximum = std::nullopt);
  void OnSpin(std::int32_t step);
  std::int32_t AttachControl(std::int32_t index, std::optional<std::int32_t> y = std::nullopt);
  void PlaceAttachedControl();
  EditorInputMode InputMode(std::optional<std::int32_t> mode = std::nullopt);

  // Text queries and search.
  std::int32_t ParagraphCount() const;
  std::int32_t ParagraphLineCount(std::int32_t p) const;
  std::int32_t LineCharCount(std::int32_t p, std::int32_t l) const;
  Text ParagraphText(std::int32_t p) const;
  Text LineText(std::int32_t p, std::int32_t l = 0) const;
  void SetParagraphText(std::int32_t p, const Text& text);
  Text RangeText(const EditorSelection& range) const;
  std::int32_t HasText() const;
  Text LastInsertedText() const;
  // 1 and the selection set to what was found, else 0. A given position (> 0) is the 1-based
  // character position of the match in the source (paragraphs joined by CR LF).
  std::int32_t Find(const Text& search, bool ignoreCase = false, std::int32_t position = 0,
                    FoundText* found = nullptr, Text* source = nullptr);

  // For tests and the application.
  EditorDocument* Document() { return document_.get(); }
  const EditorDocument* Document() const { return document_.get(); }
  const TextEditorState& EditorState() const { return state_; }
  ScrollBar& VerticalBar() { return scrollBar_; }
  SpinButton& Spin() { return spinButton_; }
  RECT TextRect() const { return document_ ? document_->textRect : RECT{}; }
  HDC RenderCopyDc() const { return renderCopy_.Get(); }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  // Input (text_editor_input.cpp).
  void OnLeftButtonDown(HWND window, LPARAM lParam);
  void OnWheel(HWND window, WPARAM wParam);
  void OnImeComposition(HWND window, WPARAM wParam, LPARAM lParam);
  bool LengthGateLets();
  Text TypedText(WPARAM code);
  void InsertTyped(const Text& text);
  void FlushPendingInput();
  void OnBackspace();
  void OnDelete();
  void MovementTail(bool shift);
  void AfterDeletion();
  void CaretShown();
  // The characters of a text that the input mode lets through (typed, IME).
  Text FilterTyped(const Text& text) const;

  // Drawing (text_editor_draw.cpp).
  void DrawLine(Canvas& canvas, std::int32_t p, std::int32_t l, const FontSpec& font);
  GdiplusPtr<GpRegion> SelectionRegion() const;
  void DrawBackgroundPicture();
  void PlaceMembers();

  void CallChange();
  void CallSelectionChange();
  void SelectionBounds(std::int32_t* s, std::int32_t* e) const;
  // Characters s.. of paragraph sp up to ..e of paragraph ep, paragraphs joined by CR LF.
  std::wstring CharactersBetween(int sp, int s, int ep, int e) const;
  std::int32_t IsDisabled() { return ControlBase::Disabled(std::nullopt); }
  std::int32_t ControlWidth() { return ControlBase::Width(std::nullopt); }
  std::int32_t ControlHeight() { return ControlBase::Height(std::nullopt); }
  bool Ordered(const TextPosition& a, const TextPosition& b) const;
  TextPosition Clamped(TextPosition at) const;
  void NormaliseStart();

  std::unique_ptr<CharMeasurer> measurer_;
  std::unique_ptr<EditorDocument> document_;
  TextEditorState state_;
  ScrollBar scrollBar_;
  SpinButton spinButton_;
  MemoryDcImage backgroundImage_;
  MemoryDc renderCopy_;
  HDC bufferDc_ = nullptr;  // the record owns it
};

// Line breaks (CR LF) in a text, a final one adding no line.
int CountTextLines(const Text& text);
// The text's last line, a final CR LF opening no new line.
Text LastTextLine(const Text& text);

}  // namespace tovik
