#pragma once
// The sounds of the player's actions (a tap, a buy, a merge, a slap...): one-shots played on
// the world's audio device without an object of their own, on the "Sound" volume and the
// mixer's master. Gameplay asks for them by clip name in one line:
//     SoundEffects::Play("merge", 1.0f + 0.05f * level);
// Without a world (unit tests of a lone component) nothing happens. The last sounds asked for
// are kept, so tests and the console can tell which action sounded.

#include <deque>
#include <string>
#include <string_view>

namespace bt {

class World;

class SoundEffects {
  public:
    explicit SoundEffects(World& world) : world_(world) {}

    // pitch: playback speed (a merge rises with its level); volume 0..1.
    static void Play(std::string_view clip, float pitch = 1, float volume = 1);
    void PlayHere(std::string_view clip, float pitch = 1, float volume = 1);

    struct Played {
        std::string clip;
        float pitch = 1;
    };
    // The sounds asked for, oldest first; at most kKept.
    [[nodiscard]] const std::deque<Played>& played() const noexcept { return played_; }
    [[nodiscard]] int CountOf(std::string_view clip) const;
    static constexpr size_t kKept = 64;
    // The device source id every action sound uses; no AudioSource ever has it.
    static constexpr int kSourceId = -1;

  private:
    World& world_;
    std::deque<Played> played_;
};

}  // namespace bt
