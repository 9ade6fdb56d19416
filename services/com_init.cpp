/*
 * Wraps CoInitialize and CoUninitialize for the calling thread, paired by ComScope.
 */
#include "services/com_init.h"

#include <objbase.h>

namespace tovik {

bool InitCom() { return SUCCEEDED(CoInitialize(nullptr)); }

void UninitCom() { CoUninitialize(); }

}  // namespace tovik
