/*
 * Runs the nickname prompt: at start it is hidden if the profile has a name and shown otherwise.
 * Show fills the field through ProfileNickName, which may store a made-up name before the player
 * has answered. Apply then replaces that name with the typed one, and Cancel leaves it in place.
 */
#include "racekit/ChangeNickName.h"

#include <fmt/format.h>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/SceneObject.h"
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
    if (PlayerProfile::HasNickName()) {
        if (SceneObject* holder = Holder.Get()) holder->SetLive(false);
    } else {
        Show();
    }
    // The click handlers hold a Ref and test it, so a click after this component is gone does
    // nothing.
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
    // The bt:: is needed because the member InputField hides the type of the same name inside this
    // class.
    if (bt::InputField* field = InputField.Get()) field->SetText(ProfileNickName());
    if (SceneObject* holder = Holder.Get()) holder->SetLive(true);
}

void ChangeNickName::Apply() {
    // An emptied field keeps the name there was.
    if (bt::InputField* field = InputField.Get(); field && !field->text.empty()) {
        PlayerProfile::SetNickName(field->text);
    }
    // The prompt closes even when the field was empty and nothing was stored.
    if (SceneObject* holder = Holder.Get()) holder->SetLive(false);
}

void ChangeNickName::Cancel() {
    // The profile isn't touched, so a name that Show made up remains.
    if (SceneObject* holder = Holder.Get()) holder->SetLive(false);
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
