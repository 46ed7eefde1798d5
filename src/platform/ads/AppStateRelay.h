#pragma once
// Passes the application's pause and focus hooks on to the advertising client as app-state
// notifications. The client puts one on a hidden object that survives scene loads.

#include "platform/runtime/Component.h"

namespace bt {

class AppStateRelay : public Component {
public:
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace bt
