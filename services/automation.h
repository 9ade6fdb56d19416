// Late-bound calls on automation objects by member name.
//
// Every call records its outcome for the calling thread: the description of the failure, or
// nothing after a success. The script host shows it as its error text.
#pragma once

#include <oaidl.h>

#include <vector>

#include "services/com_ptr.h"
#include "services/variant.h"

namespace tovik {

// The object registered under the name, or null when it cannot be created.
ComPtr<IDispatch> CreateAutomationObject(const wchar_t* progId);

// Invokes a member with the arguments in their natural order. False when the object or the
// name is missing or the call fails; *result then holds nothing.
bool InvokeMember(IDispatch* object, const wchar_t* name, WORD flags,
                  const std::vector<Variant>& arguments, Variant* result);

Variant CallMethod(IDispatch* object, const wchar_t* name,
                   const std::vector<Variant>& arguments = {}, bool* succeeded = nullptr);
Variant GetProperty(IDispatch* object, const wchar_t* name,
                    const std::vector<Variant>& arguments = {});
bool PutProperty(IDispatch* object, const wchar_t* name, const Variant& value);

// Description of the last failed automation call on this thread (at most 512 bytes, whole
// characters); empty after a success.
Text LastAutomationError();
// Records the outcome of a call made without these helpers (S_OK clears it).
void RecordAutomationOutcome(HRESULT result, const Text& description = {});

}  // namespace tovik
