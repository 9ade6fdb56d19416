/*
 * Keeps a mutex-guarded map from window handle to a positive registry index, so lookups can skip
 * reading the window property. Entries are dropped by window, by index or all at once.
 */
#include "ui/core/window_index_map.h"

#include <iterator>

namespace tovik {

void WindowIndexMap::Set(HWND window, int index) {
  if (!window) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // A non-positive index is never stored, so Find only ever hands back positive indices.
  if (index <= 0) {
    indices_.erase(window);
  } else {
    indices_[window] = index;
  }
}

bool WindowIndexMap::Find(HWND window, int* index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = indices_.find(window);
  if (found == indices_.end()) return false;
  *index = found->second;
  return true;
}

void WindowIndexMap::Forget(HWND window) {
  std::lock_guard<std::mutex> lock(mutex_);
  indices_.erase(window);
}

void WindowIndexMap::ForgetIndex(int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto entry = indices_.begin(); entry != indices_.end();) {
    // erase returns the next entry, so the loop moves on without using an invalidated iterator.
    entry = entry->second == index ? indices_.erase(entry) : std::next(entry);
  }
}

void WindowIndexMap::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  indices_.clear();
}

int WindowIndexMap::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(indices_.size());
}

}  // namespace tovik
