#pragma once
// Marks the objects of the track selection that show one track.

#include "platform/runtime/Component.h"

namespace bt {

class TrackPresetUI : public Component {};

}  // namespace bt
