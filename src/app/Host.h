#pragma once
// The program: reads the command line and runs the game windowed or headless.

#include <functional>

#include "app/HostOptions.h"

namespace bt {

// The windowed loop lives with the renderer; a build without a window passes none.
using WindowRunner = std::function<int(const HostOptions&)>;

int RunHost(int argc, char** argv, const WindowRunner& runWindow);

}  // namespace bt
