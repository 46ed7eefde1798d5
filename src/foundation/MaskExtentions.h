#pragma once
// Layer masks: bit n stands for layer n.

namespace bt::MaskExtentions {

[[nodiscard]] constexpr bool LayerInMask(int mask, int layer) noexcept {
    int bit = ((layer % 32) + 32) % 32;
    return (static_cast<unsigned>(mask) >> bit) & 1u;
}

}  // namespace bt::MaskExtentions
