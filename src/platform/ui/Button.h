#pragma once
// A pressable button: a press and release on it while interactable calls its scene bindings
// (in order), then the listeners wired by code.

#include <functional>
#include <vector>

#include "platform/signal/Signal.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/PressHandlers.h"
#include "platform/ui/Selectable.h"

namespace bt {

class Button : public Selectable, public ClickHandler {
  public:
    std::vector<ClickBinding> onClick;  // scene bindings

    // --- listeners wired by code
    // The listener stays while the connection lives (scene bindings are not listeners).
    [[nodiscard]] SignalConnection AddListener(std::function<void()> listener) {
        return listeners_.Connect(std::move(listener));
    }
    [[nodiscard]] int ListenerCount() const noexcept { return static_cast<int>(listeners_.size()); }

    // --- pressing
    // What a click does: calls everything when interactable; returns whether it did.
    bool Click();
    void OnClick(const PointerPress& data) override { Click(); }
    void OnSubmit() override { Click(); }

  private:
    Signal<> listeners_;
};

}  // namespace bt
