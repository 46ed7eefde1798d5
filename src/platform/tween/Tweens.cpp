/*
 * Builds tweens over transforms, colours and plain values by wrapping access to the target in a
 * core and handing it to the TweenManager of the owner's world. Each factory ends in Make and
 * writes nothing to the target itself. The manager later drives the core: Capture once for the
 * start, Apply with the eased progress on each step, Increment between accumulating passes.
 * ValueCore blends a value, RotateCore turns a transform, PunchCore swings around the start, and
 * NothingCore is there only to carry a callback.
 */
#include "platform/tween/Tweens.h"

#include <cmath>
#include <numbers>

#include "platform/runtime/World.h"
#include "platform/tween/TweenManager.h"

namespace bt {

TweenOwner::TweenOwner(SceneObject& object) : world(&object.world()), alive(&object) {}
TweenOwner::TweenOwner(const Component& component) : world(&component.world()), alive(&component) {}
// A transform's tweens belong to its scene object, so StopTweens given either one finds them.
TweenOwner::TweenOwner(Transform& transform)
    : world(&transform.sceneObject().world()), alive(&transform.sceneObject()) {}

namespace {

// Blends that give exactly a at 0 and exactly b at 1.
float Blend(float a, float b, float e) {
    // The shorter a + (b - a) * e could miss b by a rounding error at e = 1. An e outside 0 to 1
    // goes past the ends: from 2 to 10, 1.25 gives 12.
    return a * (1 - e) + b * e;
}
Vector2 Blend(Vector2 a, Vector2 b, float e) {
    return a * (1 - e) + b * e;
}
Vector3 Blend(Vector3 a, Vector3 b, float e) {
    return a * (1 - e) + b * e;
}
Color Blend(const Color& a, const Color& b, float e) {
    return {Blend(a.r, b.r, e), Blend(a.g, b.g, e), Blend(a.b, b.b, e), Blend(a.a, b.a, e)};
}
template <class T>
T Plus(const T& a, const T& b) {
    return a + b;
}
Color Plus(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
template <class T>
T Minus(const T& a, const T& b) {
    return a - b;
}
Color Minus(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// Tweens one value. After Capture the getter is not asked again, so changes others make to the
// value are overwritten on the next step. The captured pair keeps the first pass for Restart,
// because Increment moves the working pair on.
template <class T>
class ValueCore final : public TweenCore {
  public:
    ValueCore(std::function<T()> get, std::function<void(T)> set, T to)
        : get_(std::move(get)), set_(std::move(set)), given_(to) {}

    void Capture(bool relative) override {
        start_ = get_();
        // With a start of 3 and a given value of 2, a relative tween ends at 5, an absolute one at
        // 2.
        end_ = relative ? Plus(start_, given_) : given_;
        capturedStart_ = start_;
        capturedEnd_ = end_;
    }
    void Apply(float e) override { set_(Blend(start_, end_, e)); }
    void Increment() override {
        // The next pass begins where this one ended and covers the same distance: 0 to 5 becomes 5
        // to 10.
        T change = Minus(end_, start_);
        start_ = end_;
        end_ = Plus(end_, change);
    }
    void ResetToCaptured() override {
        start_ = capturedStart_;
        end_ = capturedEnd_;
    }
    void SwapForFrom() override {
        std::swap(start_, end_);
        // The saved pair is swapped too, or a Restart would run the tween in its old direction.
        std::swap(capturedStart_, capturedEnd_);
    }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T given_;
    T start_{}, end_{}, capturedStart_{}, capturedEnd_{};
};

// Turns a transform in world or local space. Fast slerps between two quaternions, FastBeyond360
// blends Euler angles so that turns over 360 degrees are kept, and the two AddOn modes lay a
// growing part of add_ on the pass's start. Capture fills the data for all four modes, whichever
// is in use.
class RotateCore final : public TweenCore {
  public:
    RotateCore(Transform& t, bool local, Vector3 euler, TurnMode mode)
        : t_(&t), local_(local), given_(euler), mode_(mode) {}

    void Capture(bool relative) override {
        startQ_ = Read();
        startE_ = EulerFromQuaternion(startQ_);
        // relative changes only the end; the AddOn modes work from add_ and so turn by the given
        // angles either way.
        endE_ = relative ? startE_ + given_ : given_;
        endQ_ = QuaternionFromEuler(endE_);
        add_ = given_;
        Save();
    }
    void Apply(float e) override {
        switch (mode_) {
            case TurnMode::Fast:
                // slerp takes the shorter way round, so 0 to 270 degrees about one axis turns back
                // by 90. Progress past either end is held there, which makes the ends exact and
                // hides an ease's overshoot.
                Write(e <= 0 ? startQ_ : e >= 1 ? endQ_ : glm::slerp(startQ_, endQ_, e));
                break;
            case TurnMode::FastBeyond360:
                Write(QuaternionFromEuler(Blend(startE_, endE_, e)));
                break;
            case TurnMode::AddOnOwnAxes:
                // Multiplying on the right turns about the object's own axes; on the left, as
                // below, about the world's, or the parent's for a local rotation.
                Write(startQ_ * QuaternionFromEuler(add_ * e));
                break;
            case TurnMode::AddOnWorldAxes:
                Write(QuaternionFromEuler(add_ * e) * startQ_);
                break;
        }
    }
    void Increment() override {
        switch (mode_) {
            case TurnMode::Fast: {
                // The turn from start to end is laid on the end again: 0 to 90 degrees becomes 90
                // to 180. Normalising stops rounding errors from building up over many passes.
                Quaternion change = endQ_ * glm::inverse(startQ_);
                startQ_ = endQ_;
                endQ_ = glm::normalize(change * endQ_);
                break;
            }
            case TurnMode::FastBeyond360: {
                // For example, 0 to 450 degrees wraps by 360 and becomes 90 to 540: the same pose
                // and the same distance.
                Vector3 change = endE_ - startE_;
                // Keep the angles small so endless loops do not lose precision.
                Vector3 wrap = glm::floor(endE_ / 360.0f) * 360.0f;
                startE_ = endE_ - wrap;
                endE_ = startE_ + change;
                break;
            }
            case TurnMode::AddOnOwnAxes:
                startQ_ = glm::normalize(startQ_ * QuaternionFromEuler(add_));
                break;
            case TurnMode::AddOnWorldAxes:
                startQ_ = glm::normalize(QuaternionFromEuler(add_) * startQ_);
                break;
        }
    }
    void ResetToCaptured() override {
        startQ_ = savedStartQ_;
        endQ_ = savedEndQ_;
        startE_ = savedStartE_;
        endE_ = savedEndE_;
        add_ = savedAdd_;
    }
    void SwapForFrom() override {
        std::swap(startQ_, endQ_);
        std::swap(startE_, endE_);
        if (mode_ == TurnMode::AddOnOwnAxes) startQ_ = endQ_ * QuaternionFromEuler(add_);
        if (mode_ == TurnMode::AddOnWorldAxes) startQ_ = QuaternionFromEuler(add_) * endQ_;
        if (mode_ == TurnMode::AddOnOwnAxes || mode_ == TurnMode::AddOnWorldAxes) add_ = -add_;
        // Saved again so that Restart and Rewind go back to the swapped start.
        Save();
    }

  private:
    Quaternion Read() const { return local_ ? t_->localRotation : t_->rotation(); }
    void Write(const Quaternion& q) {
        if (local_)
            t_->localRotation = q;
        else
            t_->SetRotation(q);
    }
    void Save() {
        savedStartQ_ = startQ_;
        savedEndQ_ = endQ_;
        savedStartE_ = startE_;
        savedEndE_ = endE_;
        savedAdd_ = add_;
    }

    Transform* t_;  // safe: the tween is checked against its object's life before every step
    bool local_;
    Vector3 given_;
    TurnMode mode_;
    Quaternion startQ_{1, 0, 0, 0}, endQ_{1, 0, 0, 0}, savedStartQ_{1, 0, 0, 0},
        savedEndQ_{1, 0, 0, 0};
    Vector3 startE_{0}, endE_{0}, add_{0}, savedStartE_{0}, savedEndE_{0}, savedAdd_{0};
};

// Swings a vector around its start and brings it back. Both ends of a pass are the same value, so
// there is nothing to accumulate, reset or swap, and those methods are empty.
class PunchCore final : public TweenCore {
  public:
    PunchCore(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch,
              int vibrato, float elasticity)
        : get_(std::move(get)),
          set_(std::move(set)),
          punch_(punch),
          vibrato_(std::max(1, vibrato)),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

    void Capture(bool) override { start_ = get_(); }
    void Apply(float e) override {
        if (e <= 0 || e >= 1) return set_(start_);
        // vibrato_ counts half swings. With 10 of them, e = 0.05 gives 0.95 of the punch, and e =
        // 0.15 swings to the other side by 0.85 times elasticity_. An elasticity of 0 keeps the
        // motion on the punch's side.
        float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato_) * e);
        if (swing < 0) swing *= elasticity_;
        set_(start_ + punch_ * (swing * (1 - e)));
    }
    void Increment() override {}
    void ResetToCaptured() override {}
    void SwapForFrom() override {}

  private:
    std::function<Vector3()> get_;
    std::function<void(Vector3)> set_;
    Vector3 punch_;
    int vibrato_;
    float elasticity_;
    Vector3 start_{0};
};

class NothingCore final : public TweenCore {
  public:
    void Capture(bool) override {}
    void Apply(float) override {}
    void Increment() override {}
    void ResetToCaptured() override {}
    void SwapForFrom() override {}
};

Tween Make(TweenOwner owner, std::unique_ptr<TweenCore> core, float duration) {
    return TweenManager::Of(*owner.world).Add(*owner.alive, std::move(core), duration);
}

template <class T>
Tween MakeValue(TweenOwner owner, std::function<T()> get, std::function<void(T)> set, T to,
                float duration) {
    return Make(owner, std::make_unique<ValueCore<T>>(std::move(get), std::move(set), to),
                duration);
}

// One axis of a vector read and written through the transform.
template <class Get, class Set>
Tween MakeAxis(Transform& t, int axis, float to, float duration, Get get, Set set) {
    Transform* p = &t;
    return MakeValue<float>(
        t, [p, axis, get] { return get(*p)[axis]; },
        [p, axis, get, set](float v) {
            // Reads the vector afresh on each step and replaces one axis, so X and Y tweens can
            // run together and other code can move the remaining axes.
            Vector3 now = get(*p);
            now[axis] = v;
            set(*p, now);
        },
        to, duration);
}

Vector3 WorldPos(Transform& t) {
    return t.position();
}
void SetWorldPos(Transform& t, Vector3 v) {
    t.SetPosition(v);
}
Vector3 LocalPos(Transform& t) {
    return t.localPosition;
}
void SetLocalPos(Transform& t, Vector3 v) {
    t.localPosition = v;
}

}  // namespace

Tween TweenMove(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return MakeValue<Vector3>(
        t, [p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, to, duration);
}
Tween TweenMoveX(Transform& t, float to, float d) {
    return MakeAxis(t, 0, to, d, WorldPos, SetWorldPos);
}
Tween TweenMoveY(Transform& t, float to, float d) {
    return MakeAxis(t, 1, to, d, WorldPos, SetWorldPos);
}
Tween TweenMoveZ(Transform& t, float to, float d) {
    return MakeAxis(t, 2, to, d, WorldPos, SetWorldPos);
}

Tween TweenLocalMove(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return MakeValue<Vector3>(
        t, [p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, to,
        duration);
}
Tween TweenLocalMoveX(Transform& t, float to, float d) {
    return MakeAxis(t, 0, to, d, LocalPos, SetLocalPos);
}
Tween TweenLocalMoveY(Transform& t, float to, float d) {
    return MakeAxis(t, 1, to, d, LocalPos, SetLocalPos);
}
Tween TweenLocalMoveZ(Transform& t, float to, float d) {
    return MakeAxis(t, 2, to, d, LocalPos, SetLocalPos);
}

Tween TweenRotate(Transform& t, Vector3 euler, float duration, TurnMode mode) {
    return Make(t, std::make_unique<RotateCore>(t, false, euler, mode), duration);
}
Tween TweenLocalRotate(Transform& t, Vector3 euler, float duration, TurnMode mode) {
    return Make(t, std::make_unique<RotateCore>(t, true, euler, mode), duration);
}
Tween TweenRotateQuaternion(Transform& t, Quaternion to, float duration) {
    // Goes through Euler angles because RotateCore takes its end in that form; Capture turns it
    // back into a quaternion for Fast.
    return TweenRotate(t, EulerFromQuaternion(to), duration, TurnMode::Fast);
}

Tween TweenScale(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return MakeValue<Vector3>(
        t, [p] { return p->relativeScale; }, [p](Vector3 v) { p->relativeScale = v; }, to,
        duration);
}
Tween TweenScale(Transform& t, float to, float duration) {
    return TweenScale(t, Vector3(to), duration);
}

Tween TweenPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
    Transform* p = &t;
    auto core = std::make_unique<PunchCore>([p] { return p->localPosition; },
                                            [p](Vector3 v) { p->localPosition = v; }, punch,
                                            vibrato, elasticity);
    // The sine and the fade in PunchCore are already the curve, so it wants plain time; another
    // ease would bunch up the swings.
    return Make(t, std::move(core), duration).Easing(Ease::Linear);
}
Tween TweenPunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    auto core = std::make_unique<PunchCore>([p] { return p->relativeScale; },
                                            [p](Vector3 v) { p->relativeScale = v; }, punch,
                                            vibrato, elasticity);
    return Make(t, std::move(core), duration).Easing(Ease::Linear);
}
Tween TweenPunchRotation(Transform& t, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
    Transform* p = &t;
    // Punched as Euler offsets from the starting rotation, so the swing never wraps.
    auto base = std::make_shared<Quaternion>(t.localRotation);
    // Both lambdas share one base: the getter stores the rotation at Capture and reports a zero
    // offset, and the setter lays each offset on it. A punch with a delay therefore swings around
    // the rotation found when the delay ends.
    auto core = std::make_unique<PunchCore>(
        [p, base] {
            *base = p->localRotation;
            return Vector3(0);
        },
        [p, base](Vector3 v) { p->localRotation = *base * QuaternionFromEuler(v); }, punch, vibrato,
        elasticity);
    return Make(t, std::move(core), duration).Easing(Ease::Linear);
}

Tween TweenColor(TweenOwner owner, std::function<Color()> get, std::function<void(Color)> set,
                 Color to, float duration) {
    return MakeValue<Color>(owner, std::move(get), std::move(set), to, duration);
}
Tween TweenFade(TweenOwner owner, std::function<Color()> get, std::function<void(Color)> set,
                float alpha, float duration) {
    // The colour is read again on each step, so changes to red, green and blue survive. A
    // TweenColor running on the same target writes alpha too; the one made later wins, as tweens
    // step in creation order.
    auto getAlpha = [get] { return get().a; };
    auto setAlpha = [get, set](float a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return MakeValue<float>(owner, getAlpha, setAlpha, alpha, duration);
}
Tween TweenValue(TweenOwner owner, std::function<float()> get, std::function<void(float)> set,
                 float to, float duration) {
    return MakeValue<float>(owner, std::move(get), std::move(set), to, duration);
}
Tween TweenValue(TweenOwner owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                 Vector2 to, float duration) {
    return MakeValue<Vector2>(owner, std::move(get), std::move(set), to, duration);
}
Tween TweenValue(TweenOwner owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                 Vector3 to, float duration) {
    return MakeValue<Vector3>(owner, std::move(get), std::move(set), to, duration);
}

Tween TweenFloat(TweenOwner owner, float from, float to, float duration,
                 std::function<void(float)> onValue) {
    // The start is this constant rather than a value read back, so a relative tween ends at from +
    // to.
    auto start = from;
    return MakeValue<float>(
        owner, [start] { return start; },
        [cb = std::move(onValue)](float v) {
            if (cb) cb(v);
        },
        to, duration);
}

Tween DelayedCall(TweenOwner owner, float delay, std::function<void()> callback) {
    // With a duration of 0 the manager finishes the tween on the step that uses up the delay: for
    // a delay of 0.5 and steps of 0.2, the callback runs on the third. Without a delay it still
    // waits for the manager's next step.
    return Make(owner, std::make_unique<NothingCore>(), 0)
        .Delay(delay)
        .WhenDone(std::move(callback));
}

int StopTweens(TweenOwner owner, bool complete) {
    // A null manager means this world has no tweens to stop, so the count is 0.
    TweenManager* m = owner.world->FindService<TweenManager>();
    return m ? m->KillTweensOf(*owner.alive, complete) : 0;
}

}  // namespace bt
