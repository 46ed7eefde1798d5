#pragma once
// A pressable button: a press and release on it while interactable calls its scene bindings
// (in order), then the listeners wired by code.

#include <functional>
#include <vector>

#include "platform/ui/ClickBinding.h"
#include "platform/ui/ListenerList.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace bt {

class Button : public Selectable, public IPointerClickHandler {
public:
    std::vector<ClickBinding> onClick;  // scene bindings

    // --- listeners wired by code
    int AddListener(std::function<void()> listener) { return listeners_.AddListener(std::move(listener)); }
    void RemoveListener(int id) { listeners_.RemoveListener(id); }
    void RemoveAllListeners() { listeners_.RemoveAllListeners(); }  // scene bindings stay
    [[nodiscard]] int ListenerCount() const noexcept { return listeners_.Count(); }

    // --- pressing
    // What a click does: calls everything when interactable; returns whether it did.
    bool Click();
    void OnPointerClick(const PointerEventData& data) override { Click(); }
    void OnSubmit() override { Click(); }

private:
    ListenerList<> listeners_;
};

}  // namespace bt
