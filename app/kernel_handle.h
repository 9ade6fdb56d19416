// A kernel handle (thread, event, file) closed when its holder goes: KernelHandle of the services.
#pragma once

#include "services/closing_handle.h"
