// One include for GDI+: the flat API under a short namespace and the types the graphics layer
// passes around. windows.h alone lacks IStream, which the GDI+ headers need first.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>

namespace tovik {

namespace gdip = Gdiplus::DllExports;

using Gdiplus::ARGB;
using Gdiplus::GpBitmap;
using Gdiplus::GpBrush;
using Gdiplus::GpCachedBitmap;
using Gdiplus::GpFont;
using Gdiplus::GpGraphics;
using Gdiplus::GpImage;
using Gdiplus::GpImageAttributes;
using Gdiplus::GpMatrix;
using Gdiplus::GpPath;
using Gdiplus::GpPen;
using Gdiplus::GpRegion;
using Gdiplus::GpSolidFill;
using Gdiplus::GpStatus;
using Gdiplus::GpStringFormat;
using Gdiplus::GpTexture;
using Gdiplus::Point;
using Gdiplus::PointF;
using Gdiplus::Rect;
using Gdiplus::RectF;
using Gdiplus::REAL;
using Gdiplus::SizeF;

}  // namespace tovik
