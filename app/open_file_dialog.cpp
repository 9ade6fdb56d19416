/*
 * Shows the system open-file dialog for a single file. DialogFilter rewrites a "name|pattern"
 * filter into the NUL-separated form that OPENFILENAMEA takes. ShowOpenFileDialog falls back to
 * the current directory and a default title when the options leave them empty. It saves the
 * current directory before the dialog and restores it afterwards.
 */
#include "app/open_file_dialog.h"

#include "ui/controls/common_dialogs.h"

namespace tovik {
namespace {

constexpr DWORD kPathBufferSize = 512;

}  // namespace

Text DialogFilter(const Text& filter) {
  const Text source = filter.empty() ? Text("所有文件(*.*)|*.*") : filter;
  Text out;
  // Each "|" becomes a NUL and two NULs close the list: "Text|*.txt" becomes "Text\0*.txt\0\0".
  for (char c : source) out.push_back(c == '|' ? '\0' : c);
  out.push_back('\0');
  out.push_back('\0');
  return out;
}

Text ShowOpenFileDialog(const OpenFileDialogOptions& options) {
  char current[MAX_PATH] = {};
  // Saved before the dialog runs, so that it can be restored whatever the dialog does.
  GetCurrentDirectoryA(sizeof(current), current);
  const Text filter = DialogFilter(options.filter);
  char file[kPathBufferSize] = {};
  char fileTitle[kPathBufferSize] = {};
  const Text title = options.title.empty() ? Text("打开文件") : options.title;
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = options.owner;
  dialog.lpstrFilter = filter.c_str();
  // Index 1 selects the first name/pattern pair.
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof(file);
  dialog.lpstrFileTitle = fileTitle;
  dialog.nMaxFileTitle = sizeof(fileTitle);
  dialog.lpstrInitialDir = options.initialFolder.empty() ? current : options.initialFolder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_NOCHANGEDIR;
  // The path is read only on success; a cancelled or failed dialog yields empty text.
  const Text chosen = ShowGetOpenFileNameDialog(&dialog) ? Text(file) : Text();
  // Some dialogs move the directory even when told not to.
  SetCurrentDirectoryA(current);
  return chosen;
}

}  // namespace tovik
