// Owning holders for the GDI, COM and global-memory objects the graphics layer makes.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <utility>

namespace tovik {

// A DC taken from a window with GetDC or GetWindowDC; released to that window.
class WindowDc {
 public:
  WindowDc() = default;
  WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
  ~WindowDc() { Release(); }
  WindowDc(WindowDc&& o) noexcept
      : window_(std::exchange(o.window_, nullptr)), dc_(std::exchange(o.dc_, nullptr)) {}
  WindowDc& operator=(WindowDc&& o) noexcept {
    if (this != &o) {
      Release();
      window_ = std::exchange(o.window_, nullptr);
      dc_ = std::exchange(o.dc_, nullptr);
    }
    return *this;
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }
  // True when there was a DC and ReleaseDC accepted it.
  bool Release() {
    if (!dc_) return false;
    const bool released = ReleaseDC(window_, dc_) != 0;
    dc_ = nullptr;
    window_ = nullptr;
    return released;
  }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

// A DC from CreateCompatibleDC, deleted with the holder; whatever the caller selected into it
// is the caller's (MemoryDc in gdi_helpers.h owns its DIB as well).
class CompatibleDc {
 public:
  explicit CompatibleDc(HDC dc = nullptr) : dc_(dc) {}
  ~CompatibleDc() {
    if (dc_) DeleteDC(dc_);
  }
  CompatibleDc(const CompatibleDc&) = delete;
  CompatibleDc& operator=(const CompatibleDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// Any GDI object freed by DeleteObject (bitmaps, brushes, pens, fonts, regions).
template <typename H>
class GdiObject {
 public:
  explicit GdiObject(H handle = nullptr) : handle_(handle) {}
  ~GdiObject() {
    if (handle_) DeleteObject(handle_);
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  H get() const { return handle_; }

 private:
  H handle_;
};

// Puts an object into a DC and the previous one back when it goes.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_) SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// One counted reference to a COM interface.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  // Adopts a reference the caller already owns.
  explicit ComRef(T* p) : p_(p) {}
  ~ComRef() { reset(); }
  ComRef(ComRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComRef& operator=(ComRef&& o) noexcept {
    if (this != &o) reset(std::exchange(o.p_, nullptr));
    return *this;
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset(T* p = nullptr) {
    if (T* old = std::exchange(p_, p)) old->Release();
  }
  T** Receive() {
    reset();
    return &p_;
  }

 private:
  T* p_ = nullptr;
};

// An image LoadImage made without LR_SHARED (an icon, a cursor or a bitmap), freed by its type.
class LoadedImage {
 public:
  LoadedImage() = default;
  LoadedImage(HANDLE image, UINT type) : image_(image), type_(type) {}
  ~LoadedImage() { reset(); }
  LoadedImage(LoadedImage&& o) noexcept
      : image_(std::exchange(o.image_, nullptr)), type_(o.type_) {}
  LoadedImage& operator=(LoadedImage&& o) noexcept {
    if (this != &o) {
      reset();
      image_ = std::exchange(o.image_, nullptr);
      type_ = o.type_;
    }
    return *this;
  }
  LoadedImage(const LoadedImage&) = delete;
  LoadedImage& operator=(const LoadedImage&) = delete;
  HANDLE get() const { return image_; }
  void reset() {
    HANDLE old = std::exchange(image_, nullptr);
    if (!old) return;
    if (type_ == IMAGE_BITMAP) {
      DeleteObject(old);
    } else if (type_ == IMAGE_CURSOR) {
      DestroyCursor(static_cast<HCURSOR>(old));
    } else {
      DestroyIcon(static_cast<HICON>(old));
    }
  }

 private:
  HANDLE image_ = nullptr;
  UINT type_ = IMAGE_ICON;
};

// A block of global memory freed with GlobalFree.
class GlobalBlock {
 public:
  explicit GlobalBlock(HGLOBAL block = nullptr) : block_(block) {}
  ~GlobalBlock() { reset(); }
  GlobalBlock(GlobalBlock&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
  GlobalBlock& operator=(GlobalBlock&& o) noexcept {
    if (this != &o) reset(std::exchange(o.block_, nullptr));
    return *this;
  }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  HGLOBAL get() const { return block_; }
  HGLOBAL release() { return std::exchange(block_, nullptr); }
  void reset(HGLOBAL block = nullptr) {
    if (HGLOBAL old = std::exchange(block_, block)) GlobalFree(old);
  }

 private:
  HGLOBAL block_ = nullptr;
};

// GlobalLock for one scope; data() is null when the lock failed.
class GlobalLockScope {
 public:
  explicit GlobalLockScope(HGLOBAL block)
      : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
  ~GlobalLockScope() {
    if (data_) GlobalUnlock(block_);
  }
  GlobalLockScope(const GlobalLockScope&) = delete;
  GlobalLockScope& operator=(const GlobalLockScope&) = delete;
  void* data() const { return data_; }

 private:
  HGLOBAL block_;
  void* data_;
};

}  // namespace tovik
