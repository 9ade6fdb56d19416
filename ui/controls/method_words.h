// The word form of control operations whose arguments or results are more than plain words.
//
// A method stub hands an operation plain words (32-bit values; pointer-sized in the 64-bit
// build). The rules, the same in both builds so that a slot takes the same number of words:
// - a plain value (integer, enumeration, handle, routine address, flag) is one word;
// - an optional parameter is two words, (value, given flag): with a flag of 0 the value is left
//   out, so one slot both reads and writes;
// - a float is one word holding its bit pattern; a double is two words, its low and high
//   halves;
// - a text argument is the address of a zero-terminated GBK string (0: empty), copied before
//   the operation runs, so the caller may free it as soon as the call returns; a UTF-16 text
//   argument is the address of a zero-terminated UTF-16 string;
// - a byte buffer, argument or result, is counted: the address of its first byte, with its
//   length as a 32-bit value in the four bytes before that address (and two zero bytes after
//   its end, so a text result also reads as a zero-terminated string);
// - a text or byte result is an address the control owns, valid until the same operation's
//   next result on the same control or the control's teardown; nothing piles up per call;
// - a floating-point result leaves the stub where the platform returns one: ST0 in the 32-bit
//   build (the stub and its epilogue leave the FPU stack alone after the call), XMM0 in the
//   64-bit build (the dispatcher touches no vector register after the call);
// - a record argument is its address; a record that the operation makes new for the caller
//   (a rectangle copy) comes back as a block of the process heap, which the caller frees with
//   HeapFree(GetProcessHeap(), 0, address).
// CallWordEntry<&Class::Operation>() makes the trampoline from the operation's signature;
// operations taking other records are written out by hand with the helpers below.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "services/bytes.h"
#include "ui/controls/control_base.h"

namespace tovik {
namespace method_words {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
constexpr std::size_t WordsOf() {
  using P = std::remove_cvref_t<T>;
  if constexpr (IsOptional<P>::value) {
    return WordsOf<typename P::value_type>() + 1;
  } else if constexpr (std::is_same_v<P, double>) {
    return 2;
  } else {
    return 1;
  }
}

inline float FloatFromWord(INT_PTR word) {
  const auto bits = static_cast<std::uint32_t>(word);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline INT_PTR FloatWord(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return static_cast<INT_PTR>(bits);
}

inline double DoubleFromWords(INT_PTR low, INT_PTR high) {
  const std::uint64_t bits = static_cast<std::uint32_t>(low) |
                             (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A zero-terminated GBK string at the address; empty for 0.
Text TextAt(INT_PTR address);
// A zero-terminated UTF-16 string at the address; empty for 0.
std::wstring WideTextAt(INT_PTR address);
// A counted buffer at the address; empty for 0.
Bytes CountedBytesAt(INT_PTR address);
// The counted form of bytes: the 32-bit length, the bytes, two zero bytes.
Bytes CountedForm(const std::uint8_t* data, std::size_t size);

inline ControlBase& ControlOf(void** handle) {
  return *static_cast<ControlBase*>(static_cast<UiElement*>(*handle));
}

// Keeps a text or byte result on the control for `operation` and returns the address of its
// first byte (counted form).
INT_PTR KeepBytes(void** handle, const void* operation, const std::uint8_t* data,
                  std::size_t size);
inline INT_PTR KeepText(void** handle, const void* operation, const Text& text) {
  return KeepBytes(handle, operation, reinterpret_cast<const std::uint8_t*>(text.data()),
                   text.size());
}

// A copy of the record in a new block of the process heap, which the caller frees; 0 when
// there is no memory.
INT_PTR NewHeapRecord(const void* record, std::size_t size);
template <typename Record>
INT_PTR NewRecord(const Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>);
  return NewHeapRecord(&record, sizeof record);
}

// Stores a value through an out-address that may be 0 (not wanted).
template <typename T, typename V>
void Put(INT_PTR address, V value) {
  if (address != 0) *reinterpret_cast<T*>(address) = static_cast<T>(value);
}

template <typename T>
std::remove_cvref_t<T> Decode(const INT_PTR*& at) {
  using P = std::remove_cvref_t<T>;
  if constexpr (IsOptional<P>::value) {
    auto value = Decode<typename P::value_type>(at);
    const INT_PTR given = *at++;
    return given != 0 ? P(std::move(value)) : P();
  } else if constexpr (std::is_same_v<P, double>) {
    const INT_PTR low = *at++;
    const INT_PTR high = *at++;
    return DoubleFromWords(low, high);
  } else if constexpr (std::is_same_v<P, float>) {
    return FloatFromWord(*at++);
  } else if constexpr (std::is_same_v<P, Text>) {
    return TextAt(*at++);
  } else if constexpr (std::is_same_v<P, std::wstring>) {
    return WideTextAt(*at++);
  } else if constexpr (std::is_same_v<P, Bytes>) {
    return CountedBytesAt(*at++);
  } else if constexpr (std::is_same_v<P, bool>) {
    return *at++ != 0;
  } else if constexpr (std::is_pointer_v<P>) {
    return reinterpret_cast<P>(*at++);
  } else {
    static_assert(std::is_integral_v<P> || std::is_enum_v<P>,
                  "a record parameter needs a trampoline written out");
    return static_cast<P>(*at++);
  }
}

// Floating-point results stay floating point; everything else is one word.
template <typename R>
using ResultType = std::conditional_t<std::is_floating_point_v<R>, R, INT_PTR>;

template <typename R>
ResultType<R> ResultWord(void** handle, const void* operation, const R& value) {
  if constexpr (std::is_floating_point_v<R>) {
    return value;
  } else if constexpr (std::is_same_v<R, Text>) {
    return KeepText(handle, operation, value);
  } else if constexpr (std::is_same_v<R, Bytes>) {
    return KeepBytes(handle, operation, value.data(), value.size());
  } else if constexpr (std::is_pointer_v<R>) {
    return reinterpret_cast<INT_PTR>(value);
  } else if constexpr (std::is_integral_v<R> || std::is_enum_v<R>) {
    return static_cast<INT_PTR>(value);
  } else {
    return NewRecord(value);
  }
}

template <typename Class>
struct Self {
  static Class* Of(void** handle) { return static_cast<Class*>(static_cast<UiElement*>(*handle)); }
};

template <typename T>
using Word = INT_PTR;

template <auto Operation, typename Target, typename Seq, typename R, typename... A>
struct Trampoline;

template <auto Operation, typename Target, std::size_t... I, typename R, typename... A>
struct Trampoline<Operation, Target, std::index_sequence<I...>, R, A...> {
  static inline const char key = 0;  // names this operation's kept results

  static ResultType<R> Call(void** handle, Word<std::integral_constant<std::size_t, I>>... words) {
    const INT_PTR all[] = {words..., 0};
    [[maybe_unused]] const INT_PTR* at = all;
    // A braced list decodes left to right.
    std::tuple<std::remove_cvref_t<A>...> args{Decode<A>(at)...};
    auto call = [&](auto&... a) -> R {
      if constexpr (std::is_member_function_pointer_v<decltype(Operation)>) {
        return (Target::Of(handle)->*Operation)(a...);
      } else {
        return Operation(a...);
      }
    };
    if constexpr (std::is_member_function_pointer_v<decltype(Operation)>) {
      if (!Target::Of(handle)) return ResultType<R>{};
    }
    if constexpr (std::is_void_v<R>) {
      std::apply(call, args);
      return 0;
    } else {
      return ResultWord<R>(handle, &key, std::apply(call, args));
    }
  }
};

template <auto Operation, typename Target, typename Signature>
struct Bind;

template <auto Operation, typename Target, typename C, typename R, typename... A>
struct Bind<Operation, Target, R (C::*)(A...)> {
  using Object = std::conditional_t<std::is_void_v<Target>, Self<C>, Target>;
  using Type = Trampoline<Operation, Object,
                          std::make_index_sequence<(WordsOf<A>() + ... + 0)>, R, A...>;
};
template <auto Operation, typename Target, typename C, typename R, typename... A>
struct Bind<Operation, Target, R (C::*)(A...) const>
    : Bind<Operation, Target, R (C::*)(A...)> {};
template <auto Operation, typename Target, typename R, typename... A>
struct Bind<Operation, Target, R (*)(A...)> {
  using Type = Trampoline<Operation, void,
                          std::make_index_sequence<(WordsOf<A>() + ... + 0)>, R, A...>;
};

}  // namespace method_words

// The table entry of an operation in the word form above. Target, when given, finds the
// object another way than the handle (Target::Of(handle), 0 when there is none: the result is
// then 0).
template <auto Operation, typename Target = void>
std::uintptr_t CallWordEntry() {
  using T = typename method_words::Bind<Operation, Target, decltype(Operation)>::Type;
  return reinterpret_cast<std::uintptr_t>(&T::Call);
}

// A hand-written trampoline's table entry.
template <typename R, typename... A>
std::uintptr_t WordsEntry(R (*entry)(void**, A...)) {
  return reinterpret_cast<std::uintptr_t>(entry);
}

}  // namespace tovik
