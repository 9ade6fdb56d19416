// Owning holders for the two automation value types: VARIANT and BSTR.
//
// Texts cross the automation boundary as UTF-16 and come back as GBK. A conversion that the
// value has no form for gives the empty text, false or 0, which is how every service reports a
// value it cannot use.
#pragma once

#include <oaidl.h>
#include <oleauto.h>

#include <string>

#include "services/bytes.h"

namespace tovik {

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const Text& gbk);
  explicit Bstr(const std::wstring& wide);
  Bstr(const Bstr& other);
  Bstr& operator=(Bstr other) noexcept;
  ~Bstr();

  BSTR get() const { return value_; }
  // For out parameters: frees the current string first.
  BSTR* Put();
  Text ToText() const;

 private:
  BSTR value_ = nullptr;
};

class Variant {
 public:
  Variant() { VariantInit(&value_); }
  Variant(const Text& gbk);  // NOLINT: texts are the common argument
  Variant(const char* gbk) : Variant(Text(gbk)) {}
  Variant(double number);
  Variant(int number);
  Variant(bool flag);
  // Takes a new reference to the object.
  static Variant FromDispatch(IDispatch* object);
  // The "argument not given" marker of optional automation parameters.
  static Variant Missing();
  // A byte array (VT_ARRAY | VT_UI1), the form binary bodies travel in.
  static Variant FromBytes(const Bytes& bytes);

  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(Variant other) noexcept;
  ~Variant() { VariantClear(&value_); }

  const VARIANT& get() const { return value_; }
  VARIANT* Pointer() { return &value_; }
  // For out parameters: clears the current value first.
  VARIANT* Put();

  VARTYPE Type() const { return value_.vt; }
  bool IsObject() const { return value_.vt == VT_DISPATCH && value_.pdispVal != nullptr; }
  // A new reference to the object held, or null.
  IDispatch* DispatchAddRef() const;

  Text ToText() const;
  bool ToBool() const;
  double ToDouble() const;
  long ToLong() const;
  // The bytes of a byte array; empty for any other value.
  Bytes ToBytes() const;
  // Whether the value has a boolean form at all (a text that is no number or boolean has none).
  bool TryToBool(bool* out) const;

 private:
  VARIANT value_;
};

}  // namespace tovik
