#pragma once
// What the window adds over the game: the simulated client's test advert while a full-screen
// advert shows (a dark panel, a countdown and a close control). It takes the pointer only
// while the advert shows. (The sound settings are the game's own: ui/SoundSettingsPanel.)

#include "platform/runtime/Math.h"

namespace bt {

class World;
class UiRenderer;

class HostOverlay {
  public:
    enum class Phase { Down, Move, Up };

    void Draw(World& world, UiRenderer& ui, float pixelsPerUnit);
    // The pointer, before the game sees it; true: the overlay takes this press.
    bool Pointer(World& world, Vector2 logical, Phase phase);

    // --- layout, logical pixels: the close control in the screen's top corner
    [[nodiscard]] static Rect AdClose();

  private:
    bool pressedClose_ = false;
};

}  // namespace bt
