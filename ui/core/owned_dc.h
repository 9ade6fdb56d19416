// Memory DCs that own the DIB selected into them, for DCs that travel as plain handles (a
// control's drawing buffer lives in its record as an HDC). Deleting such a DC with
// DeleteOwnedDc frees the DIB as well; DeleteDC alone would leave the DIB behind.
#pragma once

#include <windows.h>

namespace tovik {

// A screen-compatible memory DC with a new 32-bit DIB of the rectangle's size, all pixels 0.
HDC CreateOwnedDc(const RECT& rect);
// Deletes the DC and the bitmap selected into it. 0 for no DC, else 1 when DeleteDC succeeded.
int DeleteOwnedDc(HDC dc);

// Holds a DC that CreateOwnedDc made (or one handed over as such) and deletes it with its
// bitmap when it goes.
class OwnedDcHolder {
 public:
  explicit OwnedDcHolder(HDC dc = nullptr) : dc_(dc) {}
  ~OwnedDcHolder() { Reset(); }
  OwnedDcHolder(OwnedDcHolder&& other) noexcept : dc_(other.dc_) { other.dc_ = nullptr; }
  OwnedDcHolder& operator=(OwnedDcHolder&& other) noexcept {
    if (this != &other) {
      Reset();
      dc_ = other.dc_;
      other.dc_ = nullptr;
    }
    return *this;
  }
  OwnedDcHolder(const OwnedDcHolder&) = delete;
  OwnedDcHolder& operator=(const OwnedDcHolder&) = delete;
  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  void Reset() {
    if (dc_) DeleteOwnedDc(dc_);
    dc_ = nullptr;
  }

 private:
  HDC dc_ = nullptr;
};

}  // namespace tovik
