// What a host window's creation does with the registry, without the host window: a record
// taken for the window and its index set as the window's property.
#pragma once

#include <windows.h>

#include "ui/core/window_registry.h"

namespace tovik::test {

inline int RegisterWindowRecord(HWND window) {
  WindowRegistry& registry = WindowRegistry::Instance();
  const int index = registry.Take(nullptr);
  registry.PrepareForNewWindow(index);
  registry[index].hwnd = window;
  SetRegistryIndex(window, index);
  return index;
}

}  // namespace tovik::test
