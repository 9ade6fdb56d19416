// Holders that let the application's globals be released one by one, in the order the program
// chooses, instead of the reverse order in which C++ destroys members.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "services/array.h"
#include "services/bytes.h"
#include "services/fatal_error.h"

namespace tovik {

// One object, built with its holder and released by Release (after which it is gone).
template <typename T>
class OwnedGlobal {
 public:
  OwnedGlobal() { object_.emplace(); }
  OwnedGlobal(const OwnedGlobal&) = delete;
  OwnedGlobal& operator=(const OwnedGlobal&) = delete;

  T& operator*() { return Get(); }
  T* operator->() { return &Get(); }
  bool Alive() const { return object_.has_value(); }
  void Release() { object_.reset(); }

 private:
  T& Get() {
    if (!object_) FatalError("全局对象已释放");
    return *object_;
  }
  std::optional<T> object_;
};

// An array of `count` distinct elements, indexed from 1.
template <typename T>
Array<T> MakeGlobalArray(int count) {
  Array<T> array;
  for (int i = 1; i <= count; ++i) array.Append(T{});
  return array;
}

// `count` distinct objects that can be neither copied nor moved (a window bound to its
// object's address), indexed from 1 like Array.
template <typename T>
class OwnedGlobalArray {
 public:
  explicit OwnedGlobalArray(int count) {
    for (int i = 1; i <= count; ++i) items_.Append(std::make_unique<T>());
  }
  T& operator[](int index) { return *items_[index]; }
  int Count() const { return items_.Count(); }
  void Clear() { items_.Clear(); }

 private:
  Array<std::unique_ptr<T>> items_;
};

template <typename T>
void ReleaseGlobal(OwnedGlobalArray<T>& array) {
  array.Clear();
}

template <typename T>
void ReleaseGlobal(Array<T>& array) {
  array.Clear();
}
inline void ReleaseGlobal(Text& text) { Text().swap(text); }

}  // namespace tovik
