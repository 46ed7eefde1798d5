#pragma once
// The logical screen every position is given in: portrait, origin bottom left. The window
// scales it to its real size.

namespace bt {

struct Screen {
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;
    [[nodiscard]] static constexpr int width() noexcept { return kWidth; }
    [[nodiscard]] static constexpr int height() noexcept { return kHeight; }
};

}  // namespace bt
