#pragma once
// A coloured rectangle or sprite; a filled image shows only `fillAmount` of itself (gauges,
// timers, health).

#include <string>

#include "platform/ui/Graphic.h"

namespace bt {

class Image : public Graphic {
  public:
    enum Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::string sprite;       // asset name; empty: a plain coloured rectangle
    int type = Type::Simple;  // a Type
    int fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;    // which edge or corner the fill starts from
    float fillAmount = 1;  // 0..1, only for Filled
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float amount);  // clamped to 0..1
    // What a filled image shows, clamped whatever the field was set to.
    [[nodiscard]] float ShownFill() const noexcept;
};

}  // namespace bt
