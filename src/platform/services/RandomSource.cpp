/*
 * Advances a four-word state and maps its raw 32-bit output to integers and floats. Both Range
 * overloads and Value draw through NextUInt, so each call moves the one shared sequence on. The
 * integer Range may draw more than once.
 */
#include "platform/services/RandomSource.h"

#include <algorithm>

namespace bt {

void RandomSource::Reseed(uint32_t seed) {
    state_[0] = seed;
    // Cannot give an all-zero state: a zero word is followed by 1, so seed 0 starts 0, 1.
    for (size_t i = 1; i < state_.size(); ++i) state_[i] = state_[i - 1] * 1812433253u + 1u;
}

void RandomSource::SetState(const State& state) {
    if (std::all_of(state.begin(), state.end(), [](uint32_t v) { return v == 0; })) {
        Reseed(0);  // xorshift never leaves the zero state
        return;
    }
    state_ = state;
}

uint32_t RandomSource::NextUInt() {
    uint32_t t = state_[0] ^ (state_[0] << 11);
    state_[0] = state_[1];
    state_[1] = state_[2];
    state_[2] = state_[3];
    state_[3] = state_[3] ^ (state_[3] >> 19) ^ t ^ (t >> 8);
    return state_[3];
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracting in 64 bits keeps a range wider than INT_MAX from overflowing.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased, and the same on every platform.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn.
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    return Lerp(minInclusive, maxInclusive, Value());
}

float RandomSource::Value() {
    return UnitFromBits(NextUInt());
}

float RandomSource::UnitFromBits(uint32_t bits) noexcept {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float RandomSource::Lerp(float a, float b, float t) noexcept {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    // Working in double keeps b - a from overflowing for huge floats; the clamp then holds the
    // rounded result between the ends, in either order.
    double v = static_cast<double>(a) + (static_cast<double>(b) - a) * t;
    auto result = static_cast<float>(v);
    return std::clamp(result, std::min(a, b), std::max(a, b));
}

}  // namespace bt
