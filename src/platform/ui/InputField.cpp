/*
 * Edits the text of an input field and reports the changes. Typed text arrives through TakeTyped
 * from the EventSystem, values set by code through SetText, and both keep within characterLimit,
 * counted in UTF-8 characters rather than bytes. A change is stored, shown and only then
 * announced, so listeners find the field up to date. Typing has an effect only between
 * ActivateInputField and DeactivateInputField, and the latter announces the end of the edit.
 */
#include "platform/ui/InputField.h"

#include "platform/runtime/World.h"
#include "platform/ui/EventSystem.h"

namespace bt {
namespace {

// UTF-8: a character starts at every byte that is not a continuation byte.
bool StartsCharacter(char c) {
    // Continuation bytes have the top bits 10. For "é", bytes C3 A9, C3 gives C0 and starts a
    // character, while A9 gives 80 and does not.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += StartsCharacter(c) ? 1 : 0;
    return n;
}

// Drops bytes from the end up to and including the one that starts the character: 61 C3 A9 becomes
// 61. An empty string stays as it is.
void PopCharacter(std::string& s) {
    while (!s.empty()) {
        const char last = s.back();
        s.pop_back();
        if (StartsCharacter(last)) return;
    }
}

}  // namespace

std::string InputField::Limited(std::string value) const {
    // Zero or a negative limit means no limit.
    if (characterLimit <= 0) return value;
    while (CharacterCount(value) > static_cast<size_t>(characterLimit)) PopCharacter(value);
    return value;
}

void InputField::SetText(std::string value) {
    value = Limited(std::move(value));
    // Compared after the cut: with limit 3 and text "abc", setting "abcd" changes nothing and
    // notifies nobody.
    if (value == text) return;
    text = std::move(value);
    ShowText();
    Notify();
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Limited(std::move(value));
    ShowText();
}

void InputField::Notify() {
    InvokeBindings(onValueChanged, "InputField '" + sceneObject().name + "' onValueChanged",
                   Value{text});
    // Reads text again, so if a binding has just changed it the listeners get the newer value.
    valueListeners_.Invoke(text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // Both states are needed for typing: the EventSystem offers text only to the selected object,
    // and TakeTyped refuses it unless focused_ is set.
    focused_ = true;
    auto& events = world().Service<EventSystem>();
    if (events.CurrentSelected() != &sceneObject()) events.SetSelected(&sceneObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so a handler that calls back in returns at once and the end is announced
    // once. The object stays selected in the EventSystem.
    focused_ = false;
    InvokeBindings(onEndEdit, "InputField '" + sceneObject().name + "' onEndEdit", Value{text});
    endEditListeners_.Invoke(text);
}

void InputField::OnClick(const PointerPress&) {
    ActivateInputField();
}

void InputField::TakeTyped(const std::string& typed) {
    if (!focused_ || typed.empty()) return;
    // Works on a copy, so a whole frame of typing gives at most one notification. On an empty
    // field "ab\bc\nd" leaves "ac": the newline ends the edit and "d" is dropped.
    std::string edited = text;
    bool ended = false;
    for (size_t i = 0; i < typed.size() && !ended; ++i) {
        const char c = typed[i];
        if (c == '\b')
            PopCharacter(edited);
        else if (c == '\n' || c == '\r')
            ended = true;
        else if (static_cast<unsigned char>(c) >= 0x20 && !readOnly) {
            // Take the whole character, or none of it when the limit is reached.
            size_t end = i + 1;
            while (end < typed.size() && !StartsCharacter(typed[end])) ++end;
            if (characterLimit <= 0 || CharacterCount(edited) < static_cast<size_t>(characterLimit))
                edited.append(typed, i, end - i);
            // Steps over the whole character even when it was refused, so its remaining bytes are
            // not read as input; the loop adds the last one.
            i = end - 1;
        }
    }
    // Undoes backspaces, which are applied to the copy even when the field is read-only.
    if (readOnly) edited = text;
    if (edited != text) {
        text = std::move(edited);
        ShowText();
        Notify();
    }
    // Comes last, so the end-edit handlers run after the value change and get the final text.
    if (ended) DeactivateInputField();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->text = text;
    // The placeholder shows only while the field is empty.
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

namespace {
Reflect<InputField> reflectInputField("InputField");
// The methods named here can be called from a scene by a ClickBinding; SetText can take the
// event's own value.
[[maybe_unused]] const bool kRegistered =
    Selectable::AddFields(reflectInputField)
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("readOnly", &InputField::readOnly)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("SetText", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Property("isFocused", &InputField::isFocused)
        .Register();
}  // namespace
}  // namespace bt
