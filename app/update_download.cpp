#include "app/update_download.h"

#include <windows.h>
#include <winhttp.h>

#include <string>

#include "app/kernel_handle.h"
#include "services/closing_handle.h"
#include "services/encoding.h"
#include "services/file_bytes.h"
#include "services/script_host.h"

namespace tovik {
namespace {

constexpr DWORD kBlockBytes = 16384;

void CloseRequestHandle(HINTERNET handle) { WinHttpCloseHandle(handle); }
using RequestHandle = ClosingHandle<HINTERNET, &CloseRequestHandle>;

bool QueryNumber(HINTERNET request, DWORD query, DWORD* value) {
  DWORD size = sizeof *value;
  return WinHttpQueryHeaders(request, query | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                             value, &size, WINHTTP_NO_HEADER_INDEX) != FALSE;
}

// A session that goes through the proxy the user set for the browser, as the system's own
// downloads do; without one it connects directly.
RequestHandle OpenSession(const std::wstring& agent) {
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG proxy = {};
  const bool configured = WinHttpGetIEProxyConfigForCurrentUser(&proxy) != FALSE;
  RequestHandle session;
  if (configured && proxy.lpszProxy && *proxy.lpszProxy) {
    session.reset(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.lpszProxy,
                              proxy.lpszProxyBypass ? proxy.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS,
                              0));
  } else {
    session.reset(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0));
  }
  for (LPWSTR text : {proxy.lpszAutoConfigUrl, proxy.lpszProxy, proxy.lpszProxyBypass}) {
    if (text) GlobalFree(text);
  }
  return session;
}

}  // namespace

Text ExtractDoubleByteChars(const Text& text) {
  Text result;
  std::size_t b = 0;
  while (b + 1 < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[b]);
    const unsigned char trail = static_cast<unsigned char>(text[b + 1]);
    if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE) {
      result.append(text, b, 2);
      b += 2;
    } else {
      b += (lead & 0x80) && (trail & 0x80) ? 2 : 1;
    }
  }
  return result;
}

Text DownloadAddress(const Text& address) {
  if (ExtractDoubleByteChars(address).empty()) return address;
  ScriptHost script;
  return GbkToUtf8(script.Run("encodeURI", {Variant(address)}));
}

Text DownloadRequestHeaders() {
  return "Accept: */*\r\nAccept-Language: zh-cn\r\n"
         "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)";
}

int ProgressPercent(const DownloadProgress& progress) {
  if (progress.total == 0) return 0;
  return static_cast<int>(static_cast<double>(progress.received) * 100.0 / progress.total);
}

namespace {

// While set, the file goes when its last handle closes, however the process ends.
bool MarkForDeletion(HANDLE file, bool on) {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = on ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                    sizeof disposition) != FALSE;
}

}  // namespace

int DownloadFile(const Text& address, const Text& path, const DownloadProgressCallback& callback,
                 const DownloadLimits& limits) {
  const ULONGLONG start = GetTickCount64();
  KernelHandle file;
  // Every way out but success closes the file and deletes the download's target.
  const auto fail = [&file, &path] {
    file.Reset();
    DeleteFileA(path.c_str());
    return -1;
  };
  const std::wstring url = ToWide(DownloadAddress(address));
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
      static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return fail();
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  const std::wstring object = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  const RequestHandle session = OpenSession(ToWide("Agent" + std::to_string(GetTickCount())));
  if (!session) return fail();
  // WinHTTP's reads honour these: no byte for this long fails the read, so a stalled server
  // cannot hold the download (and its thread) for longer.
  const int timeout = static_cast<int>(limits.receiveTimeoutMs);
  WinHttpSetTimeouts(session.get(), timeout, timeout, timeout, timeout);
  const RequestHandle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return fail();
  const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  const RequestHandle request(WinHttpOpenRequest(connection.get(), L"GET", object.c_str(), nullptr,
                                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                 WINHTTP_FLAG_REFRESH | secure));
  if (!request) return fail();
  const std::wstring headers = ToWide(DownloadRequestHeaders());
  WinHttpAddRequestHeaders(request.get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                           WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return fail();
  }
  DWORD status = 0;
  if (!QueryNumber(request.get(), WINHTTP_QUERY_STATUS_CODE, &status) || status != 200) {
    return fail();
  }
  // A reply that says it is empty, or larger than any program of ours can be, is refused
  // before anything is written. One that does not say (chunked) is measured as it comes.
  DWORD announced = 0;
  const bool known = QueryNumber(request.get(), WINHTTP_QUERY_CONTENT_LENGTH, &announced);
  if (known && (announced == 0 || announced > limits.maxBytes)) return fail();
  const std::uint64_t most = known ? announced : limits.maxBytes;

  // Others may delete it while it is open: a cancelled download is then removed at its close.
  file = KernelHandle(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return fail();
  // Where marking is not possible the other ways out still delete it.
  const bool marked = MarkForDeletion(file.get(), true);
  DownloadProgress progress;
  progress.total = known ? static_cast<std::int32_t>(announced) : 0;
  progress.elapsed = 10;
  std::uint64_t received = 0;
  std::string buffer(kBlockBytes, '\0');
  for (;;) {
    // Asked first: a read waits to fill its buffer, while this returns with the first bytes,
    // so a server that sends a byte now and then still meets the deadline.
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request.get(), &available)) return fail();
    const DWORD wanted = available < kBlockBytes ? available : kBlockBytes;
    DWORD read = 0;
    if (wanted > 0 && !WinHttpReadData(request.get(), buffer.data(), wanted, &read)) return fail();
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (elapsed > limits.deadlineMs) return fail();
    if (read == 0) break;
    received += read;
    // More than announced (or than the limit) can only be a broken or hostile reply.
    if (received > most) return fail();
    if (!WriteAllBytes(file.get(), buffer.data(), read)) return fail();
    progress.received = static_cast<std::int32_t>(received);
    progress.elapsed = elapsed == 0 ? 10 : static_cast<std::int32_t>(elapsed);
    if (callback && !callback(progress)) return fail();
  }
  if (known ? received != announced : received == 0) return fail();
  if (marked && !MarkForDeletion(file.get(), false)) return fail();
  return 0;
}

}  // namespace tovik
