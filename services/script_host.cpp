/*
 * Drives a ScriptControl automation object as a script engine: the constructor creates it and
 * selects JScript, and most methods call one of its members by name. Run instead goes through the
 * IScriptControl interface, packing the arguments into a SAFEARRAY and recording the outcome,
 * which ErrorText reads. Copies share the one engine object.
 */
#include "services/script_host.h"

#include "services/automation.h"
#include "services/com_init.h"
#include "services/script_control.h"

namespace tovik {
namespace {

// At most six arguments reach Run; counting also stops at the first empty one, so arguments a,
// empty, c pass only a.
constexpr std::size_t kMaxRunArguments = 6;

// The description the control left for a failed interface call.
Text FailureDescription(IDispatch* engine) {
  // GetErrorInfo hands over and clears the thread's error object; when it has no description, the
  // control's Error object is asked instead.
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) == S_OK && info) {
    Bstr description;
    info->GetDescription(description.Put());
    info->Release();
    if (!description.ToText().empty()) return description.ToText();
  }
  const Variant error = GetProperty(engine, L"Error");
  if (error.IsObject()) {
    ComPtr<IDispatch> errorObject = ComPtr<IDispatch>::Adopt(error.DispatchAddRef());
    return GetProperty(errorObject.get(), L"Description").ToText();
  }
  return {};
}

}  // namespace

// engine_ stays empty when the control cannot be created; the language is set only on a created
// one.
ScriptHost::ScriptHost() : comInitialised_(InitCom()) {
  engine_ = CreateAutomationObject(L"ScriptControl");
  if (engine_) PutProperty(engine_.get(), L"Language", Variant("JScript"));
}

ScriptHost::~ScriptHost() {
  engine_.Reset();
  if (comInitialised_) UninitCom();
}

// The copy leaves comInitialised_ false, so it never calls UninitCom.
ScriptHost::ScriptHost(const ScriptHost& other) : engine_(other.engine_) {}

ScriptHost& ScriptHost::operator=(const ScriptHost& other) {
  engine_ = other.engine_;
  return *this;
}

bool ScriptHost::ExecuteStatement(const Text& code) {
  return InvokeMember(engine_.get(), L"ExecuteStatement", DISPATCH_METHOD, {Variant(code)}, nullptr);
}

Text ScriptHost::Eval(const Text& expression) {
  return CallMethod(engine_.get(), L"Eval", {Variant(expression)}).ToText();
}

void ScriptHost::Reset() { CallMethod(engine_.get(), L"Reset"); }

Text ScriptHost::ErrorText() const { return LastAutomationError(); }

Text ScriptHost::Run(const Text& procedure, const std::vector<std::optional<Variant>>& arguments) {
  ComPtr<IScriptControl> control = engine_.As<IScriptControl>(kIidScriptControl);
  // Without the interface nothing runs, and the failure is recorded so ErrorText reports it.
  if (!control) {
    RecordAutomationOutcome(E_NOINTERFACE, "脚本控件不可用");
    return {};
  }
  std::size_t count = 0;
  while (count < arguments.size() && count < kMaxRunArguments && arguments[count]) ++count;

  SAFEARRAY* parameters = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
  if (!parameters) {
    RecordAutomationOutcome(E_OUTOFMEMORY);
    return {};
  }
  for (LONG i = 0; i < static_cast<LONG>(count); ++i) {
    // SafeArrayPutElement copies each VARIANT into the array, so destroying the array leaves the
    // caller's arguments untouched.
    SafeArrayPutElement(parameters, &i, const_cast<VARIANT*>(&arguments[i]->get()));
  }
  Variant result;
  const Bstr name(procedure);
  const HRESULT hr = control->Run(name.get(), &parameters, result.Put());
  // The description is read right after the failing call, before any other call can replace the
  // thread's error information.
  const Text description = FAILED(hr) ? FailureDescription(engine_.get()) : Text();
  SafeArrayDestroy(parameters);
  RecordAutomationOutcome(hr, description);
  return SUCCEEDED(hr) ? result.ToText() : Text();
}

Text ScriptHost::Language(int value) {
  // 0 selects JScript and 1 VBScript; any other value changes nothing and only reads the language
  // back.
  if (value == 0) PutProperty(engine_.get(), L"Language", Variant("JScript"));
  if (value == 1) PutProperty(engine_.get(), L"Language", Variant("vbs"));
  return GetProperty(engine_.get(), L"Language").ToText();
}

long ScriptHost::Timeout(std::optional<long> value) {
  // Without a value -1 is written, so every call sets the property before reading it back.
  PutProperty(engine_.get(), L"Timeout", Variant(static_cast<int>(value.value_or(-1))));
  return GetProperty(engine_.get(), L"Timeout").ToLong();
}

long ScriptHost::State(std::optional<long> value) {
  if (value) PutProperty(engine_.get(), L"State", Variant(static_cast<int>(*value)));
  return GetProperty(engine_.get(), L"State").ToLong();
}

bool ScriptHost::AllowUi(std::optional<bool> value) {
  if (value) PutProperty(engine_.get(), L"AllowUI", Variant(*value));
  return GetProperty(engine_.get(), L"AllowUI").ToBool();
}

HWND ScriptHost::SiteWindow(std::optional<HWND> value) {
  // The control keeps a window as a 32-bit number, which holds every window handle.
  if (value) PutProperty(engine_.get(), L"SitehWnd", Variant(static_cast<int>(HandleToLong(*value))));
  // LongToHandle widens the stored 32-bit number back into a handle.
  return static_cast<HWND>(LongToHandle(GetProperty(engine_.get(), L"SitehWnd").ToLong()));
}

bool ScriptHost::AddCode(const Text& code) {
  return InvokeMember(engine_.get(), L"AddCode", DISPATCH_METHOD, {Variant(code)}, nullptr);
}

}  // namespace tovik
