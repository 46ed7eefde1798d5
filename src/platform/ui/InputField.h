#pragma once
// A one-line text entry. A click (or ActivateInputField) gives it the focus; while focused it
// takes the frame's typed text: characters are appended up to characterLimit, backspace
// removes the last character, Return ends the edit. Losing the focus ends the edit too.
// onValueChanged and onEndEdit bindings receive the text when dynamic.

#include <functional>
#include <string>
#include <vector>

#include "platform/signal/Signal.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/PressHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace bt {

class InputField : public Selectable, public ClickHandler {
  public:
    std::string text;
    int characterLimit = 0;  // in characters; 0: no limit
    bool readOnly = false;
    Ref<Text> textComponent;   // shows `text`
    Ref<Graphic> placeholder;  // shown exactly while `text` is empty
    std::vector<ClickBinding> onValueChanged;
    std::vector<ClickBinding> onEndEdit;

    // --- text
    void SetText(std::string value);  // cut to the limit; notifies on a change
    void SetTextWithoutNotify(std::string value);
    [[nodiscard]] SignalConnection AddValueChangedListener(
        std::function<void(const std::string&)> l) {
        return valueListeners_.Connect(std::move(l));
    }
    [[nodiscard]] SignalConnection AddEndEditListener(std::function<void(const std::string&)> l) {
        return endEditListeners_.Connect(std::move(l));
    }

    // --- focus
    void ActivateInputField();
    void DeactivateInputField();  // ends the edit when focused
    [[nodiscard]] bool isFocused() const noexcept { return focused_; }

    // Typed text of one frame ('\b' backspace, '\n' or '\r' ends the edit); the EventSystem
    // hands it to the focused field.
    void TakeTyped(const std::string& typed);

    void Start() override { ShowText(); }
    void AfterUpdate() override { ShowText(); }
    void OnDisable() override { DeactivateInputField(); }
    void OnClick(const PointerPress& data) override;
    void OnDeselect() override { DeactivateInputField(); }

  private:
    void ShowText();
    [[nodiscard]] std::string Limited(std::string value) const;
    void Notify();
    Signal<const std::string&> valueListeners_;
    Signal<const std::string&> endEditListeners_;
    bool focused_ = false;
};

}  // namespace bt
