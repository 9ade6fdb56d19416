// The download of a new program file over WinINet, and what it needs of the address.
//
// Design
// - A download counts only when the reply is 200 and, when the reply announced a length, exactly
//   that many bytes arrived: an error page or a cut-off body never becomes "the program".
// - No Accept-Encoding is sent, so the bytes on the wire are the file's own bytes.
// - Progress goes to a typed callback after every block; the updater pumps messages there.
#pragma once

#include <cstdint>
#include <functional>

#include "services/bytes.h"

namespace tovik {

struct DownloadProgress {
  std::int32_t total = 0;     // the reply's Content-Length, 0 when it had none
  std::int32_t received = 0;  // bytes written so far
  std::int32_t elapsed = 0;   // milliseconds since the download started, at least 1
};
using DownloadProgressCallback = std::function<void(const DownloadProgress&)>;

// The two-byte GB2312 Hanzi of a GBK text, concatenated; the last byte never starts one.
Text ExtractDoubleByteChars(const Text& text);
// The address as it is sent: percent-encoded as UTF-8 (the script engine's encodeURI) when it
// holds Hanzi, else unchanged.
Text DownloadAddress(const Text& address);
// The header lines of the download request.
Text DownloadRequestHeaders();
// received x 100 / total, truncated; 0 without a total.
int ProgressPercent(const DownloadProgress& progress);

// 0 when the whole body of a 200 reply was written to path (created or emptied), else -1.
int DownloadFile(const Text& address, const Text& path, const DownloadProgressCallback& callback);

}  // namespace tovik
