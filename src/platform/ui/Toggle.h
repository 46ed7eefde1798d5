#pragma once
// An on/off switch. A click flips it when interactable; a change of state calls the
// onValueChanged bindings (a dynamic binding receives the new state) and the listeners.

#include <functional>
#include <vector>

#include "platform/signal/Signal.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/PressHandlers.h"
#include "platform/ui/Selectable.h"

namespace bt {

class Toggle : public Selectable, public ClickHandler {
  public:
    bool isOn = true;
    Ref<Graphic> graphic;  // the check mark, shown exactly while on
    std::vector<ClickBinding> onValueChanged;

    void SetIsOn(bool value);  // notifies when the state changes
    void SetIsOnWithoutNotify(bool value);
    [[nodiscard]] SignalConnection AddListener(std::function<void(bool)> listener) {
        return listeners_.Connect(std::move(listener));
    }

    void Start() override { ShowState(); }
    void OnClick(const PointerPress& data) override;
    void OnSubmit() override;

  private:
    void ShowState();
    Signal<bool> listeners_;
};

}  // namespace bt
