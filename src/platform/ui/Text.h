#pragma once
// A text label. On a screen canvas it is a screen label; under a world-space canvas it is a
// label in the scene.

#include <string>

#include "platform/ui/Graphic.h"

namespace bt {

class Text : public Graphic {
  public:
    enum Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    std::string text;
    int fontSize = 14;                     // logical pixels
    int alignment = Alignment::UpperLeft;  // an Alignment
    bool richText = true;

    void SetText(std::string value) { text = std::move(value); }
    [[nodiscard]] const std::string& GetText() const noexcept { return text; }
};

}  // namespace bt
