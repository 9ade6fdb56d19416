#include "app/update_download.h"

#include <windows.h>
#include <wininet.h>

#include <string>

#include "app/kernel_handle.h"
#include "services/encoding.h"
#include "services/internet_handle.h"
#include "services/script_host.h"

namespace tovik {
namespace {

constexpr DWORD kBlockBytes = 16384;
constexpr DWORD kPreconfigNoAutoProxy = 4;

bool QueryNumber(HINTERNET request, DWORD query, DWORD* value) {
  DWORD size = sizeof *value;
  return HttpQueryInfoA(request, query | HTTP_QUERY_FLAG_NUMBER, value, &size, nullptr) != FALSE;
}

void SetTimeouts(HINTERNET handle, DWORD milliseconds) {
  for (const DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                             INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
  }
}

bool WriteAll(HANDLE file, const char* bytes, DWORD count) {
  DWORD written = 0;
  return WriteFile(file, bytes, count, &written, nullptr) && written == count;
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

int DownloadFile(const Text& address, const Text& path, const DownloadProgressCallback& callback,
                 const DownloadLimits& limits) {
  KernelHandle file;
  // Every way out but success closes the file and deletes the download's target.
  const auto fail = [&file, &path] {
    file.Reset();
    DeleteFileA(path.c_str());
    return -1;
  };
  DWORD state = 0;
  InternetGetConnectedState(&state, 0);
  const Text agent = "Agent" + std::to_string(GetTickCount());
  InternetHandle session(InternetOpenA(agent.c_str(),
                                       (state & INTERNET_CONNECTION_PROXY) ? INTERNET_OPEN_TYPE_PRECONFIG
                                                                           : kPreconfigNoAutoProxy,
                                       nullptr, nullptr, 0));
  if (!session) return fail();
  SetTimeouts(session.get(), limits.receiveTimeoutMs);
  const Text url = DownloadAddress(address);
  const Text headers = DownloadRequestHeaders();
  InternetHandle request(InternetOpenUrlA(
      session.get(), url.c_str(), headers.c_str(), static_cast<DWORD>(headers.size()),
      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE, 0));
  if (!request) return fail();
  SetTimeouts(request.get(), limits.receiveTimeoutMs);
  DWORD status = 0;
  if (!QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE, &status) || status != 200) return fail();
  // A program file has a known size: a reply that does not say it, or says more than any
  // program of ours can be, is refused before anything is written.
  DWORD announced = 0;
  if (!QueryNumber(request.get(), HTTP_QUERY_CONTENT_LENGTH, &announced) ||
      announced > limits.maxBytes) {
    return fail();
  }

  // Others may delete it while it is open: a cancelled download is then removed at its close.
  file = KernelHandle(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return fail();
  DownloadProgress progress;
  progress.total = static_cast<std::int32_t>(announced);
  progress.elapsed = 10;
  const DWORD start = GetTickCount();
  std::uint64_t received = 0;
  std::string buffer(kBlockBytes, '\0');
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request.get(), buffer.data(), kBlockBytes, &read)) return fail();
    if (read == 0) break;
    received += read;
    // More than announced can only be a broken or hostile reply.
    if (received > announced) return fail();
    if (!WriteAll(file.get(), buffer.data(), read)) return fail();
    progress.received = static_cast<std::int32_t>(received);
    const DWORD elapsed = GetTickCount() - start;
    progress.elapsed = elapsed == 0 ? 10 : static_cast<std::int32_t>(elapsed);
    if (callback && !callback(progress)) return fail();
  }
  if (received != announced) return fail();
  return 0;
}

}  // namespace tovik
