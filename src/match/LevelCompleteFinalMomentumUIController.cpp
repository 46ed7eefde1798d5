/*
 * Swings a value between 0 and 1 each frame and derives from it both the needle's rotation and the
 * multiplier. Start resets the swing, Update advances it until `stop` is set, and from then on
 * multiplierValue keeps its last result. RaceManagerInRaceModule sets `stop` when the video claim
 * is pressed and reads multiplierValue when the video ends.
 */
#include "match/LevelCompleteFinalMomentumUIController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "foundation/ShopState.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "services/AdController.h"
#include "services/RateUsController.h"

namespace bt {

double LevelCompleteFinalMomentumUIController::InitialPriceBuyPart() {
    return ShopState::kInitialPriceBuyPart.Get() * 3.5;
}

float LevelCompleteFinalMomentumUIController::MultiplierAt(float v, float fallback) const {
    // Entries without a partner in the other list are ignored. Bounds are inclusive at both ends,
    // so a value on a shared edge belongs to the earlier range: 0.2 with [0, 0.2] and [0.2, 0.4]
    // takes the first.
    const size_t n = std::min(ranges.size(), xMultiplierValue.size());
    for (size_t i = 0; i < n; ++i) {
        if (ranges[i].x <= v && v <= ranges[i].y) return xMultiplierValue[i];
    }
    return fallback;
}

void LevelCompleteFinalMomentumUIController::OnEnable() {
    if (RateUsController* rate = rateUsController.Get()) rate->ShowRateUs();
}

void LevelCompleteFinalMomentumUIController::Start() {
    stop = false;
    moveLeft = false;
    if (SceneObject* n = niddle.Get())
        n->transform().SetLocalEulerAngles(Vector3(0, 0, kStartAngle));
    currentValue = 0.5f;
}

void LevelCompleteFinalMomentumUIController::Update() {
    // Comes before the `stop` check so the button follows ad availability even while the needle is
    // frozen.
    if (Button* claim = claimButton.Get()) {
        const AdController* ads = AdController::Instance.Get();
        claim->SetInteractable(ads && ads->IsRewardedAdAvailable());
    }
    if (stop) return;
    // movementSpeed is a duration: 2 with a 0.02 s frame moves the value by 0.01. Zero or less
    // skips the division and jumps the whole range in one frame.
    const float step = movementSpeed > 0 ? Time::frameSeconds() / movementSpeed : 1.0f;
    currentValue = std::clamp(currentValue + (moveLeft ? -step : step), 0.0f, 1.0f);
    SceneObject* n = niddle.Get();
    SceneObject* l = left.Get();
    SceneObject* r = right.Get();
    if (n && l && r) {
        // Between the ends, a lerp of two unit quaternions that differ is shorter than unit
        // length, hence the normalize.
        n->transform().SetRotation(glm::normalize(
            glm::lerp(l->transform().rotation(), r->transform().rotation(), currentValue)));
    }
    // Turns round at exactly 0, which the clamp yields, or within 0.005 of 1; elsewhere the
    // direction is kept.
    if (currentValue == 0 || std::abs(currentValue - 1) <= 0.005f) moveLeft = currentValue != 0;
    // Ranges are expected to cover 0..1; a gap keeps the last multiplier shown.
    multiplierValue = MultiplierAt(currentValue, multiplierValue);
}

namespace {
using L = LevelCompleteFinalMomentumUIController;
[[maybe_unused]] const bool kRegistered =
    Reflect<L>("LevelCompleteFinalMomentumUIController")
        .Field("claimButton", &L::claimButton)
        .Field("ranges", &L::ranges)
        .Field("xMultiplierValue", &L::xMultiplierValue)
        .Field("niddle", &L::niddle)
        .Field("multiplierValue", &L::multiplierValue)
        .Field("currentValue", &L::currentValue)
        .Field("movementSpeed", &L::movementSpeed)
        .Field("moveLeft", &L::moveLeft)
        .Field("stop", &L::stop)
        .Field("rateUsController", &L::rateUsController)
        .Field("left", &L::left)
        .Field("right", &L::right)
        .Property("InitialPriceBuyPart", [](const L&) { return L::InitialPriceBuyPart(); })
        .Register();
}  // namespace

}  // namespace bt
