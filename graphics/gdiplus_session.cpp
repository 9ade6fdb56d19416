/*
 * Starts GDI+ per session object and keeps one process-wide session.
 */
#include "graphics/gdiplus_session.h"

namespace tovik {

GpStatus lastGdiplusStatus = Gdiplus::Ok;

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  status_ = Gdiplus::GdiplusStartup(&token, &input, nullptr);
  // token_ stays 0 on failure, so ok() is false and the destructor skips shutdown.
  if (status_ == Gdiplus::Ok) token_ = token;
}

GdiplusSession::~GdiplusSession() {
  if (token_) Gdiplus::GdiplusShutdown(token_);
}

bool EnsureGdiplus() {
  static GdiplusSession session;
  return session.ok();
}

}  // namespace tovik
