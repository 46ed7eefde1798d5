/*
 * Asks for a nickname and stores it in PlayerProfile. AwakeSingleton decides whether the prompt
 * opens and wires the two buttons to Apply and Cancel. Show puts a name into the profile before
 * the player answers, which is why Cancel only has to hide the panel.
 */
#include "racekit/ChangeNickName.h"

#include <fmt/format.h>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace bt {

namespace {
// The profile's nickname, made up and stored on first use so a cancelled prompt stays away.
std::string ProfileNickName() {
    if (!PlayerProfile::HasNickName()) {
        PlayerProfile::SetNickName(fmt::format("Player {}", Random::Range(0, 99999)));
    }
    return PlayerProfile::NickName();
}
}  // namespace

void ChangeNickName::AwakeSingleton() {
    // Tested before Show is called, since filling the field there creates a name and HasNickName
    // would then be true.
    if (PlayerProfile::HasNickName()) {
        if (GameObject* holder = Holder.Get()) holder->SetActive(false);
    } else {
        Show();
    }
    // The callbacks hold a Ref and test it, so a click that arrives after this component is gone
    // does nothing.
    Ref<ChangeNickName> self(this);
    if (Button* apply = ApplyButton.Get())
        KeepConnection(apply->AddListener([self] {
            if (self) self->Apply();
        }));
    if (Button* cancel = CancelButton.Get())
        KeepConnection(cancel->AddListener([self] {
            if (self) self->Cancel();
        }));
}

void ChangeNickName::Show() {
    // The bt:: is needed because inside this class the member InputField hides the type of the
    // same name.
    if (bt::InputField* field = InputField.Get()) field->SetText(ProfileNickName());
    if (GameObject* holder = Holder.Get()) holder->SetActive(true);
}

void ChangeNickName::Apply() {
    // An emptied field keeps the name there was.
    if (bt::InputField* field = InputField.Get(); field && !field->text.empty()) {
        // The text is stored as typed; a name of spaces alone is not empty and is taken too.
        PlayerProfile::SetNickName(field->text);
    }
    if (GameObject* holder = Holder.Get()) holder->SetActive(false);
}

void ChangeNickName::Cancel() {
    if (GameObject* holder = Holder.Get()) holder->SetActive(false);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<ChangeNickName>("ChangeNickName")
        .Field("dontDestroyOnLoad", &ChangeNickName::dontDestroyOnLoad)
        .Field("Holder", &ChangeNickName::Holder)
        .Field("ApplyButton", &ChangeNickName::ApplyButton)
        .Field("CancelButton", &ChangeNickName::CancelButton)
        .Field("InputField", &ChangeNickName::InputField)
        .Method("Show", &ChangeNickName::Show)
        .Method("Apply", &ChangeNickName::Apply)
        .Method("Cancel", &ChangeNickName::Cancel)
        .Register();
}  // namespace

}  // namespace bt
