#pragma once
// The process-wide generator behind the game's random draws (main thread). Seeded from the
// system at start; the host calls Reseed with --seed for a repeatable run.

#include <cstdint>

#include "platform/services/RandomSource.h"

namespace bt {

class Random {
  public:
    static void Reseed(uint32_t seed) { Global().Reseed(seed); }
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive) {
        return Global().Range(minInclusive, maxExclusive);
    }
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive) {
        return Global().Range(minInclusive, maxInclusive);
    }
    [[nodiscard]] static float Value() { return Global().Value(); }
    [[nodiscard]] static RandomSource& Global();
};

}  // namespace bt
