#pragma once
// Headless: the loop with no window, at a fixed frame time, driven by the console.

#include "app/HostOptions.h"

namespace bt {

int RunHeadless(const HostOptions& options);

}  // namespace bt
