#pragma once
// The program: reads the command line and runs the game windowed or headless.

namespace bt {

int RunHost(int argc, char** argv);

}  // namespace bt
