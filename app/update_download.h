// The download of a new program file over WinHTTP, and what it needs of the address.
//
// Design
// - A download counts only when the reply is 200 and its body is complete: exactly the
//   announced Content-Length when there is one, else whatever came until the server ended it
//   (chunked). Either way at most DownloadLimits::maxBytes, counted as the bytes come, and never
//   empty: an error page, a cut-off body or an endless stream never becomes "the program".
// - No byte for DownloadLimits::receiveTimeoutMs fails it, and so does a download still running
//   at DownloadLimits::deadlineMs: a server that sends a byte now and then cannot hold it either.
//   WinHTTP, not WinINet: a blocking WinINet read ignores its receive time-out under Wine and
//   cannot be cancelled, which the tests could then not show.
// - The user's browser proxy is used when one is set, as before.
// - The file is marked for deletion while it is written and unmarked only once it is complete,
//   so a process that ends in the middle (killed, logged off, crashed) leaves nothing behind;
//   any other failure deletes it before the call returns.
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
  std::int32_t total = 0;     // the reply's Content-Length; 0 when it has none
  std::int32_t received = 0;  // bytes written so far
  std::int32_t elapsed = 0;   // milliseconds since the download started, at least 1
};
// False stops the download.
using DownloadProgressCallback = std::function<bool(const DownloadProgress&)>;

struct DownloadLimits {
  DWORD receiveTimeoutMs = 30000;              // the longest wait for the next byte
  DWORD deadlineMs = 10 * 60 * 1000;           // the longest whole download
  std::uint32_t maxBytes = 64u * 1024 * 1024;  // the largest file taken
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

// 0 when the whole non-empty body of a 200 reply was written to path (created or emptied);
// else -1, and no file is left at path.
int DownloadFile(const Text& address, const Text& path, const DownloadProgressCallback& callback,
                 const DownloadLimits& limits = {});

}  // namespace tovik
