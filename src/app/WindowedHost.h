#pragma once
// The game in a window: SDL2 and OpenGL, real input, sound, paced frames. `--screenshot FILE`
// runs the current scene for `--frames N` frames (30 by default) at the fixed frame time,
// writes a 540 x 960 PNG and exits; the console command `screenshot FILE` writes one mid-script.
// With `--script FILE` the script's lines run first (each frame drawn), then the window stays
// open for play (`app quit` in the script ends the run instead); in an offscreen window the
// script's end is the end of the run.

#include "app/HostOptions.h"

namespace bt {

int RunWindowed(const HostOptions& options);

}  // namespace bt
