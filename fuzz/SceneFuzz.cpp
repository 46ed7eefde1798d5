// The scene loader on arbitrary bytes, with every component type of the game registered. A load
// either builds the scene or builds nothing and says why; either way the world runs on.

#include "FuzzSupport.h"
#include "platform/runtime/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bt::fuzz::QuietLog();
    bt::World world;
    world.MakeCurrent();
    (void)world.OpenSceneFromJson("Fuzz", bt::fuzz::AsText(data, size));
    return 0;
}
