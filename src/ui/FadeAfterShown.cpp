/*
 * Runs a hold and fade clock on the graphic of its own object, then switches that object off.
 * OnEnable finds the graphic and its opacity, and Restart begins the hold again whenever Update
 * sees a new text.
 */
#include "ui/FadeAfterShown.h"

#include <algorithm>

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace bt {

void FadeAfterShown::OnEnable() {
    graphic_ = sceneObject().FindComponent<Graphic>();
    text_ = dynamic_cast<const Text*>(graphic_);
    if (graphic_) alpha_ = graphic_->color.a;
    Restart();
}

void FadeAfterShown::Restart() {
    age_ = 0;
    if (graphic_) graphic_->color.a = alpha_;
    if (text_) shownText_ = text_->text;
}

void FadeAfterShown::Update() {
    if (text_ && text_->text != shownText_) Restart();
    age_ += Time::frameSeconds();
    if (age_ < holdSeconds) return;
    // With a hold of 2 and a fade of 0.5, an age of 2.25 leaves 0.5, half the own opacity. A fade
    // of zero hides at once without dividing.
    const float left = fadeSeconds > 0 ? 1 - (age_ - holdSeconds) / fadeSeconds : 0;
    if (left > 0) {
        if (graphic_) graphic_->color.a = alpha_ * std::min(left, 1.0f);
        return;
    }
    // Restored before hiding, because the next OnEnable reads this value as the label's own
    // opacity.
    if (graphic_) graphic_->color.a = alpha_;
    sceneObject().SetLive(false);
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<FadeAfterShown>("FadeAfterShown")
                                              .Field("holdSeconds", &FadeAfterShown::holdSeconds)
                                              .Field("fadeSeconds", &FadeAfterShown::fadeSeconds)
                                              .Register();
}  // namespace

}  // namespace bt
