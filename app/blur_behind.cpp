#include "app/blur_behind.h"

#include <cstdint>

namespace tovik {
namespace {

// The undocumented records of the composition call, as user32 reads them.
struct AccentPolicy {
  std::int32_t accentState;
  std::int32_t accentFlags;
  std::int32_t gradientColor;
  std::int32_t animationId;
};
struct CompositionAttributeData {
  std::int32_t attribute;
  void* data;
  ULONG sizeOfData;
};
using SetCompositionAttribute = BOOL(WINAPI*)(HWND, CompositionAttributeData*);

constexpr std::int32_t kAccentEnableBlurBehind = 3;
constexpr std::int32_t kAttributeAccentPolicy = 19;

SetCompositionAttribute BoundCall() {
  // Not in every user32, so bound by name once; older systems simply have none.
  static const SetCompositionAttribute call = [] {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    FARPROC found = user32 ? GetProcAddress(user32, "SetWindowCompositionAttribute") : nullptr;
    return reinterpret_cast<SetCompositionAttribute>(reinterpret_cast<void*>(found));
  }();
  return call;
}

}  // namespace

int EnableBlurBehind(HWND window) {
  const SetCompositionAttribute call = BoundCall();
  if (!call || !IsWindow(window)) return 0;
  AccentPolicy policy = {kAccentEnableBlurBehind, 0, 0, 0};
  CompositionAttributeData data = {kAttributeAccentPolicy, &policy, sizeof(policy)};
  return call(window, &data) ? 1 : 0;
}

}  // namespace tovik
