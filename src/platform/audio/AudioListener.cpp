/*
 * Finds the listener by searching the world again on each call, and registers the type by name
 * during static initialization.
 */
#include "platform/audio/AudioListener.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {

AudioListener* AudioListener::Active(const World& world) {
    return world.FindFirst<AudioListener>();
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<AudioListener>("AudioListener").Register();
}  // namespace

}  // namespace bt
