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
// The answer for a name under the assets root it was found in: a source that plays every frame
// asks by name and gets it without making a path.
struct NamedClip {
    std::string root;
    std::shared_ptr<const AudioClip> clip;
};
std::map<std::string, NamedClip, std::less<>>& Named() {
    static std::map<std::string, NamedClip, std::less<>> named;
    return named;
}

// Reads and decodes a sound file, once per full path.
std::shared_ptr<const AudioClip> LoadFile(std::string_view name) {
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
}  // namespace

std::shared_ptr<const AudioClip> Load(std::string_view name) {
    if (auto it = Registered().find(name); it != Registered().end()) return it->second;
    const std::string& root = Assets::Root().native();
    auto& named = Named();
    if (auto it = named.find(name); it != named.end() && it->second.root == root)
        return it->second.clip;
    auto clip = LoadFile(name);
    if (Assets::IsSafeName(name)) named.insert_or_assign(std::string(name), NamedClip{root, clip});
    return clip;
}

void Register(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    Registered()[clip->name] = std::move(clip);
}

void Clear() {
    Files().clear();
    Registered().clear();
    Named().clear();
}

}  // namespace bt::AudioClips
