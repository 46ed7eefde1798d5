#include "fight/LevelManager.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "services/AdController.h"

namespace bt {

void LevelManager::ReloadScene() {
    if (sceneName.empty()) {
        Log::Error("LevelManager on '" + name() + "': no scene name to load");
        return;
    }
    world().OpenScene(sceneName);
}

void LevelManager::Start() {
    // A scene opened on its own has no ad facade: send the player where the flow starts.
    if (!AdController::Instance && call) ReloadScene();
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<LevelManager>("LevelManager")
                                              .Field("sceneName", &LevelManager::sceneName)
                                              .Field("call", &LevelManager::call)
                                              .Method("ReloadScene", &LevelManager::ReloadScene)
                                              .Register();
}  // namespace

}  // namespace bt
