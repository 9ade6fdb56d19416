// Small file-system helpers of the start routine and the settings file. The wide forms reach
// any folder name, whatever the ANSI code page can spell.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "services/bytes.h"

namespace tovik {

// 1 when the path is a directory.
int DirectoryExists(const Text& path);
int DirectoryExists(const std::wstring& path);
// 1 when something (file or folder) exists at the path; services/file_bytes.h has the test
// for a file alone.
int FileExists(const Text& path);
int FileExists(const std::wstring& path);
// Creates the directory and every missing parent; non-zero when the directory is there.
int MakeDirectoryPath(const Text& path);
int MakeDirectoryPath(const std::wstring& path);
// The path with a backslash at its end.
Text WithTrailingBackslash(const Text& path);
std::wstring WithTrailingBackslash(const std::wstring& path);

// What a read of a data file found. A file that is there but cannot be read is not a missing
// one: what it holds is still the user's.
enum class DataFileRead { Read, Missing, Unreadable };

// The largest data file read: the program's own files stay far below it (a settings file of
// long titles is some 100 KB). What a reader keeps per line of a file this size must still fit
// the 32-bit program's 2 GB many times over, whatever the file holds (a damaged block of line
// breaks, another program's output under the wrong name).
inline constexpr std::uint64_t kDataFileMaxBytes = 1u << 20;

struct DataFileReadOptions {
  std::uint64_t maxBytes = kDataFileMaxBytes;
  // How long a file that is there but cannot be read (held by another program, locked, an I/O
  // error) is tried again; such holds (a virus scan, a backup, a sync tool) are brief. A file
  // above maxBytes is not tried again.
  DWORD retryMs = 0;
  // Waits between two tries; null: a plain Sleep. The UI thread passes a wait that keeps its
  // windows answering.
  void (*wait)(DWORD milliseconds) = nullptr;
  // The clock the tries are timed by, in milliseconds; null: GetTickCount64.
  ULONGLONG (*now)() = nullptr;
  // When set, the time the tries end instead of retryMs after the first: what the wait runs may
  // move it later.
  const ULONGLONG* giveUpAt = nullptr;
};

// The whole file into `out` (empty unless Read); no memory for it reads as Unreadable.
DataFileRead ReadDataFile(const std::wstring& path, Bytes& out,
                          const DataFileReadOptions& options = {});
// Creates or truncates the file and writes every byte; false on any failure.
bool WriteDataFile(const std::wstring& path, const Bytes& bytes);
// Writes the bytes into a new file beside the file and puts it in the file's place in one
// step, so the file is either the old one or the new one whole; false when it stays the old.
// A read-only file (or a folder) is left alone on every system: the user's wish not to have
// it written.
bool ReplaceDataFile(const std::wstring& path, const Bytes& bytes);
// Whether ReplaceDataFile can work now: a new file can be made beside it, and a file already
// there can be opened for writing. Leaves nothing behind.
bool CanReplaceDataFile(const std::wstring& path);

// A GBK text naming the path for ANSI calls: the path itself when the code page spells all of
// it, else its short (8.3) form when the system keeps one for it, else the path with the
// code page's default character where it has none.
Text AnsiPathFor(const std::wstring& path);

}  // namespace tovik
