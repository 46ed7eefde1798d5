/*
 * Answers each counted tap with a rising number and a burst of sparks. Update detects the release
 * of the pointer and calls Tap, which takes the next label and emitter from their pools; Update
 * then moves and fades the labels in use, including one started in the same frame. The rising_
 * entries run parallel to labels by index, and a negative age marks a free one. Start must run
 * first, as it records each label's opacity before clearing it.
 */
#include "economy/TapBurst.h"

#include <algorithm>

#include "economy/ClickPerSecond.h"
#include "economy/IdleMoneyGenerator.h"
#include "foundation/Utilities.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/WidgetRect.h"
#include "platform/services/NumberFormat.h"
#include "platform/ui/Text.h"
#include "platform/visual/ParticleSystem.h"

namespace bt {

double TapBurst::TapWorth() {
    // With a base of 5, the boost on and maxTaps 10, four taps a second earn 5 * 2 * 0.5 / 10 =
    // 0.5 each; at twenty a second the divisor is 20 and each earns 0.25.
    const ClickPerSecond* meter = ClickPerSecond::Instance.Get();
    if (!meter || meter->maxTaps <= 0 || ClickPerSecond::AutoTapTimer() > 0) return 0;
    const double boost = IdleMoneyGenerator::IncomeX2Timer() > 0 ? 2 : 1;
    // Past the meter's top the taps share its full bonus.
    const double share = std::max(meter->maxTaps, meter->tapsPerSecond);
    return IdleMoneyGenerator::MinimumRevenue() * boost * 0.5 / share;
}

std::string TapBurst::WorthCaption(double worth) {
    return "+" + (worth < 10 ? "$" + NumberFormat::FormatFixed(worth, 2)
                             : Utilities::CashFormatter(worth, true, "F2"));
}

const std::string& TapBurst::WorthText(double worth) {
    // The exact comparison is enough, as equal inputs give an equal worth. Tap asks only for a
    // worth above 0, so the initial -1 forces the first build.
    if (worth != worth_) {
        worth_ = worth;
        worthText_ = WorthCaption(worth);
    }
    return worthText_;
}

void TapBurst::Start() {
    // Room for the longest number up front: a tap only copies into it.
    for (size_t i = 0; i < labels.size() && i < kMaxLabels; ++i) {
        if (Text* label = labels[i].Get()) {
            label->text.reserve(32);
            // Must be read before the colour is cleared below, or the label would fade from 0 and
            // never show.
            rising_[i].alpha = label->color.a;
            // Kept active and clear when free: showing one then changes no hierarchy.
            label->sceneObject().SetLive(true);
            label->color.a = 0;
        }
    }
}

void TapBurst::Tap(Vector2 at) {
    const size_t count = std::min(labels.size(), kMaxLabels);
    const double worth = TapWorth();
    // A number held back by the gap or by a worth of 0 does not stop the sparks below.
    if (count > 0 && worth > 0 && sinceLabel_ >= labelGap) {
        sinceLabel_ = 0;
        // With the default gap and duration up to four numbers are up at once (started at 0, 0.18,
        // 0.36 and 0.54 s), so a smaller pool cuts the oldest short.
        const size_t i = nextLabel_++ % count;
        if (Text* label = labels[i].Get()) {
            label->text.assign(WorthText(worth));
            rising_[i].age = 0;
            rising_[i].at = at;
        }
    }
    Camera* camera = Camera::current();
    if (bursts.empty() || !camera) return;
    ParticleSystem* sparksAt = bursts[nextBurst_++ % bursts.size()].Get();
    if (!sparksAt) return;
    // Thrown towards the camera: the sparks open round the finger.
    Transform& t = sparksAt->transform();
    t.SetPosition(camera->RayThroughScreenPoint(Vector3(at, 0)).GetPoint(burstDistance));
    t.LookAt(camera->transform().position());
    // A reused emitter may still hold sparks of its earlier tap; they go before it emits at the
    // new place.
    sparksAt->Clear();
    sparksAt->Emit(sparks);
}

void TapBurst::Update() {
    sinceLabel_ += Time::frameSeconds();
    if (ClickPerSecond::TapsCount() && Input::PointerWentUp(0)) {
        const Vector3 p = Input::mousePosition();
        Tap({p.x, p.y});
    }
    const float dt = Time::frameSeconds();
    for (size_t i = 0; i < labels.size() && i < kMaxLabels; ++i) {
        Rising& r = rising_[i];
        if (r.age < 0) continue;
        Text* label = labels[i].Get();
        if (!label) continue;
        r.age += dt;
        // A duration of 0 or less ends the label at once instead of dividing by it.
        const float k = labelSeconds > 0 ? r.age / labelSeconds : 1;
        if (k >= 1) {
            r.age = -1;
            label->color.a = 0;
            continue;
        }
        // Alternate sides, so quick taps on one spot do not stack their numbers.
        const float side = (i % 2 == 0 ? -1.0f : 1.0f) * 45;
        // Halfway, at k = 0.5, a label in an even slot stands 45 left of the tap and 70 + 110 =
        // 180 above it.
        label->sceneObject().EnsureWidgetRect().anchorOffset =
            r.at + Vector2(side, 70 + labelRise * k);
        // Full opacity until k = 0.6, then a straight fade: at k = 0.8 the factor is 0.2 * 2.5 =
        // 0.5.
        label->color.a = r.alpha * std::min(1.0f, (1 - k) * 2.5f);
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<TapBurst>("TapBurst")
        .Field("labels", &TapBurst::labels)
        .Field("bursts", &TapBurst::bursts)
        .Field("sparks", &TapBurst::sparks)
        .Field("labelSeconds", &TapBurst::labelSeconds)
        .Field("labelRise", &TapBurst::labelRise)
        .Field("labelGap", &TapBurst::labelGap)
        .Field("burstDistance", &TapBurst::burstDistance)
        .Property("TapWorth", [](const TapBurst&) { return TapBurst::TapWorth(); })
        .Register();
}  // namespace

}  // namespace bt
