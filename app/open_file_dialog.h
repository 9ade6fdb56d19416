// The system's open-file dialog, for one file.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik {

struct OpenFileDialogOptions {
  HWND owner = nullptr;
  Text initialFolder = {};  // empty: the current directory
  Text title = {};         // empty: "打开文件"
  Text filter = {};        // "name|pattern|name|pattern"; empty: "所有文件(*.*)|*.*"
};

// The filter text as the dialog takes it: each part ends in a NUL, the list in a second one.
Text DialogFilter(const Text& filter);
// The chosen file's full path; empty when the dialog was cancelled or failed. The process's
// current directory is the same afterwards: nothing of the program may follow where the user
// browsed.
Text ShowOpenFileDialog(const OpenFileDialogOptions& options);

}  // namespace tovik
