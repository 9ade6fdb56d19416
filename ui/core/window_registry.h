// The global list of library windows (host windows and popup menus), 1-based.
//
// A window carries its record's index in the window property "Fc_lbID". Records never move
// (each is its own allocation) and keep their index while they exist: a window that goes away
// releases its record, the next window takes the lowest released one, and only the message loop
// removes records, and only from the end. The records are for the UI thread only (no lock);
// the index lookup keeps an in-process copy of the property (window_index_map.h) and may be
// called from any thread.
#pragma once

#include <windows.h>

#include <memory>

#include "graphics/custom_draw_registry.h"
#include "services/array.h"
#include "ui/core/window_records.h"

namespace tovik {

class WindowRegistry {
 public:
  static WindowRegistry& Instance();

  int Count() const { return records_.Count(); }
  // The record at a 1-based index; an index outside the list is the fatal bounds error.
  WindowRecord& operator[](int index) { return *records_[index]; }
  // The record at an index, or nullptr outside 1..Count().
  WindowRecord* Find(int index);
  bool IsValidIndex(int index) const { return index >= 1 && index <= Count(); }

  // FindFreeWindowRecord: the lowest released record, 0 when none.
  int FindFree() const;
  // Takes a record for a new window owned by `object`: the lowest released one, else a new
  // one at the end. Returns its index.
  int Take(UiElement* object);
  // Empties what a new window must not inherit (controls, stubs, lists, draw parameters);
  // font, custom draw, brush mode, state effect and captured control stay.
  void PrepareForNewWindow(int index);
  // The window's teardown: frees its stubs, empties its lists, marks it released and forgets
  // its object, so nothing reaches the old owner through the record.
  void Release(int index);
  // Drops the last record when its window is gone; true when one was removed.
  bool TrimLast();
  // Removes every record (tests and process exit).
  void Clear();

 private:
  Array<std::unique_ptr<WindowRecord>> records_;
};

// A window's registry index, its "Fc_lbID" property: 0 for a window the library does not know.
// The graphics layer reads it through the lookup this library installs (WindowIndexOf).
// Answered in the process for windows given their index by SetRegistryIndex (every library
// window), from the property for any other.
int RegistryIndexOf(HWND window);
// Sets the property and the in-process copy; library code sets "Fc_lbID" through this only.
void SetRegistryIndex(HWND window, int index);
// Drops the in-process copy of a window that is going away; its property still answers.
void ForgetRegistryIndex(HWND window);
// How many windows have an in-process copy (tests).
int RecordedRegistryIndexCount();
// The record of a library window, or nullptr for any other window.
WindowRecord* WindowRecordOf(HWND window);
// The control record at (host window, index), or nullptr when either is not valid.
ControlRecord* ControlRecordAt(HWND host, int index);
// The window class a host window registers when the caller names none.
Text DefaultWindowClassName(int registryIndex);

struct NewControlOptions {
  std::int32_t tabStop = 0;
  std::int32_t childClipInset = 0;
  std::int32_t childClipRadius = 0;
};
// Takes a record for a new control (the lowest released one, else a new one at the end) and
// returns its index; 0 when the window is no library window.
int NewControlRecord(HWND host, std::int32_t type, const RECT& rect, std::int32_t parentIndex,
                     const NewControlOptions& options = {});
// The type of a live control; -1 for an unknown window, a bad index or a released record.
std::int32_t ControlTypeAt(HWND host, int index);

}  // namespace tovik
