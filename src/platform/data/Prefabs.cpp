/*
 * Keeps a prefab's text by full path and builds objects from that text on each Instantiate. The
 * call goes through ReadPrefab, the scene loader and the world's adoption in that order; a failed
 * read, a failed build or an empty result is logged and gives null.
 */
#include "platform/data/Prefabs.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/runtime/Assets.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

namespace {
std::map<std::string, std::string, std::less<>>& Texts() {
    static std::map<std::string, std::string, std::less<>> texts;
    return texts;
}
}  // namespace

bool Prefabs::ReadPrefab(std::string_view name, std::string& text, std::string& error) {
    auto path = Assets::PathOf("prefabs", name, ".json");
    if (!path) {
        error = "prefab '" + std::string(name) + "': not a valid prefab name";
        return false;
    }
    std::string key = path->string();
    // A hit skips ReadText, so an edited file shows only after Clear; failed reads are not kept
    // and are tried again on the next call.
    if (auto it = Texts().find(key); it != Texts().end()) {
        text = it->second;
        return true;
    }
    if (!Assets::ReadText(*path, text)) {
        error = "prefabs/" + std::string(name) + ".json: cannot read " + key;
        return false;
    }
    Texts().emplace(std::move(key), text);
    return true;
}

SceneObject* Prefabs::Instantiate(World& world, std::string_view name, Transform* parent) {
    std::string text, error;
    if (!ReadPrefab(name, text, error)) {
        Log::Error("Prefab not instantiated: " + error);
        return nullptr;
    }
    // Owned here until the world adopts them, so an early return frees whatever was built.
    std::vector<std::unique_ptr<SceneObject>> objects;
    if (!SceneLoader::Build(world, std::string(name), text, objects, error)) {
        // The loader names scene files; say which file this really is.
        const std::string sceneLabel = "scenes/" + std::string(name) + ".json";
        // rfind at position 0 is a starts-with test; messages that begin otherwise stay as they
        // are.
        if (error.rfind(sceneLabel, 0) == 0)
            error.replace(0, sceneLabel.size(), "prefabs/" + std::string(name) + ".json");
        Log::Error("Prefab not instantiated: " + error);
        return nullptr;
    }
    if (objects.empty()) {
        Log::Error("Prefab not instantiated: prefabs/" + std::string(name) +
                   ".json has no objects");
        return nullptr;
    }
    return world.AdoptObjects(std::move(objects), parent);
}

void Prefabs::Clear() {
    Texts().clear();
}

}  // namespace bt
