// The delay-load helper's failure hook. The linker keeps this definition in place of the
// runtime's empty one because services/CMakeLists.txt names the symbol as undefined for every
// program linking this library.
#include "services/delay_load_failure.h"

#include <delayimp.h>

#include <atomic>
#include <utility>

namespace tovik {
namespace {

thread_local EndThreadOnDelayLoadFailure* currentScope = nullptr;
std::atomic<DelayLoadFailureReport> replacedReport{nullptr};
std::atomic<bool> reporting{false};

DWORD ExitCodeFor(const DelayLoadFailure& failure) {
  return failure.function.empty() ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), units);
  return wide;
}

// The program file's name without its folder and ".exe": the message box's title.
std::wstring ProgramName() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring name(path, length);
  name.erase(0, name.find_last_of(L'\\') + 1);
  const std::size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) name.erase(dot);
  return name;
}

DWORD WINAPI ShowFailure(LPVOID parameter) {
  const auto* text = static_cast<const std::wstring*>(parameter);
  const std::wstring title = ProgramName();
  MessageBoxW(nullptr, text->c_str(), title.empty() ? nullptr : title.c_str(),
              MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
  return 0;
}

[[noreturn]] void SayAndEnd(const DelayLoadFailure& failure) {
  // Once: a failure on another thread meanwhile waits for this one to end the process.
  if (!reporting.exchange(true)) {
    std::wstring text = DelayLoadFailureText(failure);
    // On a thread of its own, so that this thread's windows are not drawn meanwhile: that
    // could call into the same DLL again.
    if (HANDLE thread = CreateThread(nullptr, 0, &ShowFailure, &text, 0, nullptr)) {
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
    TerminateProcess(GetCurrentProcess(), ExitCodeFor(failure));
  }
  for (;;) Sleep(INFINITE);
}

FARPROC WINAPI OnDelayLoadFailure(unsigned notification, PDelayLoadInfo info) {
  if ((notification != dliFailLoadLib && notification != dliFailGetProc) || !info) {
    return nullptr;
  }
  DelayLoadFailure failure;
  // The notification hook gave the DLL its full path in the system folder.
  failure.dll = info->szDll ? info->szDll : "";
  failure.dll.erase(0, failure.dll.find_last_of('\\') + 1);
  if (notification == dliFailGetProc) {
    if (!info->dlp.fImportByName) {
      failure.function = "#" + std::to_string(info->dlp.dwOrdinal);
    } else if (info->dlp.szProcName) {
      failure.function = info->dlp.szProcName;
    } else {
      failure.function = "?";
    }
  }
  failure.error = info->dwLastError;
  if (currentScope) currentScope->Failed(failure);
  if (const DelayLoadFailureReport report = replacedReport.load()) report(failure);
  SayAndEnd(failure);
}

}  // namespace

std::wstring DelayLoadFailureText(const DelayLoadFailure& failure) {
  if (failure.function.empty()) {
    return L"无法加载系统文件 " + Wide(failure.dll) + L"，程序无法继续运行。";
  }
  return L"系统文件 " + Wide(failure.dll) + L" 中没有函数 " + Wide(failure.function) +
         L"，程序无法继续运行。";
}

EndThreadOnDelayLoadFailure::EndThreadOnDelayLoadFailure(
    std::function<void(const DelayLoadFailure&)> onFailure)
    : onFailure_(std::move(onFailure)), outer_(currentScope) {
  currentScope = this;
}

EndThreadOnDelayLoadFailure::~EndThreadOnDelayLoadFailure() { currentScope = outer_; }

void EndThreadOnDelayLoadFailure::Failed(const DelayLoadFailure& failure) const {
  if (onFailure_) onFailure_(failure);
  ExitThread(ExitCodeFor(failure));
}

void SetDelayLoadFailureReport(DelayLoadFailureReport report) { replacedReport = report; }

}  // namespace tovik

// Declared with C linkage by delayimp.h.
PfnDliHook __pfnDliFailureHook2 = &tovik::OnDelayLoadFailure;
