#pragma once
// The world's mix: a master volume, volumes of named groups that sources send to, and hooks
// run once a frame (after the frame's objects are settled) with the unscaled frame time. The
// racing kit switches its snapshots from such a hook and calls Update() after it changes the
// time scale, so the mix follows a pause at once.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bt {

class World;

class AudioMixer {
  public:
    explicit AudioMixer(World& world);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // --- volumes, 0..1
    float masterVolume = 1;
    void SetGroupVolume(std::string_view group, float volume);
    [[nodiscard]] float GetGroupVolume(std::string_view group) const;  // 1 for unknown groups
    // What a source sending to `group` is scaled by (the empty name is the master alone).
    [[nodiscard]] float VolumeOf(std::string_view group) const;

    // --- update hooks
    using UpdateHook = std::function<void(float unscaledDt)>;
    int AddUpdateHook(UpdateHook hook);
    void RemoveUpdateHook(int id);
    void Update(float unscaledDt = 0);  // runs every hook now; the frame calls it too

  private:
    std::vector<std::pair<std::string, float>> groups_;
    std::vector<std::pair<int, UpdateHook>> hooks_;
    int nextHookId_ = 1;
};

}  // namespace bt
