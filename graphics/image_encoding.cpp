/*
 * Converts GUIDs to and from OEM-code-page text, lists the GDI+ image encoders as ImageEncoderInfo
 * records and saves an image to bytes. SaveImageToBytes finds its encoder through
 * FindEncoderClsid, which lists every encoder on each call and matches format IDs as text. It
 * packs the optional parameters into one EncoderParameters block and writes through a
 * MemoryStream. The encoder and save calls leave their status in lastGdiplusStatus.
 */
#include "graphics/image_encoding.h"

#include <cstring>

#include "graphics/gdiplus_session.h"
#include "graphics/memory_stream.h"
#include "services/encoding.h"

namespace tovik {

namespace {

GUID GuidOf(const Text& text) {
  GUID guid = {};
  const Bytes bytes = TextToGuid(text);
  // TextToGuid always returns sizeof(GUID) bytes, so this copy stays in bounds.
  std::memcpy(&guid, bytes.data(), sizeof guid);
  return guid;
}

Text GuidText(const GUID& guid) {
  Bytes bytes(sizeof guid);
  std::memcpy(bytes.data(), &guid, sizeof guid);
  return GuidToText(bytes);
}

Bytes CopyOf(const BYTE* data, std::size_t size) {
  return data && size ? Bytes(data, data + size) : Bytes();
}

}  // namespace

Text WideToOemText(const wchar_t* text) {
  if (!text) return {};
  // With a length of -1 the count includes the terminating zero, so a size of 1 or less means
  // there is no text.
  const int size = WideCharToMultiByte(CP_OEMCP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  Text result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_OEMCP, 0, text, -1, result.data(), size, nullptr, nullptr);
  // Drops the terminator that WideCharToMultiByte wrote.
  result.resize(static_cast<std::size_t>(size - 1));
  return result;
}

Text ConvertWideToOem(const wchar_t* text) { return WideToOemText(text); }

Bytes AnsiToUtf16Bytes(const Text& text) { return ToUtf16Bytes(text); }

Text GuidToText(const Bytes& guid) {
  // Shorter input cannot hold a GUID, so the result is empty.
  if (guid.size() < sizeof(GUID)) return {};
  GUID value;
  std::memcpy(&value, guid.data(), sizeof value);
  // 39 wide characters hold the 38-character braced form plus its terminator.
  wchar_t buffer[39] = {};
  if (StringFromGUID2(value, buffer, 39) == 0) return {};
  return WideToOemText(buffer);
}

Bytes TextToGuid(const Text& text) {
  GUID guid = {};
  Bytes wide = AnsiToUtf16Bytes(text);
  // On a parse failure guid is reset, so nothing CLSIDFromString may have written reaches the
  // result.
  if (FAILED(CLSIDFromString(reinterpret_cast<LPCOLESTR>(wide.data()), &guid))) guid = GUID{};
  Bytes result(sizeof guid);
  std::memcpy(result.data(), &guid, sizeof guid);
  return result;
}

int ListImageEncoders(std::vector<ImageEncoderInfo>& encoders) {
  UINT count = 0;
  UINT size = 0;
  lastGdiplusStatus = gdip::GdipGetImageEncodersSize(&count, &size);
  // On failure this returns 0 and leaves `encoders` untouched.
  if (lastGdiplusStatus != Gdiplus::Ok) return 0;
  std::vector<ImageEncoderInfo> list(count);
  // The records point into the rest of the same buffer, so it is sized in bytes, aligned for
  // the records.
  std::vector<Gdiplus::ImageCodecInfo> buffer(
      (size + sizeof(Gdiplus::ImageCodecInfo) - 1) / sizeof(Gdiplus::ImageCodecInfo) + 1);
  // If this call fails, `encoders` still receives `count` default records and `count` is returned.
  lastGdiplusStatus = gdip::GdipGetImageEncoders(count, size, buffer.data());
  if (lastGdiplusStatus == Gdiplus::Ok) {
    for (UINT i = 0; i < count; ++i) {
      const Gdiplus::ImageCodecInfo& codec = buffer[i];
      ImageEncoderInfo& info = list[i];
      info.clsid = GuidText(codec.Clsid);
      info.formatId = GuidText(codec.FormatID);
      info.codecName = ConvertWideToOem(codec.CodecName);
      info.dllName = ConvertWideToOem(codec.DllName);
      info.formatDescription = ConvertWideToOem(codec.FormatDescription);
      info.filenameExtension = ConvertWideToOem(codec.FilenameExtension);
      info.mimeType = ConvertWideToOem(codec.MimeType);
      info.flags = static_cast<std::int32_t>(codec.Flags);
      info.version = static_cast<std::int32_t>(codec.Version);
      info.sigCount = static_cast<std::int32_t>(codec.SigCount);
      info.sigSize = static_cast<std::int32_t>(codec.SigSize);
      // Pattern and mask each hold SigCount signatures of SigSize bytes, e.g. 2 x 8 = 16 bytes.
      const std::size_t sigBytes = static_cast<std::size_t>(codec.SigCount) * codec.SigSize;
      info.sigPattern = CopyOf(codec.SigPattern, sigBytes);
      info.sigMask = CopyOf(codec.SigMask, sigBytes);
    }
  }
  encoders = std::move(list);
  return static_cast<int>(count);
}

Text FindEncoderClsid(const Text& format) {
  std::vector<ImageEncoderInfo> encoders;
  ListImageEncoders(encoders);
  for (const ImageEncoderInfo& encoder : encoders) {
    // Format IDs are compared as text, so the caller's text must match the form GuidText produces.
    if (encoder.formatId == format) return encoder.clsid;
  }
  return {};
}

Bytes SaveImageToBytes(GpImage* image, const Text& format,
                       const EncoderParameterList* parameters) {
  const Text wanted = format.empty() ? Text(kPngFormat) : format;
  const CLSID encoder = GuidOf(FindEncoderClsid(wanted));
  MemoryStream stream;
  // Starts from an empty stream that GDI+ writes the encoded image into.
  stream.CreateFromBytes({});
  // EncoderParameters is a count followed by an array of records; build it in one block.
  std::vector<std::uint8_t> block;
  Gdiplus::EncoderParameters* packed = nullptr;
  if (parameters) {
    const std::size_t n = parameters->items.size();
    // EncoderParameters already contains one record, so the block holds one spare beyond the n it
    // needs.
    block.assign(sizeof(Gdiplus::EncoderParameters) + n * sizeof(Gdiplus::EncoderParameter), 0);
    packed = reinterpret_cast<Gdiplus::EncoderParameters*>(block.data());
    packed->Count = static_cast<UINT>(n);
    for (std::size_t i = 0; i < n; ++i) {
      const EncoderParameterItem& item = parameters->items[i];
      Gdiplus::EncoderParameter& out = packed->Parameter[i];
      out.Guid = GuidOf(item.guid);
      out.NumberOfValues = static_cast<ULONG>(item.numberOfValues);
      out.Type = static_cast<ULONG>(item.valueType);
      // Value points into the caller's list, which must stay alive until the save call below
      // returns.
      out.Value = item.value.empty() ? nullptr : const_cast<std::uint8_t*>(item.value.data());
    }
  }
  lastGdiplusStatus = gdip::GdipSaveImageToStream(image, stream.Stream(), &encoder, packed);
  // The stream's bytes are returned whatever the status, so only lastGdiplusStatus tells whether
  // the save succeeded.
  return stream.ToBytes();
}

}  // namespace tovik
