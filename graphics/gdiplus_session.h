// GDI+ start-up and the module-wide status of the last GDI+ call.
//
// Every window and control object may be the first to need GDI+, and global objects are built
// before anything else runs, so start-up is "once, on first need" (EnsureGdiplus) rather than a
// fixed place in main. The session it opens lives until static destruction, after every object
// that opened it. GdiplusSession is the scoped form for code that wants its own.
#pragma once

#include "graphics/gdiplus_api.h"

namespace tovik {

// Status of the last GDI+ call a canvas method or image routine made for its main effect.
// Only meaningful right after that call; UI thread only, like everything that writes it.
extern GpStatus lastGdiplusStatus;

class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool ok() const { return token_ != 0; }
  GpStatus status() const { return status_; }

 private:
  ULONG_PTR token_ = 0;
  GpStatus status_ = Gdiplus::GenericError;
};

// Starts GDI+ for the process the first time it is called; true when it is running.
bool EnsureGdiplus();

}  // namespace tovik
