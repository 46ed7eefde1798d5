#pragma once
// How the select button of a shop window looks in one lock state: caption and colours.

#include <string>

#include "platform/runtime/FieldCodec.h"
#include "platform/ui/ColorBlock.h"

namespace bt {

struct ButtonState {
    using IsReflected = void;

    std::string ButtonStr;      // the caption
    bt::ColorBlock ColorBlock;  // the button's colours in this state

    template <class V>
    static void Reflect(V& v) {
        v("ButtonStr", &ButtonState::ButtonStr);
        v("ColorBlock", &ButtonState::ColorBlock);
    }
};

}  // namespace bt
