#pragma once
// The player's sound settings as the game's own interface shows them: the music and
// sound-effect volumes and the vibration switch. The host fills them from where it keeps
// them, hears each change (to set its device's volumes) and stores them when the player is
// done. Without a host they are plain state (headless, tests). The action sounds of a merge,
// a fit, a landed slap and a knockout also buzz through here.

#include <functional>

namespace bt {

class World;

class SoundSettings {
  public:
    explicit SoundSettings(World&) {}
    SoundSettings(const SoundSettings&) = delete;
    SoundSettings& operator=(const SoundSettings&) = delete;

    // --- the settings
    [[nodiscard]] float musicVolume() const noexcept { return music_; }      // 0..1
    [[nodiscard]] float effectsVolume() const noexcept { return effects_; }  // 0..1
    [[nodiscard]] bool haptics() const noexcept { return haptics_; }  // short vibrations on hits
    // Volumes are clamped to 0..1 (a garbage value reads 1); onChanged hears a real change.
    void Set(float music, float effects, bool haptics);

    // --- the host's side
    std::function<void()> onChanged;  // while a slider moves
    std::function<void()> onDone;     // the player closed the settings: store them now
    void Done();
    // A short vibration, where the host has one (a phone's browser) and the switch is on.
    std::function<void(int milliseconds)> vibrate;
    void Buzz(int milliseconds) const;

  private:
    float music_ = 1, effects_ = 1;
    bool haptics_ = true;
};

}  // namespace bt
