// An owning reference to a COM interface: one Release for every reference it holds.
//
// Copying takes a new reference (AddRef), which is how the service objects share one engine
// between copies; moving hands the reference over.
#pragma once

#include <objbase.h>

#include <utility>

namespace tovik {

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller already owns.
  static ComPtr Adopt(T* pointer) {
    ComPtr out;
    out.pointer_ = pointer;
    return out;
  }
  ComPtr(const ComPtr& other) : pointer_(other.pointer_) {
    if (pointer_) pointer_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() {
    if (pointer_) std::exchange(pointer_, nullptr)->Release();
  }
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // For out parameters: drops the current reference first.
  T** Put() {
    Reset();
    return &pointer_;
  }

  template <typename U>
  ComPtr<U> As(const IID& iid) const {
    ComPtr<U> out;
    if (pointer_) pointer_->QueryInterface(iid, reinterpret_cast<void**>(out.Put()));
    return out;
  }

 private:
  T* pointer_ = nullptr;
};

}  // namespace tovik
