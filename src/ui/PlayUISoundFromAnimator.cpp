/*
 * Passes a clip name on to the shared interface sound player, which is made on demand, so the
 * animated object needs no audio source itself.
 */
#include "ui/PlayUISoundFromAnimator.h"

#include "platform/runtime/TypeRegistry.h"
#include "ui/SoundControllerInUI.h"

namespace bt {

void PlayUISoundFromAnimator::PlaySound(std::string clip) {
    SoundControllerInUI::PlayAudioClip(clip);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<PlayUISoundFromAnimator>("PlayUISoundFromAnimator")
        .Method("PlaySound", &PlayUISoundFromAnimator::PlaySound)
        .Register();
}  // namespace

}  // namespace bt
