#include "economy/IncreaseRevenueEffect.h"

#include <algorithm>

#include "foundation/BoardServices.h"
#include "foundation/TutorialSteps.h"
#include "platform/runtime/GameObject.h"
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
Vector3 PlaceOf(GameObject& o) {
    if (WidgetRect* r = o.rectTransform()) return {r->anchoredPosition.x, r->anchoredPosition.y, 0};
    return o.transform().position();
}

void SetPlace(GameObject& o, Vector3 p) {
    if (WidgetRect* r = o.rectTransform())
        r->anchoredPosition = Vector2(p.x, p.y);
    else
        o.transform().SetPosition(p);
}

Tween MovePlace(GameObject& o, Vector3 to, float duration) {
    Ref<GameObject> ref(&o);
    return TweenValue(
        o, [ref] { return ref ? PlaceOf(*ref.Get()) : Vector3(0); },
        [ref](Vector3 v) {
            if (GameObject* g = ref.Get()) SetPlace(*g, v);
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
    for (Text* label : {plusText.Get(), incrementText.Get()}) {
        if (!label) continue;
        Vector3 p = PlaceOf(label->gameObject());
        SetPlace(label->gameObject(), p + Vector3(0, kDropHeight, 0));
    }
}

void IncreaseRevenueEffect::ShowEffect() {
    // Off for the effect only, so the press cannot start it twice.
    if (Button* button = increaseRevenueBtn.Get()) button->SetEnabled(false);
    if (Image* hand = handImage.Get()) HandColour(*hand, handImageColor, 0.3f).SetDelay(1.2f);
    StartRoutine(ScaleTween(imageInitialRect, imageTargetRect, toScaleRect, 0.3f, 1));
    if (Text* plus = plusText.Get()) {
        GameObject& o = plus->gameObject();
        MovePlace(o, PlaceOf(o) - Vector3(0, kDropHeight, 0), 0.4f)
            .SetEase(Ease::OutBack)
            .SetDelay(1);
    }
    Ref<IncreaseRevenueEffect> self(this);
    if (Text* increment = incrementText.Get()) {
        GameObject& o = increment->gameObject();
        MovePlace(o, PlaceOf(o) - Vector3(0, kDropHeight, 0), 0.4f)
            .SetEase(Ease::OutBack)
            .SetDelay(1.4f)
            .OnComplete([self] {
                if (IncreaseRevenueEffect* e = self.Get()) e->StageTwo();
            });
    } else {
        DelayedCall(*this, 1.8f, [self] {
            if (IncreaseRevenueEffect* e = self.Get()) e->StageTwo();
        });
    }
}

void IncreaseRevenueEffect::StageTwo() {
    StartRoutine(ScaleTween(imageTargetRect, imageInitialRect, toScaleRect, 0.3f, 0.5f));
    Text* into = initialText.Get();
    Vector3 goal = into ? PlaceOf(into->gameObject()) : Vector3(0);
    if (Text* plus = plusText.Get())
        MovePlace(plus->gameObject(), goal, 0.4f).SetEase(Ease::InBack).SetDelay(0.2f);
    Ref<IncreaseRevenueEffect> self(this);
    auto next = [self] {
        if (IncreaseRevenueEffect* e = self.Get()) e->StageThree();
    };
    if (Text* increment = incrementText.Get())
        MovePlace(increment->gameObject(), goal, 0.4f)
            .SetEase(Ease::InBack)
            .SetDelay(0.4f)
            .OnComplete(next);
    else
        DelayedCall(*this, 0.8f, next);
}

void IncreaseRevenueEffect::StageThree() {
    if (ParticleSystem* particles = increaseParticles.Get()) particles->Play();
    if (Text* plus = plusText.Get()) plus->gameObject().SetActive(false);
    if (Text* increment = incrementText.Get()) increment->gameObject().SetActive(false);
    if (Image* hand = handImage.Get()) HandColour(*hand, Color{1, 1, 1, 1}, 0.2f);
    Ref<IncreaseRevenueEffect> self(this);
    auto complete = [self] {
        BoardServices::CompleteTutorialStep(TutorialSteps::kIncome);
        // The effect is over: the income button is the shop's again (it looks pressable).
        if (IncreaseRevenueEffect* e = self.Get()) {
            if (Button* button = e->increaseRevenueBtn.Get()) button->SetEnabled(true);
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
        TweenScale(label->transform(), 0.24f, 0.2f)
            .SetLoops(2, LoopType::Yoyo)
            .OnComplete(complete);
    else
        DelayedCall(*this, 0.4f, complete);
    if (BuyManager* shop = BuyManager::Instance.Get())
        shop->IncomeMultiplierInternalLogic();  // the purchase
}

void IncreaseRevenueEffect::ReleasePurchase() {
    if (!holdingPurchase_) return;
    holdingPurchase_ = false;
    SaveStore::ReleaseCommits();
}

void IncreaseRevenueEffect::OnDestroy() {
    ReleasePurchase();
}

Routine IncreaseRevenueEffect::ScaleTween(Ref<GameObject> start, Ref<GameObject> end,
                                          Ref<GameObject> toScale, float time, float delay) {
    co_await WaitSeconds(delay);
    GameObject* a = start.Get();
    GameObject* b = end.Get();
    if (!a || !b || !a->rectTransform() || !b->rectTransform()) co_return;
    Vector2 fromPosition = a->rectTransform()->anchoredPosition,
            toPosition = b->rectTransform()->anchoredPosition;
    Vector2 fromSize = a->rectTransform()->sizeDelta, toSize = b->rectTransform()->sizeDelta;
    float t = 0;
    while (true) {
        co_await NextFrame();
        GameObject* target = toScale.Get();
        if (!target || !target->rectTransform()) co_return;
        WidgetRect& rect = *target->rectTransform();
        t += Time::deltaTime() / time;
        if (t > 1) {
            rect.anchoredPosition = toPosition;
            rect.sizeDelta = toSize;
            co_return;
        }
        float k = std::clamp(t, 0.0f, 1.0f);
        rect.anchoredPosition = fromPosition + (toPosition - fromPosition) * k;
        rect.sizeDelta = fromSize + (toSize - fromSize) * k;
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
