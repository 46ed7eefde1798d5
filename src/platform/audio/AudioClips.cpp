#include "platform/audio/AudioClips.h"

#include <map>
#include <string>

#include "platform/runtime/Assets.h"
#include "platform/services/Log.h"

namespace bt::AudioClips {

namespace {
using ClipMap = std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>;
// Files by full path (the assets root can move in tests); a null entry remembers a failure so
// that a broken sound asked for every frame is reported once. Main thread only.
ClipMap& Files() {
    static ClipMap files;
    return files;
}
ClipMap& Registered() {
    static ClipMap registered;
    return registered;
}
}  // namespace

std::shared_ptr<const AudioClip> Load(std::string_view name) {
    if (auto it = Registered().find(name); it != Registered().end()) return it->second;
    auto path = Assets::PathOf("sounds", name, ".wav");
    if (!path) {
        Log::Error("Audio clip '" + std::string(name) + "': not a valid sound name");
        return nullptr;
    }
    auto& files = Files();
    std::string key = path->string();
    if (auto it = files.find(key); it != files.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    std::string bytes;
    if (!Assets::ReadText(*path, bytes)) {
        Log::Error("Audio clip '" + key + "': file not found");
    } else {
        std::string error;
        auto decoded = AudioClip::FromWav(bytes, std::string(name), error);
        if (!decoded) {
            Log::Error("Audio clip '" + key + "' is damaged: " + error);
        } else {
            decoded->path = *path;
            clip = std::move(decoded);
        }
    }
    files.emplace(std::move(key), clip);
    return clip;
}

void Register(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    Registered()[clip->name] = std::move(clip);
}

void Clear() {
    Files().clear();
    Registered().clear();
}

}  // namespace bt::AudioClips
