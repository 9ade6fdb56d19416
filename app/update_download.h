// The download of a new program file over WinHTTP, and what it needs of the address.
//
// Design
// - A download counts only when the reply is 200, announces its length (Content-Length, at
//   most DownloadLimits::maxBytes) and exactly that many bytes arrived: an error page, a
//   cut-off body or an endless stream never becomes "the program".
// - No byte for DownloadLimits::receiveTimeoutMs fails it, so a stalled server cannot hold it.
//   WinHTTP, not WinINet: a blocking WinINet read ignores its receive time-out under Wine and
//   cannot be cancelled, which the tests could then not show.
// - The user's browser proxy is used when one is set, as before.
// - Whatever fails, the partial file is deleted before the call returns.
// - No Accept-Encoding is sent, so the bytes on the wire are the file's own bytes.
// - It runs on any thread: progress goes to a typed callback after every block, whose false
//   stops the download (a failure).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "services/bytes.h"

namespace tovik {

struct DownloadProgress {
  std::int32_t total = 0;     // the reply's Content-Length
  std::int32_t received = 0;  // bytes written so far
  std::int32_t elapsed = 0;   // milliseconds since the download started, at least 1
};
// False stops the download.
using DownloadProgressCallback = std::function<bool(const DownloadProgress&)>;

struct DownloadLimits {
  DWORD receiveTimeoutMs = 30000;          // the longest wait for the next byte
  std::uint32_t maxBytes = 64u * 1024 * 1024;  // the largest announced length taken
};

// The two-byte GB2312 Hanzi of a GBK text, concatenated; the last byte never starts one.
Text ExtractDoubleByteChars(const Text& text);
// The address as it is sent: percent-encoded as UTF-8 (the script engine's encodeURI) when it
// holds Hanzi, else unchanged.
Text DownloadAddress(const Text& address);
// The header lines of the download request.
Text DownloadRequestHeaders();
// received x 100 / total, truncated; 0 without a total.
int ProgressPercent(const DownloadProgress& progress);

// 0 when the whole announced body of a 200 reply was written to path (created or emptied);
// else -1, and no file is left at path.
int DownloadFile(const Text& address, const Text& path, const DownloadProgressCallback& callback,
                 const DownloadLimits& limits = {});

}  // namespace tovik
