#pragma once
// Where the world is heard from: the player's car or the view camera. Positional sounds are
// mixed relative to the first active listener; with none, they play flat.

#include "platform/runtime/Component.h"

namespace bt {

class World;

class AudioListener : public Component {
  public:
    // The listener in use: the first enabled one on an active object, or null.
    [[nodiscard]] static AudioListener* Active(const World& world);
};

}  // namespace bt
