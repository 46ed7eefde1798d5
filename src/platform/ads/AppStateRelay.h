#pragma once
// Passes the application's pause hook on to the advertising client as app-state
// notifications. Only a pause or resume (a restore from minimised, on the desktop) is a trip to
// the background and back; a mere focus change is not. The client puts one on a hidden object
// that survives scene loads.

#include "platform/runtime/Component.h"

namespace bt {

class AppStateRelay : public Component {
  public:
    void OnAppPause(bool paused) override;
};

}  // namespace bt
