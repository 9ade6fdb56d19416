// Whole files read and written in one call: settings documents, saved pictures, scripts.
//
// Paths are GBK texts (the ANSI code page). A read is capped below 2 GB: the bytes go into one
// buffer that a single ReadFile call fills.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik {

// The whole file into `out`; false, with `out` empty, when it cannot be opened or read whole or
// is 0x7FFFFFFF bytes (2 GB) or more. An empty file reads as true with `out` empty.
bool ReadFileBytes(const Text& path, Bytes& out);
// Creates or truncates the file and writes the bytes (none leaves an empty file); false when
// the file could not be created or not every byte was written.
bool WriteFileBytes(const Text& path, const Bytes& bytes);
// The same on a file the caller opened (any path form or sharing): the rest of the file from
// its position, and every byte written at its position.
bool ReadRestOfFile(HANDLE file, Bytes& out);
bool WriteAllBytes(HANDLE file, const void* bytes, std::size_t count);
// True for an existing file; false for a folder or when nothing is there.
bool IsExistingFile(const Text& path);

}  // namespace tovik
