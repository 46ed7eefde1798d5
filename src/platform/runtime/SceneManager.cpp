/*
 * Passes each scene request straight to the current World and keeps no state here; the two load
 * functions differ only in the flag they hand over, true meaning additive.
 */
#include "platform/runtime/SceneManager.h"

#include "platform/runtime/World.h"

namespace bt::SceneManager {

void LoadScene(std::string_view name) {
    World::Current().LoadScene(std::string(name), false);
}
void LoadSceneAdditive(std::string_view name) {
    World::Current().LoadScene(std::string(name), true);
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

}  // namespace bt::SceneManager
