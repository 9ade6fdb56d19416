// The editor's operations as a stub calls them, in the word form of method_words.h; the
// document's own operations reach the editor's document (nothing before Create). Layouts
// beyond the signature's own:
//   OnScroll, OnSpin     a handler's (window, index, value)
//   MeasureText          (UTF-16 text as counted bytes, canvas, font format and GDI+ font, the
//                        last three each (address, given)): 7 words, a float result
//   CharPoints           (paragraph, line, address of room for `capacity` (x, y) float pairs,
//                        capacity): 1, or 0 when out of range
//   LineRect             a new rectangle of the process heap, which the caller frees
//   InsertIntoParagraph  (paragraph, index, UTF-16 text, an unused (value, given))
//   DrawParagraph        (paragraph, canvas, FontSpec address, given)
//   DrawLine             (paragraph, line, canvas, FontSpec address, given)
//   SelectionRegion      (address receiving a new GpRegion, which the caller deletes)
//   AllText              the caption: (text, set flag, redraw (value, given))
//   TextToUtf16          counted UTF-16 bytes, without a terminator in the count
//   PasswordChar         (text (address, given)); LineText (paragraph, line (value, given))
//   ScrollInfo           five out-addresses (maximum, position, small, large and wheel step),
//                        each 0 when not wanted
//   SetScrollInfo        (maximum, position, small step, large step, wheel step), each
//                        (value, given): 10 words
//   VisibleRange         four out-addresses; RangeText (sp, sl, sc, ep, el, ec)
//   Find                 (address receiving the source text's address or 0, search text,
//                        ignore case (value, given), position (value, given), address of six
//                        int32 or 0, six out-addresses each 0 when not wanted): 13 words
// Create takes 33 words, past the 31 a stub can release: it has no stub.
#include "ui/controls/text_editor.h"

#include "graphics/canvas.h"
#include "graphics/gdi_helpers.h"
#include "ui/controls/method_words.h"
#include "ui/render/halo_text.h"

namespace tovik {
namespace {

using method_words::Decode;
using method_words::Put;

// Maps each editor slot number to the address of an entry that a stub calls with its arguments as
// machine words. Each entry either binds a member of the editor or of its document directly, or is
// a hand-written adapter for when the word layout differs from the member's signature. EditorOf
// recovers the editor from the handle the stub passes, and DocumentOf does the same for the
// editor's document. Adapters decode (value, given) pairs, optional out-addresses and counted
// text. Text or byte results go to KeepText or KeepBytes with the handle and, as key, the address
// of a static local owned by that one adapter.
TextEditor* EditorOf(void** handle) { return method_words::Self<TextEditor>::Of(handle); }

// Resolver for CallWordEntry that yields the editor's document instead of the editor; it does not
// check the document for null, so a bound document member runs on whatever Document() returns.
struct DocumentOf {
  static EditorDocument* Of(void** handle) { return EditorOf(handle)->Document(); }
};

// Binds a document member so that CallWordEntry decodes the words by that member's own signature
// and calls it on the document found through DocumentOf.
template <auto Operation>
std::uintptr_t DocumentEntry() {
  return CallWordEntry<Operation, DocumentOf>();
}

// Handler form: (window, index, value).
INT_PTR OnScrollEntry(void** handle, INT_PTR, INT_PTR, INT_PTR position) {
  // The window and index words are ignored and the value word is narrowed to 32 bits before it
  // reaches the editor.
  EditorOf(handle)->OnScroll(static_cast<std::int32_t>(position));
  return 0;
}
INT_PTR OnSpinEntry(void** handle, INT_PTR, INT_PTR, INT_PTR step) {
  EditorOf(handle)->OnSpin(static_cast<std::int32_t>(step));
  return 0;
}

// Packs three words into a (paragraph, line, column) position, each truncated to int.
TextPosition PositionOf(INT_PTR p, INT_PTR l, INT_PTR c) {
  return {static_cast<int>(p), static_cast<int>(l), static_cast<int>(c)};
}

INT_PTR DragSelectEntry(void** handle, INT_PTR p, INT_PTR l, INT_PTR c) {
  EditorOf(handle)->DragSelect(PositionOf(p, l, c));
  return 0;
}
INT_PTR ExtendSelectionEntry(void** handle, INT_PTR p, INT_PTR l, INT_PTR c) {
  EditorOf(handle)->ExtendSelection(PositionOf(p, l, c));
  return 0;
}
// Six words form one range: the first three are the start position and the last three the end.
INT_PTR SetSelectionEntry(void** handle, INT_PTR p1, INT_PTR l1, INT_PTR c1, INT_PTR p2,
                          INT_PTR l2, INT_PTR c2) {
  EditorOf(handle)->SetSelection({PositionOf(p1, l1, c1), PositionOf(p2, l2, c2)});
  return 0;
}
// The three outputs are written only when a position is found (result 0).
INT_PTR PositionAtEntry(void** handle, INT_PTR x, INT_PTR y, std::int32_t* p, std::int32_t* l,
                        std::int32_t* c) {
  // Left as constructed and read only when PositionAt reports 0, so a failed lookup never leaks
  // its contents to the caller.
  TextPosition at;
  const std::int32_t found =
      EditorOf(handle)->PositionAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), at);
  if (found == 0) {
    if (p) *p = at.paragraph;
    if (l) *l = at.line;
    if (c) *c = at.column;
  }
  return found;
}
// Takes only the handle and always returns 0.
INT_PTR NoOpHookEntry(void**) { return 0; }

// Measured as one string against an empty layout box; whatever is not given is made here for
// the call: the generic typographic format counting trailing spaces, the control's font in
// world units (pixels), a canvas on a memory DC.
float MeasureTextEntry(void** handle, INT_PTR textBytes, INT_PTR canvasWord, INT_PTR canvasGiven,
                       INT_PTR formatWord, INT_PTR formatGiven, INT_PTR fontWord,
                       INT_PTR fontGiven) {
  // The byte count is divided down to whole wide characters, so an odd trailing byte is dropped: 7
  // bytes give 3 characters copied from the first 6 bytes.
  const Bytes bytes = method_words::CountedBytesAt(textBytes);
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  // The copy is skipped for empty text so memcpy is never handed the data pointer of an empty
  // buffer.
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  // Owns a clone of the generic typographic format; the generic one is a shared object, so its
  // flags are changed only on the clone.
  GdiplusPtr<GpStringFormat> ownFormat;
  GpStringFormat* format = formatGiven ? reinterpret_cast<GpStringFormat*>(formatWord) : nullptr;
  // A given word of 0 also lands here, so a null format address behaves like an absent one.
  if (!format) {
    GpStringFormat* generic = nullptr;
    gdip::GdipStringFormatGetGenericTypographic(&generic);
    // If the generic format or the clone is unavailable, ownFormat stays empty and the measurement
    // runs with a null format.
    if (generic) gdip::GdipCloneStringFormat(generic, ownFormat.Receive());
    if (ownFormat) {
      INT flags = 0;
      gdip::GdipGetStringFormatFlags(ownFormat.get(), &flags);
      // The trailing-space flag is ORed into the generic flags rather than replacing them, so "a "
      // measures wider than "a".
      gdip::GdipSetStringFormatFlags(ownFormat.get(),
                                     flags | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    }
    format = ownFormat.get();
  }
  GdiplusPtr<GpFont> ownFont;
  GpFont* font = fontGiven ? reinterpret_cast<GpFont*>(fontWord) : nullptr;
  if (!font) {
    // The editor's font spec is turned into a GDI+ font for this call only and is released when
    // ownFont goes out of scope.
    const FontSpec spec = EditorOf(handle)->Font();
    ownFont = CreateGdipFont(spec.name, static_cast<float>(spec.size), spec.style,
                             Gdiplus::UnitWorld);
    font = ownFont.get();
  }
  Canvas ownCanvas;
  // Declared outside the branch so the memory DC outlives the measurement and the EndDrawing call
  // below.
  MemoryDc dc;
  Canvas* canvas = canvasGiven ? reinterpret_cast<Canvas*>(canvasWord) : nullptr;
  if (!canvas) {
    // A 1x1 bitmap is enough because the canvas is only measured against, never shown.
    dc = CreateMemoryDc(RECT{0, 0, 1, 1});
    ownCanvas.BeginOnDc(dc.Get());
    canvas = &ownCanvas;
  }
  RectF box{};
  // A null font short-circuits to a failed measurement; the zero-sized layout box leaves the
  // string unbounded, so the width is that of one unwrapped run.
  const bool measured = font && canvas->MeasureStringW(text, font, RectF(0, 0, 0, 0), format, &box);
  // Only a canvas begun here is ended; a caller's canvas is left in whatever drawing state it came
  // in.
  if (canvas == &ownCanvas) ownCanvas.EndDrawing();
  // Any failure (no font, or the canvas reporting false) yields a width of 0.
  return measured ? box.Width : 0.0f;
}

INT_PTR CharPointsEntry(void** handle, INT_PTR p, INT_PTR l, INT_PTR room, INT_PTR capacity) {
  const EditorDocument* document = EditorOf(handle)->Document();
  if (!document) return 0;
  std::vector<CharPoint> points;
  // The document's own result is returned unchanged whatever gets copied below.
  const int found = document->CharPoints(static_cast<int>(p), static_cast<int>(l), points);
  auto* out = reinterpret_cast<CharPoint*>(room);
  // The copy stops at the smaller of the point count and capacity: 5 points with capacity 3 write
  // 3 pairs; a null room or a capacity of 0 or less writes none.
  for (std::size_t i = 0; out && i < points.size() && static_cast<INT_PTR>(i) < capacity; ++i) {
    out[i] = points[i];
  }
  return found;
}

// The last two words, the unused (value, given) pair, are ignored; without a document nothing is
// inserted and 0 is still returned.
INT_PTR InsertIntoParagraphEntry(void** handle, INT_PTR p, INT_PTR index, INT_PTR text, INT_PTR,
                                 INT_PTR) {
  if (EditorDocument* document = EditorOf(handle)->Document()) {
    document->InsertIntoParagraph(static_cast<int>(p), static_cast<int>(index),
                                  method_words::WideTextAt(text));
  }
  return 0;
}

// The static key gives this adapter its own kept buffer on the handle.
INT_PTR TextToUtf16Entry(void** handle, INT_PTR text) {
  static const char key = 0;
  const EditorDocument* document = EditorOf(handle)->Document();
  // Without a document an empty string is converted, so the kept result has a count of 0.
  const std::wstring units =
      document ? document->TextToUtf16(method_words::TextAt(text)) : std::wstring();
  // The count is in bytes, units times the width of wchar_t: "ab" keeps 4 bytes on Windows.
  return method_words::KeepBytes(handle, &key, reinterpret_cast<const std::uint8_t*>(units.data()),
                                 units.size() * sizeof(wchar_t));
}

// When the text is not given, an empty Text is passed, and whatever mask the editor returns is
// kept and its address returned.
INT_PTR PasswordCharEntry(void** handle, INT_PTR text, INT_PTR given) {
  static const char key = 0;
  const Text mask = EditorOf(handle)->PasswordChar(given ? method_words::TextAt(text) : Text());
  return method_words::KeepText(handle, &key, mask);
}

// A line that is not given is passed as 0.
INT_PTR LineTextEntry(void** handle, INT_PTR p, INT_PTR l, INT_PTR given) {
  static const char key = 0;
  const Text line = EditorOf(handle)->LineText(static_cast<std::int32_t>(p),
                                               given ? static_cast<std::int32_t>(l) : 0);
  return method_words::KeepText(handle, &key, line);
}

// All five values are written through Put from a single ScrollInfo read.
INT_PTR ScrollInfoEntry(void** handle, INT_PTR maximum, INT_PTR position, INT_PTR smallStep,
                        INT_PTR largeStep, INT_PTR wheelStep) {
  const ScrollInfoValues v = EditorOf(handle)->ScrollInfo();
  Put<std::int32_t>(maximum, v.maximum);
  Put<std::int32_t>(position, v.position);
  Put<std::int32_t>(smallStep, v.smallStep);
  Put<std::int32_t>(largeStep, v.largeStep);
  Put<std::int32_t>(wheelStep, v.wheelStep);
  // Besides the out-address, the wheel step is also the return value.
  return v.wheelStep;
}

INT_PTR SetScrollInfoEntry(void** handle, INT_PTR w0, INT_PTR w1, INT_PTR w2, INT_PTR w3,
                           INT_PTR w4, INT_PTR w5, INT_PTR w6, INT_PTR w7, INT_PTR w8,
                           INT_PTR w9) {
  // The ten words are five (value, given) pairs; each Decode reads from at and moves past its
  // pair, so the order must stay maximum, position, small, large, wheel.
  const INT_PTR words[] = {w0, w1, w2, w3, w4, w5, w6, w7, w8, w9};
  const INT_PTR* at = words;
  using Value = std::optional<std::int32_t>;
  ScrollRangeUpdate update;
  update.maximum = Decode<Value>(at);
  update.position = Decode<Value>(at);
  update.smallStep = Decode<Value>(at);
  update.largeStep = Decode<Value>(at);
  update.wheelStep = Decode<Value>(at);
  // Each field is an optional, so the editor can tell a value that was not given from a given 0.
  EditorOf(handle)->SetScrollInfo(update);
  return 0;
}

INT_PTR VisibleRangeEntry(void** handle, INT_PTR firstParagraph, INT_PTR firstLine,
                          INT_PTR lastParagraph, INT_PTR lastLine) {
  // One read of the editor's visible range feeds all four out-addresses.
  const VisibleRange v = EditorOf(handle)->Visible();
  Put<std::int32_t>(firstParagraph, v.firstParagraph);
  Put<std::int32_t>(firstLine, v.firstLine);
  Put<std::int32_t>(lastParagraph, v.lastParagraph);
  Put<std::int32_t>(lastLine, v.lastLine);
  return 0;
}

// The six words are the start then the end of the range, and the text is kept under this adapter's
// own key.
INT_PTR RangeTextEntry(void** handle, INT_PTR sp, INT_PTR sl, INT_PTR sc, INT_PTR ep, INT_PTR el,
                       INT_PTR ec) {
  static const char key = 0;
  const Text text =
      EditorOf(handle)->RangeText({PositionOf(sp, sl, sc), PositionOf(ep, el, ec)});
  return method_words::KeepText(handle, &key, text);
}

INT_PTR FindEntry(void** handle, INT_PTR sourceOut, INT_PTR search, INT_PTR ignoreCase,
                  INT_PTR ignoreCaseGiven, INT_PTR position, INT_PTR positionGiven,
                  INT_PTR array, INT_PTR sp, INT_PTR sl, INT_PTR sc, INT_PTR ep, INT_PTR el,
                  INT_PTR ec) {
  static const char key = 0;
  FoundText found;
  Text source;
  // Case is ignored only when the flag is both given and nonzero; a position that is not given
  // starts the search at 0.
  const std::int32_t result = EditorOf(handle)->Find(
      method_words::TextAt(search), ignoreCaseGiven != 0 && ignoreCase != 0,
      positionGiven ? static_cast<std::int32_t>(position) : 0, &found, &source);
  // The source text is kept and its address stored whenever an out-address is supplied, even if
  // nothing was found.
  if (sourceOut != 0) Put<INT_PTR>(sourceOut, method_words::KeepText(handle, &key, source));
  // On a result of 0 the array and the six out-addresses are left untouched.
  if (result == 0) return 0;
  const std::int32_t six[] = {found.start.paragraph, found.start.line, found.start.column,
                              found.end.paragraph,   found.end.line,   found.end.column};
  // The array receives 24 bytes: start paragraph, line, column, then end paragraph, line, column,
  // the same order as the six out-addresses.
  if (array != 0) std::memcpy(reinterpret_cast<void*>(array), six, sizeof six);
  const INT_PTR outs[] = {sp, sl, sc, ep, el, ec};
  for (std::size_t i = 0; i < 6; ++i) Put<std::int32_t>(outs[i], six[i]);
  return result;
}

// Yields a spec only when it is both given and at a nonzero address; otherwise null, and callers
// fall back to the editor's font.
const FontSpec* FontAt(INT_PTR address, INT_PTR given) {
  return given != 0 && address != 0 ? reinterpret_cast<const FontSpec*>(address) : nullptr;
}

}  // namespace

// Returns 0 for Create and for any slot the switch does not list; the lambdas below are written
// inside the member because they reach the private document_ and DrawLine.
std::uintptr_t TextEditor::OwnMethodEntry(std::int32_t n) {
  using C = TextEditor;
  using D = EditorDocument;
  using S = TextEditorSlot;
  // Written here, inside a member, for the operations the class keeps private.
  constexpr auto drawParagraph = +[](void** handle, INT_PTR p, INT_PTR canvas, INT_PTR font,
                                     INT_PTR given) -> INT_PTR {
    TextEditor& self = *EditorOf(handle);
    const EditorDocument* document = self.document_.get();
    if (!document || canvas == 0 || p < 1 || p > document->CountParagraphs()) return 0;
    const int paragraph = static_cast<int>(p);
    const VisibleRange& v = document->visible;
    // By default every line of the paragraph is drawn; only the first or last visible paragraph is
    // trimmed to the visible lines.
    int first = 1, last = document->LineCount(paragraph);
    if (paragraph == v.firstParagraph) {
      first = v.firstLine;
    } else if (paragraph == v.lastParagraph) {
      last = v.lastLine;
    }
    const FontSpec* spec = FontAt(font, given);
    // The editor font is read once, and only when no spec is given; otherwise own is an empty spec
    // that goes unused.
    const FontSpec own = spec ? FontSpec{} : self.Font();
    for (int l = first; l <= last; ++l) {
      self.DrawLine(*reinterpret_cast<Canvas*>(canvas), paragraph, l, spec ? *spec : own);
    }
    return 0;
  };
  // Unlike drawParagraph, this checks only the document and canvas and passes p and l to DrawLine
  // without a range check.
  constexpr auto drawLine = +[](void** handle, INT_PTR p, INT_PTR l, INT_PTR canvas, INT_PTR font,
                                INT_PTR given) -> INT_PTR {
    TextEditor& self = *EditorOf(handle);
    if (!self.document_ || canvas == 0) return 0;
    const FontSpec* spec = FontAt(font, given);
    self.DrawLine(*reinterpret_cast<Canvas*>(canvas), static_cast<std::int32_t>(p),
                  static_cast<std::int32_t>(l), spec ? *spec : self.Font());
    return 0;
  };
  // Returns 1 whenever a selection region exists and 0 when there is no document or no region.
  constexpr auto selectionRegion = +[](void** handle, INT_PTR out) -> INT_PTR {
    TextEditor& self = *EditorOf(handle);
    if (!self.document_) return 0;
    GdiplusPtr<GpRegion> region = self.SelectionRegion();
    if (!region) return 0;
    // With no out-address the region is still built and then freed by GdiplusPtr at return, so the
    // call serves as a test for a selection.
    if (out == 0) return 1;
    *reinterpret_cast<GpRegion**>(out) = region.release();
    return 1;
  };
  // Each case returns an entry address: CallWordEntry binds an editor member by its signature,
  // DocumentEntry binds a document member, and WordsEntry wraps an adapter from this file.
  switch (static_cast<S>(n)) {
    case S::OnScroll: return WordsEntry(&OnScrollEntry);
    case S::OnSpin: return WordsEntry(&OnSpinEntry);
    case S::SetHorizontalOffset: return CallWordEntry<&C::SetHorizontalOffset>();
    // No entry is given for Create, so a lookup of this slot gets 0.
    case S::Create: return 0;
    case S::MeasureText: return WordsEntry(&MeasureTextEntry);
    case S::CharPoints: return WordsEntry(&CharPointsEntry);
    case S::MeasureChars: return DocumentEntry<&D::MeasureChars>();
    case S::ComputeVisibleRange: return DocumentEntry<&D::ComputeVisibleRange>();
    case S::LineRect: return DocumentEntry<&D::LineRect>();
    case S::WrapParagraph: return DocumentEntry<&D::WrapParagraph>();
    case S::PlaceLines: return DocumentEntry<&D::PlaceLines>();
    case S::InsertParagraph: return DocumentEntry<&D::InsertParagraph>();
    case S::InsertIntoParagraph: return WordsEntry(&InsertIntoParagraphEntry);
    case S::AppendToParagraph: return DocumentEntry<&D::AppendToParagraph>();
    case S::InsertRawText: return DocumentEntry<&D::InsertRawText>();
    case S::DeleteRawText: return DocumentEntry<&D::DeleteRawText>();
    case S::InsertText: return DocumentEntry<&D::InsertText>();
    case S::CharIndexAt: return DocumentEntry<&D::CharIndexAt>();
    case S::LineColumnOf: return DocumentEntry<&D::LineColumnOf>();
    case S::TextToUtf16: return WordsEntry(&TextToUtf16Entry);
    case S::LineCount: return DocumentEntry<&D::LineCount>();
    case S::ScrollIntoView: return CallWordEntry<&C::ScrollIntoView>();
    case S::MouseMoveHook: return CallWordEntry<&C::MouseMoveHook>();
    case S::DragSelect: return WordsEntry(&DragSelectEntry);
    case S::ExtendSelection: return WordsEntry(&ExtendSelectionEntry);
    case S::OnChar: return CallWordEntry<&C::OnChar>();
    case S::OnKeyDown: return CallWordEntry<&C::OnKeyDown>();
    case S::DeleteSelection: return CallWordEntry<&C::DeleteSelection>();
    case S::ClearSelection: return CallWordEntry<&C::ClearSelection>();
    case S::CaretLeft: return CallWordEntry<&C::CaretLeft>();
    case S::CaretRight: return CallWordEntry<&C::CaretRight>();
    case S::CaretUp: return CallWordEntry<&C::CaretUp>();
    case S::CaretDown: return CallWordEntry<&C::CaretDown>();
    case S::DrawCaret: return CallWordEntry<&C::DrawCaret>();
    case S::StartCaretBlink: return CallWordEntry<&C::StartCaretBlink>();
    case S::StopCaretBlink: return CallWordEntry<&C::StopCaretBlink>();
    case S::Render: return CallWordEntry<&C::Render>();
    // The unary + on the lambdas turns them into plain function pointers, which WordsEntry takes
    // like the named adapters.
    case S::DrawParagraph: return WordsEntry(drawParagraph);
    case S::DrawLine: return WordsEntry(drawLine);
    case S::SelectionStartFraction: return CallWordEntry<&C::SelectionStartFraction>();
    case S::SelectionEndFraction: return CallWordEntry<&C::SelectionEndFraction>();
    case S::ColumnX: return CallWordEntry<&C::ColumnX>();
    case S::SyncScrollBar: return CallWordEntry<&C::SyncScrollBar>();
    case S::NoOpHook: return WordsEntry(&NoOpHookEntry);
    case S::DeleteChars: return DocumentEntry<&D::DeleteChars>();
    case S::DeleteParagraphs: return DocumentEntry<&D::DeleteParagraphs>();
    case S::DeleteRange: return DocumentEntry<&D::DeleteRange>();
    case S::PositionAt: return WordsEntry(&PositionAtEntry);
    case S::PlaceCaret: return CallWordEntry<&C::PlaceCaret>();
    case S::SelectionRegion: return WordsEntry(selectionRegion);
    case S::Relayout: return CallWordEntry<&C::Relayout>();
    case S::CountParagraphs: return DocumentEntry<&D::CountParagraphs>();
    case S::SelectAll: return CallWordEntry<&C::SelectAll>();
    // The AllText slot is bound to the editor's Caption member.
    case S::AllText: return CallWordEntry<&C::Caption>();
    case S::TextOfParagraphs: return DocumentEntry<&D::TextOfParagraphs>();
    case S::InputMode: return CallWordEntry<&C::InputMode>();
    case S::ClearText: return DocumentEntry<&D::ClearText>();
    case S::CaretIndex: return CallWordEntry<&C::CaretIndex>();
    case S::SetCaretIndex: return CallWordEntry<&C::SetCaretIndex>();
    case S::CharCount: return DocumentEntry<&D::CharCount>();
    case S::SelectedText: return CallWordEntry<&C::SelectedText>();
    case S::Copy: return CallWordEntry<&C::Copy>();
    case S::Paste: return CallWordEntry<&C::Paste>();
    case S::Cut: return CallWordEntry<&C::Cut>();
    case S::IsSelected: return CallWordEntry<&C::IsSelected>();
    case S::SetChangeHandler: return CallWordEntry<&C::SetChangeHandler>();
    case S::SetSelectionHandler: return CallWordEntry<&C::SetSelectionHandler>();
    case S::SetKeyFilterHandler: return CallWordEntry<&C::SetKeyFilterHandler>();
    case S::SetSpinHandler: return CallWordEntry<&C::SetSpinHandler>();
    case S::ClearState: return CallWordEntry<&C::ClearState>();
    case S::PressKey: return CallWordEntry<&C::PressKey>();
    case S::SetSelectionColors: return CallWordEntry<&C::SetSelectionColors>();
    case S::IsMultiLine: return CallWordEntry<&C::IsMultiLine>();
    case S::SpinMode: return CallWordEntry<&C::SpinMode>();
    case S::AttachControl: return CallWordEntry<&C::AttachControl>();
    case S::PlaceAttachedControl: return CallWordEntry<&C::PlaceAttachedControl>();
    case S::SetBackgroundImage: return CallWordEntry<&C::SetBackgroundImage>();
    case S::PasswordChar: return WordsEntry(&PasswordCharEntry);
    case S::SetCaretAt: return CallWordEntry<&C::SetCaretAt>();
    case S::CaretColor: return CallWordEntry<&C::CaretColor>();
    case S::CaretAlpha: return CallWordEntry<&C::CaretAlpha>();
    case S::ScrollDown: return CallWordEntry<&C::ScrollDown>();
    case S::ScrollUp: return CallWordEntry<&C::ScrollUp>();
    case S::ParagraphText: return CallWordEntry<&C::ParagraphText>();
    case S::LineText: return WordsEntry(&LineTextEntry);
    case S::ParagraphLineCount: return CallWordEntry<&C::ParagraphLineCount>();
    case S::LineCharCount: return CallWordEntry<&C::LineCharCount>();
    case S::ParagraphCount: return CallWordEntry<&C::ParagraphCount>();
    case S::SetSelection: return WordsEntry(&SetSelectionEntry);
    case S::HasText: return CallWordEntry<&C::HasText>();
    case S::ScrollPosition: return CallWordEntry<&C::ScrollPosition>();
    case S::SetWheelHandler: return CallWordEntry<&C::SetWheelHandler>();
    case S::SetScrollHandler: return CallWordEntry<&C::SetScrollHandler>();
    case S::MaxLength: return CallWordEntry<&C::MaxLength>();
    case S::LeftPadding: return CallWordEntry<&C::LeftPadding>();
    case S::TopPadding: return CallWordEntry<&C::TopPadding>();
    case S::SetParagraphText: return CallWordEntry<&C::SetParagraphText>();
    case S::SetShortcutsDisabled: return CallWordEntry<&C::SetShortcutsDisabled>();
    case S::ScrollInfo: return WordsEntry(&ScrollInfoEntry);
    case S::SetScrollInfo: return WordsEntry(&SetScrollInfoEntry);
    case S::VisibleRange: return WordsEntry(&VisibleRangeEntry);
    case S::SetDisabledTextColor: return CallWordEntry<&C::SetDisabledTextColor>();
    case S::Spacing: return CallWordEntry<&C::Spacing>();
    case S::LastInsertedText: return CallWordEntry<&C::LastInsertedText>();
    case S::RangeText: return WordsEntry(&RangeTextEntry);
    case S::Find: return WordsEntry(&FindEntry);
    case S::SetAlignment: return CallWordEntry<&C::SetAlignment>();
    case S::ShowCaret: return CallWordEntry<&C::ShowCaret>();
    case S::SetAccentColor: return CallWordEntry<&C::SetAccentColor>();
  }
  // Reached for any value of n that matches no slot, giving 0.
  return 0;
}

}  // namespace tovik
