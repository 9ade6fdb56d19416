/*
 * Calls named members of IDispatch automation objects and keeps a per-thread text describing the
 * last failure. InvokeMember looks up the name with GetIDsOfNames, builds DISPPARAMS from the
 * reversed arguments, calls Invoke and records the outcome. CallMethod, GetProperty and
 * PutProperty call it with fixed flags. RecordAutomationOutcome clears the stored text on success
 * or stores a description, and LastAutomationError returns that text until the next call records
 * again.
 */
#include "services/automation.h"

#include <cstdio>
#include <type_traits>

#include "services/encoding.h"

namespace tovik {
namespace {

// Per-thread storage that needs no destructor: this toolchain's thread_local objects are
// destroyed after their storage is freed at a thread's end, so a Text here freed a pointer read
// from freed memory whenever a worker thread that had made an automation call ended.
struct ErrorText {
  char bytes[512];
  std::size_t length;
};
static_assert(std::is_trivially_destructible_v<ErrorText>);
thread_local ErrorText lastError;

void StoreError(const Text& text) {
  std::size_t length = 0;
  // Whole characters only: a GBK lead byte is never kept without its trail byte.
  while (length < text.size()) {
    // A byte of 0x81 or more counts as a lead only when another byte follows it. Example: with 511
    // bytes kept and a lead byte at index 511, next would be 513, which is past the 512-byte
    // buffer, so only 511 bytes are kept.
    const bool lead = static_cast<unsigned char>(text[length]) >= 0x81 && length + 1 < text.size();
    const std::size_t next = length + (lead ? 2 : 1);
    if (next > sizeof lastError.bytes) break;
    length = next;
  }
  // No terminating zero is written; LastAutomationError builds its Text from the stored length.
  text.copy(lastError.bytes, length);
  lastError.length = length;
}

Text DescribeFailure(HRESULT result, const EXCEPINFO* exception) {
  Text text;
  if (exception) {
    // The deferred fill-in has to run before bstrDescription and scode are read, because it is
    // what fills them.
    if (exception->pfnDeferredFillIn) {
      const_cast<EXCEPINFO*>(exception)->pfnDeferredFillIn(const_cast<EXCEPINFO*>(exception));
    }
    if (exception->bstrDescription) {
      text = FromWide(std::wstring(exception->bstrDescription,
                                   SysStringLen(exception->bstrDescription)),
                      kCodePageGbk);
    }
    // A nonzero scode replaces the HRESULT that the fallback text shows.
    if (exception->scode) result = exception->scode;
  }
  if (text.empty()) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "自动化调用失败 (0x%08lX)",
                  static_cast<unsigned long>(result));
    text = buffer;
  }
  return text;
}

void FreeException(EXCEPINFO& exception) {
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
}

}  // namespace

ComPtr<IDispatch> CreateAutomationObject(const wchar_t* progId) {
  CLSID clsid;
  ComPtr<IDispatch> object;
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return object;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_IDispatch, reinterpret_cast<void**>(object.Put())))) {
    object.Reset();
  }
  return object;
}

bool InvokeMember(IDispatch* object, const wchar_t* name, WORD flags,
                  const std::vector<Variant>& arguments, Variant* result) {
  if (result) result->Put();
  if (!object) {
    RecordAutomationOutcome(E_POINTER, "对象不存在");
    return false;
  }
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    RecordAutomationOutcome(hr);
    return false;
  }
  // DISPPARAMS wants the arguments last to first.
  std::vector<VARIANTARG> reversed;
  reversed.reserve(arguments.size());
  // Example: arguments (a, b, c) reach rgvarg as (c, b, a).
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(it->get());
  DISPPARAMS parameters = {};
  parameters.cArgs = static_cast<UINT>(reversed.size());
  parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
  DISPID putId = DISPID_PROPERTYPUT;
  // A property put passes its value as the single named argument DISPID_PROPERTYPUT, which Invoke
  // requires for puts.
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    parameters.cNamedArgs = 1;
    parameters.rgdispidNamedArgs = &putId;
  }
  EXCEPINFO exception = {};
  UINT argumentError = 0;
  hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                      result ? result->Put() : nullptr, &exception, &argumentError);
  if (FAILED(hr)) {
    // Only DISP_E_EXCEPTION fills the EXCEPINFO, so any other failure gets the generic text with
    // its code.
    RecordAutomationOutcome(hr, DescribeFailure(hr, hr == DISP_E_EXCEPTION ? &exception : nullptr));
    // The strings are freed on both paths; SysFreeString accepts the null members that a call
    // which set none leaves behind.
    FreeException(exception);
    if (result) result->Put();
    return false;
  }
  FreeException(exception);
  RecordAutomationOutcome(S_OK);
  return true;
}

Variant CallMethod(IDispatch* object, const wchar_t* name, const std::vector<Variant>& arguments,
                   bool* succeeded) {
  Variant result;
  const bool ok = InvokeMember(object, name, DISPATCH_METHOD, arguments, &result);
  if (succeeded) *succeeded = ok;
  return result;
}

Variant GetProperty(IDispatch* object, const wchar_t* name, const std::vector<Variant>& arguments) {
  Variant result;
  // With both flags, the name can be read as a property or called as a method. A failure here is
  // reported only through LastAutomationError.
  InvokeMember(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, arguments, &result);
  return result;
}

bool PutProperty(IDispatch* object, const wchar_t* name, const Variant& value) {
  return InvokeMember(object, name, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

Text LastAutomationError() { return Text(lastError.bytes, lastError.length); }

void RecordAutomationOutcome(HRESULT result, const Text& description) {
  if (SUCCEEDED(result)) {
    lastError.length = 0;
  } else {
    // An empty description falls back to the generic text built from the code.
    StoreError(description.empty() ? DescribeFailure(result, nullptr) : description);
  }
}

}  // namespace tovik
