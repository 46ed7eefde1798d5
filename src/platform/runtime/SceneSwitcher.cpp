/*
 * Passes each call on to the World that is current at that moment and keeps no state. The flag
 * given to OpenScene tells the additive call from the plain one.
 */
#include "platform/runtime/SceneSwitcher.h"

#include "platform/runtime/World.h"

namespace bt::SceneSwitcher {

void OpenScene(std::string_view name) {
    World::Current().OpenScene(std::string(name), false);
}
void OpenSceneAdditive(std::string_view name) {
    World::Current().OpenScene(std::string(name), true);
}
void UnloadScene(std::string_view name) {
    World::Current().UnloadScene(name);
}
std::string ActiveSceneName() {
    return World::Current().activeSceneName();
}
bool IsLoaded(std::string_view name) {
    return World::Current().IsSceneLoaded(name);
}

}  // namespace bt::SceneSwitcher
