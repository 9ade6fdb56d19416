/*
 * Wraps Win32 file calls for the data files: existence tests and directory creation in ANSI and
 * wide forms, a read that retries a file that is present but cannot be read until a deadline, a
 * plain write, and a replace that writes and flushes a ".new" file beside the target before moving
 * it over. CanReplaceDataFile tries the same steps without touching the target, and AnsiPathFor
 * turns a wide path into one that ANSI calls can open.
 */
#include "app/file_helpers.h"

#include <windows.h>
#include <dbghelp.h>
#include <shlwapi.h>

#include <new>

#include "services/closing_handle.h"
#include "services/file_bytes.h"

namespace tovik {
namespace {

constexpr wchar_t kNewFileSuffix[] = L".new";
constexpr DWORD kReadRetryStepMs = 50;

// The text in the ANSI code page, when it spells every character.
bool ToAnsiExactly(const std::wstring& wide, Text* out) {
  if (wide.empty()) {
    out->clear();
    return true;
  }
  const int units = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  // The first call only measures. WC_NO_BEST_FIT_CHARS stops a character that has no exact match
  // from becoming a look-alike, so usedDefault reports it.
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr,
                                       0, nullptr, &usedDefault);
  if (size <= 0) return false;
  out->assign(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, out->data(), size,
                      nullptr, &usedDefault);
  // The length passed excludes a terminator, so none is stored. The second call sets usedDefault
  // again, and true means that every character converted exactly.
  return !usedDefault;
}

bool WriteFileAt(const std::wstring& path, const Bytes& bytes, bool flush) {
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  // Share mode 0 keeps other openers out while the file is written. Only ReplaceDataFile asks for
  // the flush.
  return file && WriteAllBytes(file.get(), bytes.data(), bytes.size()) &&
         (!flush || FlushFileBuffers(file.get()));
}

}  // namespace

int DirectoryExists(const Text& path) {
  // PathIsDirectoryA reports a directory with the attribute value rather than TRUE, which is why
  // the result is compared to it.
  return PathIsDirectoryA(path.c_str()) == FILE_ATTRIBUTE_DIRECTORY ? 1 : 0;
}

int DirectoryExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int FileExists(const Text& path) { return PathFileExistsA(path.c_str()) == TRUE ? 1 : 0; }

int FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

Text WithTrailingBackslash(const Text& path) {
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

std::wstring WithTrailingBackslash(const std::wstring& path) {
  return !path.empty() && path.back() == L'\\' ? path : path + L"\\";
}

int MakeDirectoryPath(const Text& path) {
  // MakeSureDirectoryPathExists treats the text after the last backslash as a file name, so the
  // added backslash makes the last folder itself be created.
  return MakeSureDirectoryPathExists(WithTrailingBackslash(path).c_str()) ? 1 : 0;
}

int MakeDirectoryPath(const std::wstring& path) {
  const std::wstring full = WithTrailingBackslash(path);
  // Every prefix that ends before a backslash, leaving out drive ("C:") and share roots.
  for (std::size_t i = 1; i < full.size(); ++i) {
    // For "C:\a\b\" this creates "C:\a" and then "C:\a\b". Failed creations are ignored, because
    // the existence check at the end decides the result.
    if (full[i] != L'\\' || full[i - 1] == L':' || full[i - 1] == L'\\') continue;
    CreateDirectoryW(full.substr(0, i).c_str(), nullptr);
  }
  return DirectoryExists(full);
}

DataFileRead ReadDataFile(const std::wstring& path, Bytes& out,
                          const DataFileReadOptions& options) {
  auto now = [&] { return options.now ? options.now() : GetTickCount64(); };
  // The own deadline is fixed before the first try. With retryMs 0, the first failed try ends the
  // loop unless giveUpAt lies later.
  const ULONGLONG ownEnd = now() + options.retryMs;
  for (;;) {
    out.clear();
    const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      const DWORD error = GetLastError();
      // A missing file or folder is final and is not retried. Any other open error, such as a
      // sharing violation, falls through to the deadline check.
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return DataFileRead::Missing;
      }
    } else {
      LARGE_INTEGER size = {};
      // A size above the cap ends the read at once. If GetFileSizeEx fails, this check is skipped
      // and the cap is applied to the bytes that were read.
      if (GetFileSizeEx(file.get(), &size) &&
          static_cast<std::uint64_t>(size.QuadPart) > options.maxBytes) {
        return DataFileRead::Unreadable;
      }
      // The size again: a file that grew past the cap since it was measured counts as above it.
      bool whole = false;
      try {
        whole = ReadRestOfFile(file.get(), out);
      } catch (const std::bad_alloc&) {
        out.clear();
        return DataFileRead::Unreadable;  // no memory for what the file holds
      }
      if (whole) {
        if (out.size() <= options.maxBytes) return DataFileRead::Read;
        out.clear();
        return DataFileRead::Unreadable;
      }
      // A read that was not whole is dropped and retried, just like a failed open.
      out.clear();
    }
    // The check comes after each failed try, so there is always at least one try. giveUpAt is read
    // again each time because the wait may move it.
    if (now() >= (options.giveUpAt ? *options.giveUpAt : ownEnd)) return DataFileRead::Unreadable;
    if (options.wait) {
      options.wait(kReadRetryStepMs);
    } else {
      Sleep(kReadRetryStepMs);
    }
  }
}

bool WriteDataFile(const std::wstring& path, const Bytes& bytes) {
  return WriteFileAt(path, bytes, false);
}

bool ReplaceDataFile(const std::wstring& path, const Bytes& bytes) {
  // Windows refuses to move onto a read-only file, other systems do not.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    return false;
  }
  const std::wstring fresh = path + kNewFileSuffix;
  // On the disk before it takes the old file's place.
  if (WriteFileAt(fresh, bytes, true) &&
      MoveFileExW(fresh.c_str(), path.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  // The ".new" file is deleted after either failure, so nothing is left beside the target.
  DeleteFileW(fresh.c_str());
  return false;
}

bool CanReplaceDataFile(const std::wstring& path) {
  const std::wstring fresh = path + kNewFileSuffix;
  {
    // CREATE_ALWAYS with delete-on-close makes the ".new" name and removes it again when the
    // handle closes at the end of this block.
    const KernelHandle probe(CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                         nullptr));
    if (!probe) return false;
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // With no file there yet, the move will create it, so the probe alone decides.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
  // Opened with full sharing only to test write access. The handle closes on return.
  const KernelHandle existing(CreateFileW(path.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(existing);
}

Text AnsiPathFor(const std::wstring& path) {
  Text ansi;
  if (ToAnsiExactly(path, &ansi)) return ansi;
  // The first call gives the buffer size including the terminator. The second returns the length
  // without it, and any length that is not below the size empties the result.
  const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (size > 0) {
    std::wstring shortPath(size, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), size);
    shortPath.resize(length < size ? length : 0);
    Text shortAnsi;
    if (!shortPath.empty() && ToAnsiExactly(shortPath, &shortAnsi)) return shortAnsi;
  }
  // Here ansi holds the lossy conversion with default characters, or stays empty when the
  // conversion failed.
  return ansi;
}

}  // namespace tovik
