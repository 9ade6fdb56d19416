/*
 * Bstr and Variant own their automation values: each constructor allocates a fresh BSTR or
 * SAFEARRAY, copies duplicate it, and the destructor frees it. Assignment takes its argument by
 * value and swaps, so the old value is released when the parameter is destroyed. Conversions go
 * through VariantChangeType into a temporary Variant, which clears the converted value on return;
 * a failed conversion falls back to empty, false or 0.
 */
#include "services/variant.h"

#include <cstring>
#include <utility>

#include "services/encoding.h"

namespace tovik {
namespace {

Text FromBstr(BSTR value) {
  if (!value) return {};
  // The length comes from SysStringLen, so embedded null characters survive into the GBK text.
  return FromWide(std::wstring(value, SysStringLen(value)), kCodePageGbk);
}

BSTR ToBstr(const std::wstring& wide) {
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

}  // namespace

Bstr::Bstr(const Text& gbk) : value_(ToBstr(ToWide(gbk, kCodePageGbk))) {}
Bstr::Bstr(const std::wstring& wide) : value_(ToBstr(wide)) {}
Bstr::Bstr(const Bstr& other)
    : value_(other.value_ ? SysAllocStringLen(other.value_, SysStringLen(other.value_)) : nullptr) {}
Bstr& Bstr::operator=(Bstr other) noexcept {
  std::swap(value_, other.value_);
  return *this;
}
Bstr::~Bstr() { SysFreeString(value_); }

// Freeing before handing out the address keeps a callee that writes a new string from leaking the
// old one.
BSTR* Bstr::Put() {
  SysFreeString(value_);
  value_ = nullptr;
  return &value_;
}

Text Bstr::ToText() const { return FromBstr(value_); }

// Delegating to the default constructor runs VariantInit before vt is set.
Variant::Variant(const Text& gbk) : Variant() {
  value_.vt = VT_BSTR;
  value_.bstrVal = ToBstr(ToWide(gbk, kCodePageGbk));
}

Variant::Variant(double number) : Variant() {
  value_.vt = VT_R8;
  value_.dblVal = number;
}

Variant::Variant(int number) : Variant() {
  value_.vt = VT_I4;
  value_.lVal = number;
}

Variant::Variant(bool flag) : Variant() {
  value_.vt = VT_BOOL;
  value_.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant Variant::FromDispatch(IDispatch* object) {
  Variant out;
  out.value_.vt = VT_DISPATCH;
  out.value_.pdispVal = object;
  // The destructor's VariantClear releases this reference, balancing the AddRef.
  if (object) object->AddRef();
  return out;
}

Variant Variant::Missing() {
  Variant out;
  out.value_.vt = VT_ERROR;
  out.value_.scode = DISP_E_PARAMNOTFOUND;
  return out;
}

Variant Variant::FromBytes(const Bytes& bytes) {
  Variant out;
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  // If the array cannot be created, the result stays VT_EMPTY.
  if (!array) return out;
  void* data = nullptr;
  if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
  }
  out.value_.vt = VT_ARRAY | VT_UI1;
  out.value_.parray = array;
  return out;
}

// VariantCopy duplicates strings and arrays and adds a reference to objects; the const_cast is
// needed because it takes a non-const source.
Variant::Variant(const Variant& other) : Variant() { VariantCopy(&value_, const_cast<VARIANT*>(&other.value_)); }

// The source is reset to VT_EMPTY, so its destructor frees nothing this object now owns.
Variant::Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }

Variant& Variant::operator=(Variant other) noexcept {
  std::swap(value_, other.value_);
  return *this;
}

VARIANT* Variant::Put() {
  VariantClear(&value_);
  return &value_;
}

// The caller owns the returned reference and must release it.
IDispatch* Variant::DispatchAddRef() const {
  if (!IsObject()) return nullptr;
  value_.pdispVal->AddRef();
  return value_.pdispVal;
}

Text Variant::ToText() const {
  if (value_.vt == VT_BSTR) return FromBstr(value_.bstrVal);
  Variant converted;
  if (FAILED(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value_), 0, VT_BSTR))) return {};
  return FromBstr(converted.value_.bstrVal);
}

// *out is left untouched when the value has no boolean form.
bool Variant::TryToBool(bool* out) const {
  Variant converted;
  if (FAILED(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value_), 0, VT_BOOL))) return false;
  *out = converted.value_.boolVal != VARIANT_FALSE;
  return true;
}

bool Variant::ToBool() const {
  bool flag = false;
  return TryToBool(&flag) && flag;
}

double Variant::ToDouble() const {
  Variant converted;
  if (FAILED(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value_), 0, VT_R8))) return 0;
  return converted.value_.dblVal;
}

long Variant::ToLong() const {
  Variant converted;
  if (FAILED(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value_), 0, VT_I4))) return 0;
  return converted.value_.lVal;
}

Bytes Variant::ToBytes() const {
  if (value_.vt != (VT_ARRAY | VT_UI1) || !value_.parray) return {};
  SAFEARRAY* array = value_.parray;
  LONG lower = 0;
  // If the bound queries fail, these starting values give upper below lower and an empty result;
  // bounds 0 and 4 give 5 bytes.
  LONG upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  if (upper < lower) return {};
  Bytes out(static_cast<std::size_t>(upper - lower + 1));
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) return {};
  std::memcpy(out.data(), data, out.size());
  SafeArrayUnaccessData(array);
  return out;
}

}  // namespace tovik
