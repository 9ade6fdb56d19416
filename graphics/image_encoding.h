// Encoding GDI+ images into bytes, the encoder list, and GUIDs as text.
//
// Images travel through the library as encoded bytes, PNG unless a caller says otherwise; the
// format is named by its GUID in registry text form, "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}".
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/gdiplus_api.h"
#include "services/bytes.h"

namespace tovik {

inline constexpr char kPngFormat[] = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr char kBmpFormat[] = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";

struct ImageEncoderInfo {
  Text clsid;
  Text formatId;
  Text codecName;
  Text dllName;
  Text formatDescription;
  Text filenameExtension;
  Text mimeType;
  std::int32_t flags = 0;
  std::int32_t version = 0;
  std::int32_t sigCount = 0;
  std::int32_t sigSize = 0;
  Bytes sigPattern;
  Bytes sigMask;
};

struct EncoderParameterItem {
  Text guid;
  std::int32_t numberOfValues = 0;
  std::int32_t valueType = 0;  // a GDI+ EncoderParameterValueType
  Bytes value;
};

struct EncoderParameterList {
  std::vector<EncoderParameterItem> items;
};

// The image encoded in the format (empty: PNG); empty bytes when nothing was written. The
// status of the save is left in lastGdiplusStatus.
Bytes SaveImageToBytes(GpImage* image, const Text& format = "",
                       const EncoderParameterList* parameters = nullptr);
// The class id text of the first encoder whose format id text equals `format` exactly.
Text FindEncoderClsid(const Text& format);
// Replaces `encoders` by GDI+'s list; returns the count (0 when GDI+ cannot report it, and then
// `encoders` is left as it was).
int ListImageEncoders(std::vector<ImageEncoderInfo>& encoders);

// Registry text of 16 GUID bytes; empty for a shorter buffer.
Text GuidToText(const Bytes& guid);
// The 16 bytes of a GUID text; all zero when the text is not a GUID.
Bytes TextToGuid(const Text& text);
// OEM code page text of a zero-terminated UTF-16 text (null gives "").
Text WideToOemText(const wchar_t* text);
Text ConvertWideToOem(const wchar_t* text);
// UTF-16 of the text in the ANSI code page, followed by one zero unit.
Bytes AnsiToUtf16Bytes(const Text& text);

}  // namespace tovik
