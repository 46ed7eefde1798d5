/*
 * Plays a timed chain of tweens that ends in a purchase. ShowEffect hands over to StageTwo 1.8 s
 * after the press and StageTwo to StageThree 0.8 s later, each time when the increment label's
 * move ends or, without that label, through a delayed call of the same length. StageThree buys the
 * upgrade while commits to the save are held, then completes the tutorial step. Start has to run
 * before ShowEffect, because it raises the labels that ShowEffect lowers by the same height.
 */
#include "economy/IncreaseRevenueEffect.h"

#include <algorithm>

#include "foundation/BoardServices.h"
#include "foundation/TutorialSteps.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/WidgetRect.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/visual/ParticleSystem.h"

#include "economy/BuyManager.h"

namespace bt {
namespace {

// A label on a canvas moves by its anchored position, one in the world by its position.
Vector3 PlaceOf(SceneObject& o) {
    if (WidgetRect* r = o.widgetRect()) return {r->anchorOffset.x, r->anchorOffset.y, 0};
    return o.transform().position();
}

// Must pick the same space as PlaceOf, since MovePlace reads with one and writes with the other.
// For a canvas label z is dropped.
void SetPlace(SceneObject& o, Vector3 p) {
    if (WidgetRect* r = o.widgetRect())
        r->anchorOffset = Vector2(p.x, p.y);
    else
        o.transform().SetPosition(p);
}

Tween MovePlace(SceneObject& o, Vector3 to, float duration) {
    // The tween outlives this call, so it keeps a Ref and tests it at each read and write; an
    // object destroyed in mid-move is then left alone.
    Ref<SceneObject> ref(&o);
    return TweenValue(
        o, [ref] { return ref ? PlaceOf(*ref.Get()) : Vector3(0); },
        [ref](Vector3 v) {
            if (SceneObject* g = ref.Get()) SetPlace(*g, v);
        },
        to, duration);
}

Tween HandColour(Image& hand, Color to, float duration) {
    Ref<Image> ref(&hand);
    return TweenColor(
        hand, [ref] { return ref ? ref->color : Color{}; },
        [ref](Color c) {
            if (Image* i = ref.Get()) i->color = c;
        },
        to, duration);
}

}  // namespace

void IncreaseRevenueEffect::Awake() {
    Instance = this;
}

void IncreaseRevenueEffect::Start() {
    // Lifts both labels by kDropHeight from where the scene puts them, so the drop in ShowEffect
    // lands them exactly on their scene place.
    for (Text* label : {plusText.Get(), incrementText.Get()}) {
        if (!label) continue;
        Vector3 p = PlaceOf(label->sceneObject());
        SetPlace(label->sceneObject(), p + Vector3(0, kDropHeight, 0));
    }
}

void IncreaseRevenueEffect::ShowEffect() {
    // Off for the effect only, so the press cannot start it twice.
    if (Button* button = increaseRevenueBtn.Get()) button->SetEnabled(false);
    if (Image* hand = handImage.Get()) HandColour(*hand, handImageColor, 0.3f).Delay(1.2f);
    // The highlight grows from 1.0 s to 1.3 s after the press, while the "+" drops from 1.0 s to
    // 1.4 s.
    StartRoutine(ScaleTween(imageInitialRect, imageTargetRect, toScaleRect, 0.3f, 1));
    if (Text* plus = plusText.Get()) {
        SceneObject& o = plus->sceneObject();
        MovePlace(o, PlaceOf(o) - Vector3(0, kDropHeight, 0), 0.4f).Easing(Ease::OutBack).Delay(1);
    }
    Ref<IncreaseRevenueEffect> self(this);
    if (Text* increment = incrementText.Get()) {
        SceneObject& o = increment->sceneObject();
        MovePlace(o, PlaceOf(o) - Vector3(0, kDropHeight, 0), 0.4f)
            .Easing(Ease::OutBack)
            .Delay(1.4f)
            .WhenDone([self] {
                if (IncreaseRevenueEffect* e = self.Get()) e->StageTwo();
            });
    } else {
        // Stands in for the missing label's tween: 1.4 s delay + 0.4 s move = 1.8 s, so the later
        // stages keep their timing.
        DelayedCall(*this, 1.8f, [self] {
            if (IncreaseRevenueEffect* e = self.Get()) e->StageTwo();
        });
    }
}

void IncreaseRevenueEffect::StageTwo() {
    StartRoutine(ScaleTween(imageTargetRect, imageInitialRect, toScaleRect, 0.3f, 0.5f));
    Text* into = initialText.Get();
    // Read in the income label's own space and given unchanged to the other two, so all three
    // labels need the same parent and anchors if they are on a canvas. Without an income label the
    // goal is the origin.
    Vector3 goal = into ? PlaceOf(into->sceneObject()) : Vector3(0);
    if (Text* plus = plusText.Get())
        MovePlace(plus->sceneObject(), goal, 0.4f).Easing(Ease::InBack).Delay(0.2f);
    Ref<IncreaseRevenueEffect> self(this);
    auto next = [self] {
        if (IncreaseRevenueEffect* e = self.Get()) e->StageThree();
    };
    // Leaves 0.2 s after the "+" and lands last, at 0.4 + 0.4 = 0.8 s, so StageThree hides both
    // labels only once they have arrived. The delayed call below waits the same 0.8 s.
    if (Text* increment = incrementText.Get())
        MovePlace(increment->sceneObject(), goal, 0.4f)
            .Easing(Ease::InBack)
            .Delay(0.4f)
            .WhenDone(next);
    else
        DelayedCall(*this, 0.8f, next);
}

void IncreaseRevenueEffect::StageThree() {
    if (ParticleSystem* particles = increaseParticles.Get()) particles->Play();
    if (Text* plus = plusText.Get()) plus->sceneObject().SetLive(false);
    if (Text* increment = incrementText.Get()) increment->sceneObject().SetLive(false);
    if (Image* hand = handImage.Get()) HandColour(*hand, Color{1, 1, 1, 1}, 0.2f);
    Ref<IncreaseRevenueEffect> self(this);
    // Runs about 0.4 s after the purchase further down, although it is written first. The tutorial
    // step needs nothing from this component; only the button and the hold do, hence the check on
    // self.
    auto complete = [self] {
        BoardServices::CompleteTutorialStep(TutorialSteps::kIncome);
        // The effect is over: the income button is the shop's again (it looks pressable).
        if (IncreaseRevenueEffect* e = self.Get()) {
            if (Button* button = e->increaseRevenueBtn.Get()) button->SetEnabled(true);
            // Comes after the step is completed, so the step's own save falls inside the hold.
            e->ReleasePurchase();
        }
    };
    // The purchase and the step it completes reach the save in one commit. Should the label's
    // tween never end, the save is let go a little after it was due.
    if (!holdingPurchase_) SaveStore::HoldCommits();
    holdingPurchase_ = true;
    DelayedCall(*this, 1, [self] {
        if (IncreaseRevenueEffect* e = self.Get()) e->ReleasePurchase();
    });
    if (Text* label = initialText.Get())
        TweenScale(label->transform(), 0.24f, 0.2f).Repeat(2, RepeatKind::Yoyo).WhenDone(complete);
    else
        DelayedCall(*this, 0.4f, complete);
    // Has to follow HoldCommits, or the purchase could be committed without the tutorial step.
    if (BuyManager* shop = BuyManager::Instance.Get())
        shop->IncomeMultiplierInternalLogic();  // the purchase
}

// Reached from the normal end, from the 1 s fallback and from OnDestroy. The first call releases
// and clears the flag, the later ones do nothing.
void IncreaseRevenueEffect::ReleasePurchase() {
    if (!holdingPurchase_) return;
    holdingPurchase_ = false;
    SaveStore::ReleaseCommits();
}

// Destroying the component between the purchase and the step must not leave the store's commits
// held.
void IncreaseRevenueEffect::OnDestroy() {
    ReleasePurchase();
}

// Moves and resizes toScale from the start rectangle to the end one over time seconds, after
// delay. Only anchored offset and extra size are blended, so all three objects need canvas
// rectangles with matching anchors; if one is missing the routine ends quietly.
Routine IncreaseRevenueEffect::ScaleTween(Ref<SceneObject> start, Ref<SceneObject> end,
                                          Ref<SceneObject> toScale, float time, float delay) {
    co_await WaitSeconds(delay);
    SceneObject* a = start.Get();
    SceneObject* b = end.Get();
    if (!a || !b || !a->widgetRect() || !b->widgetRect()) co_return;
    // Both ends are read once, after the delay, so moving the marker rectangles later does not
    // bend a running tween.
    Vector2 fromPosition = a->widgetRect()->anchorOffset,
            toPosition = b->widgetRect()->anchorOffset;
    Vector2 fromSize = a->widgetRect()->extraSize, toSize = b->widgetRect()->extraSize;
    float t = 0;
    while (true) {
        co_await NextFrame();
        // Looked up again each frame, as the highlight may be gone after the wait.
        SceneObject* target = toScale.Get();
        if (!target || !target->widgetRect()) co_return;
        WidgetRect& rect = *target->widgetRect();
        // With time 0.3 and frames of 0.03 s, t grows by 0.1 a frame, so the highlight is halfway
        // after five.
        t += Time::frameSeconds() / time;
        // A frame that oversteps the end writes the exact goal, so no rounding or overshoot
        // remains.
        if (t > 1) {
            rect.anchorOffset = toPosition;
            rect.extraSize = toSize;
            co_return;
        }
        float k = std::clamp(t, 0.0f, 1.0f);
        rect.anchorOffset = fromPosition + (toPosition - fromPosition) * k;
        rect.extraSize = fromSize + (toSize - fromSize) * k;
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<IncreaseRevenueEffect>("IncreaseRevenueEffect")
        .Field("initialText", &IncreaseRevenueEffect::initialText)
        .Field("plusText", &IncreaseRevenueEffect::plusText)
        .Field("incrementText", &IncreaseRevenueEffect::incrementText)
        .Field("toScaleRect", &IncreaseRevenueEffect::toScaleRect)
        .Field("imageInitialRect", &IncreaseRevenueEffect::imageInitialRect)
        .Field("imageTargetRect", &IncreaseRevenueEffect::imageTargetRect)
        .Field("increaseParticles", &IncreaseRevenueEffect::increaseParticles)
        .Field("increaseRevenueBtn", &IncreaseRevenueEffect::increaseRevenueBtn)
        .Field("handImage", &IncreaseRevenueEffect::handImage)
        .Field("handImageColor", &IncreaseRevenueEffect::handImageColor)
        .Method("ShowEffect", &IncreaseRevenueEffect::ShowEffect)
        .Register();
}  // namespace

}  // namespace bt
