#pragma once
// On the desktop, the back key on the board asks before the game closes: a small dialog with
// Cancel and Quit. The back key again, or Cancel, closes it. Phones have their own way out.

#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"

namespace bt {

class QuitPrompt : public Component {
  public:
    // --- scene-file fields
    Ref<SceneObject> panel;  // the dialog, hidden until asked for

    // --- buttons
    void Cancel();
    void Quit();

    void Update() override;
};

}  // namespace bt
