// A growable array with 1-based indexes, as every caller of the library counts.
//
// An index outside 1..Count() is a programming error the program cannot recover from, so it is
// the fatal run-time error rather than undefined behaviour.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "services/fatal_error.h"

namespace tovik {

template <typename T>
class Array {
 public:
  Array() = default;
  Array(std::initializer_list<T> items) : items_(items) {}

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  T& operator[](int index) { return items_[Checked(index)]; }
  const T& operator[](int index) const { return items_[Checked(index)]; }

  void Append(T value) { items_.push_back(std::move(value)); }
  // Inserts so the new item gets `index`; Count()+1 appends.
  void Insert(int index, T value) {
    if (index == Count() + 1) return Append(std::move(value));
    items_.insert(items_.begin() + Checked(index), std::move(value));
  }
  void Remove(int index) { items_.erase(items_.begin() + Checked(index)); }
  void Resize(int count) { items_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }
  void Clear() { items_.clear(); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::size_t Checked(int index) const {
    if (index < 1 || index > Count()) {
      FatalError("数组成员访问越界: 下标 " + std::to_string(index) + ", 成员数 " +
                 std::to_string(Count()));
    }
    return static_cast<std::size_t>(index - 1);
  }

  std::vector<T> items_;
};

}  // namespace tovik
