#pragma once
// A seeded uniform generator (xorshift128; a seed fills the state by a linear step) with the game's
// range rules. The mapping from raw bits to ranges is our own, so a seed gives the same
// numbers on every platform and standard library.

#include <array>
#include <cstdint>

namespace bt {

class RandomSource {
  public:
    using State = std::array<uint32_t, 4>;

    // --- seeding
    explicit RandomSource(uint32_t seed = 0) { Reseed(seed); }
    void Reseed(uint32_t seed);
    [[nodiscard]] State GetState() const noexcept { return state_; }
    void SetState(const State& state);  // an all-zero state is replaced by seed 0's

    // --- drawing
    [[nodiscard]] uint32_t NextUInt();
    // Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);
    // Number between the two ends, both reachable; with max < min it still lies between them.
    [[nodiscard]] float Range(float minInclusive, float maxInclusive);
    [[nodiscard]] float Value();  // [0, 1], both ends included

    // --- mappings (pure; exposed so tests can check the extreme raw values)
    [[nodiscard]] static float UnitFromBits(uint32_t bits) noexcept;      // 0 -> 0, ~0u -> 1
    [[nodiscard]] static float Lerp(float a, float b, float t) noexcept;  // exact at t = 0, 1

  private:
    State state_{};
};

}  // namespace bt
