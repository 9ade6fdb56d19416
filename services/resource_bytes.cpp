/*
 * Copies a named RCDATA resource out of the module that contains this code into a byte buffer.
 */
#include "services/resource_bytes.h"

#include <windows.h>

namespace tovik {

namespace {

HMODULE ThisModule() {
  HMODULE module = nullptr;
  // FROM_ADDRESS finds the module holding ThisModule itself, and UNCHANGED_REFCOUNT leaves its
  // reference count alone, so there is no handle to free.
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&ThisModule), &module);
  return module;
}

}  // namespace

Bytes ResourceBytes(const char* name) {
  if (name == nullptr || *name == '\0') return {};
  const HMODULE module = ThisModule();
  const HRSRC info = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (info == nullptr) return {};
  // A loaded resource is part of the mapped image: nothing to free.
  const HGLOBAL loaded = LoadResource(module, info);
  const DWORD size = SizeofResource(module, info);
  const auto* data = static_cast<const std::uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  // A missing, unloadable or empty resource each gives empty bytes.
  if (data == nullptr || size == 0) return {};
  return Bytes(data, data + size);
}

}  // namespace tovik
