/*
 * Reads and writes whole files with one ReadFile or WriteFile call each. The path functions open
 * the file through a KernelHandle, which closes it on return, and pass the handle to the handle
 * functions that do the transfer.
 */
#include "services/file_bytes.h"

#include <windows.h>

#include "services/closing_handle.h"

namespace tovik {
namespace {

// Sizes at or above this are refused, so the byte count always fits the DWORD that ReadFile takes.
constexpr LONGLONG kLargestReadable = 0x7FFFFFFF;

}  // namespace

bool ReadRestOfFile(HANDLE file, Bytes& out) {
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file, &size) || size.QuadPart >= kLargestReadable) return false;
  out.assign(static_cast<std::size_t>(size.QuadPart), 0);
  // An empty file succeeds without calling ReadFile.
  if (out.empty()) return true;
  DWORD read = 0;
  return ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &read, nullptr) &&
         read == out.size();
}

bool WriteAllBytes(HANDLE file, const void* bytes, std::size_t count) {
  if (count == 0) return true;
  DWORD written = 0;
  return WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr) &&
         written == count;
}

bool ReadFileBytes(const Text& path, Bytes& out) {
  out.clear();
  const KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file && ReadRestOfFile(file.get(), out)) return true;
  // A short or failed read can leave bytes in out; clearing keeps the rule that failure leaves it
  // empty.
  out.clear();
  return false;
}

bool WriteFileBytes(const Text& path, const Bytes& bytes) {
  const KernelHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  // With no bytes, WriteAllBytes skips WriteFile and reports success, so the truncated file stays
  // empty.
  return file && WriteAllBytes(file.get(), bytes.data(), bytes.size());
}

bool IsExistingFile(const Text& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace tovik
