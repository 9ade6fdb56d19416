// The bytes of a resource built into the program (the images and sounds of assets/assets.rc).
//
// Resources are looked up in the module that holds this code, which is the executable linking
// tovik_services: a resource script compiled into a static library would be dropped by the
// linker, so executables add assets/assets.rc themselves (tovik_add_assets in CMake).
#pragma once

#include "services/bytes.h"

namespace tovik {

// A copy of the RCDATA resource with that name; empty when there is none (or no name).
Bytes ResourceBytes(const char* name);

}  // namespace tovik
