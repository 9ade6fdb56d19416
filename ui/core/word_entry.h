// Method-table trampolines made from an operation's own signature.
//
// A stub calls a trampoline with the handle cell (the address of a cell holding the object's
// address) and then plain words. WordEntry<&Class::Operation>() gives that trampoline for an
// operation whose parameters are all plain values: integers, enumerations, handles, routine
// addresses, or optional integers (a word always counts as given). Its result travels back as
// one word, 0 for an operation without one. Operations taking texts, byte buffers, records or
// option structs have no word form and are not bound.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <type_traits>

#include "ui/core/ui_element.h"

namespace tovik {
namespace word_entry_detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
T FromWord(INT_PTR word) {
  using Plain = std::remove_cvref_t<T>;
  if constexpr (IsOptional<Plain>::value) {
    return Plain(FromWord<typename Plain::value_type>(word));
  } else if constexpr (std::is_pointer_v<Plain>) {
    return reinterpret_cast<Plain>(word);
  } else {
    return static_cast<Plain>(word);
  }
}

template <typename R>
INT_PTR ToWord(R value) {
  if constexpr (std::is_pointer_v<R>) {
    return reinterpret_cast<INT_PTR>(value);
  } else {
    return static_cast<INT_PTR>(value);
  }
}

template <typename T>
using Word = INT_PTR;

template <auto Operation, typename Signature>
struct Trampoline;

template <auto Operation, typename Class, typename R, typename... A>
struct Trampoline<Operation, R (Class::*)(A...)> {
  static INT_PTR Call(void** handle, Word<A>... words) {
    Class& self = *static_cast<Class*>(static_cast<UiElement*>(*handle));
    if constexpr (std::is_void_v<R>) {
      (self.*Operation)(FromWord<A>(words)...);
      return 0;
    } else {
      return ToWord((self.*Operation)(FromWord<A>(words)...));
    }
  }
};

template <auto Operation, typename Class, typename R, typename... A>
struct Trampoline<Operation, R (Class::*)(A...) const>
    : Trampoline<Operation, R (Class::*)(A...)> {};

// Static operations ignore the handle.
template <auto Operation, typename R, typename... A>
struct Trampoline<Operation, R (*)(A...)> {
  static INT_PTR Call(void**, Word<A>... words) {
    if constexpr (std::is_void_v<R>) {
      Operation(FromWord<A>(words)...);
      return 0;
    } else {
      return ToWord(Operation(FromWord<A>(words)...));
    }
  }
};

}  // namespace word_entry_detail

template <auto Operation>
std::uintptr_t WordEntry() {
  using Signature = decltype(Operation);
  return reinterpret_cast<std::uintptr_t>(
      &word_entry_detail::Trampoline<Operation, Signature>::Call);
}

// A hand-written trampoline's table entry, for an operation whose word form differs from its
// signature (a getter of an optional value, skipped words, a record built from words).
template <typename R, typename... A>
std::uintptr_t EntryAddress(R (*entry)(void**, A...)) {
  return reinterpret_cast<std::uintptr_t>(entry);
}

}  // namespace tovik
