#pragma once
// The logical screen every position is given in: portrait, origin bottom left, always 1080
// wide. It is 1920 high on a 9:16 screen and grows with a taller one up to 9:21 (2520), so a
// tall phone is filled; other shapes keep 1920 and the host letterboxes them. Headless and in
// tests it stays 1080 x 1920 unless a host says otherwise.

#include <algorithm>
#include <cmath>

namespace bt {

struct Screen {
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;         // the design height, 9:16
    static constexpr int kTallestHeight = 2520;  // 9:21
    [[nodiscard]] static constexpr int width() noexcept { return kWidth; }
    [[nodiscard]] static int height() noexcept { return height_; }

    // The host's drawable shape, width over height: a portrait from 9:16 to 9:21 sets the
    // height to fill it; anything else keeps 1920.
    static void SetShape(float widthOverHeight) noexcept {
        int tall = kHeight;
        if (std::isfinite(widthOverHeight) && widthOverHeight > 0) {
            float h = static_cast<float>(kWidth) / widthOverHeight;
            if (h >= static_cast<float>(kHeight) - 0.5f)
                tall = std::min(kTallestHeight, static_cast<int>(std::lround(h)));
        }
        height_ = tall;
    }

  private:
    static inline int height_ = kHeight;
};

}  // namespace bt
