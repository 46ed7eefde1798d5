/*
 * Turns a component's stored settings into one running tween and passes play, pause, rewind and
 * similar requests on to it. The fields are registered by name for loading. Start, Restart and
 * Play each call Build when no live tween is held, and Build reads the fields as they stand at
 * that moment and keeps the handle in tween_. The other controls go straight to that handle and
 * build nothing. Changing a field therefore has no effect on a tween already made; it counts from
 * the next Build.
 */
#include "platform/tween/TweenAnimation.h"

#include <array>
#include <string_view>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenColorTargets.h"
#include "platform/tween/Tweens.h"

namespace bt {
namespace {

// A name's position here is the enum value it stands for, both when reading and when writing, so
// this order and that of TweenAnimationType must change together.
constexpr std::array<std::string_view, 10> kTypeNames = {
    "Move",  "LocalMove", "Rotate",        "LocalRotate", "Scale",
    "Color", "Fade",      "PunchPosition", "PunchScale",  "PunchRotation"};
// Same order as RepeatKind: Restart 0, Yoyo 1, Accumulate 2.
constexpr std::array<std::string_view, 3> kLoopNames = {"Restart", "Yoyo", "Accumulate"};

// Reads an enum from its exact, case-sensitive name or from its index in the table. On failure out
// keeps its earlier value and error says why.
template <class E, size_t N>
bool ReadNamed(const Json& j, E& out, const std::array<std::string_view, N>& names,
               std::string_view what, std::string& error) {
    if (j.is_string()) {
        auto text = j.get<std::string>();
        for (size_t i = 0; i < N; ++i) {
            if (names[i] == text) return out = static_cast<E>(i), true;
        }
        error = "unknown " + std::string(what) + " '" + text + "'";
        return false;
    }
    if (j.is_number_integer()) {
        long long n = j.get<long long>();
        // The range check comes before the cast, so no number outside the table becomes an enum
        // value. With the three loop names, 1 gives Yoyo and 3 is refused.
        if (n >= 0 && n < static_cast<long long>(N)) return out = static_cast<E>(n), true;
        error = std::string(what) + " number " + std::to_string(n) + " is out of range";
        return false;
    }
    error = "expected a " + std::string(what) + " name or number";
    return false;
}

// The initialiser matters for its effect, not its value: it registers the type during static
// initialisation, without a call from elsewhere.
[[maybe_unused]] const bool kRegistered =
    Reflect<TweenAnimation>("TweenAnimation")
        .Field("animationType", &TweenAnimation::animationType)
        .Field("target", &TweenAnimation::target)
        .Field("endValueV3", &TweenAnimation::endValueV3)
        .Field("endValueFloat", &TweenAnimation::endValueFloat)
        .Field("endValueColor", &TweenAnimation::endValueColor)
        .Field("useFloatForScale", &TweenAnimation::useFloatForScale)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("easeType", &TweenAnimation::easeType)
        .Field("loops", &TweenAnimation::loops)
        .Field("repeatKind", &TweenAnimation::repeatKind)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("autoKill", &TweenAnimation::autoKill)
        .Field("isRelative", &TweenAnimation::isRelative)
        .Field("isFrom", &TweenAnimation::isFrom)
        .Field("isIndependentUpdate", &TweenAnimation::isIndependentUpdate)
        .Field("vibrato", &TweenAnimation::vibrato)
        .Field("elasticity", &TweenAnimation::elasticity)
        .Field("id", &TweenAnimation::id)
        .Method("Restart", &TweenAnimation::Restart)
        .Method("RestartTweens", &TweenAnimation::RestartTweens)
        .Method("Play", &TweenAnimation::Play)
        .Method("PlayTweens", &TweenAnimation::PlayTweens)
        .Method("Pause", &TweenAnimation::Pause)
        .Method("PauseTweens", &TweenAnimation::PauseTweens)
        .Method("Rewind", &TweenAnimation::Rewind)
        .Method("Complete", &TweenAnimation::Complete)
        .Method("Kill", &TweenAnimation::Kill)
        .Register();

}  // namespace

void TweenAnimation::Start() {
    if (tween_.IsActive()) return;  // already built by an early call
    if (!Build()) return;
    // The tween is made first and then paused, so with autoPlay off a later Play finds it ready.
    // Restart and Play don't look at autoPlay when they build.
    if (!autoPlay) tween_.Pause();
}

// The tween may run on another object named by target, which can outlive this component, so it has
// to be ended here. WhenDone is not called.
void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

// Makes a new tween from the fields and returns false if there is nothing to tween. It replaces
// the handle without killing the old tween, so callers first check that tween_ is inactive.
bool TweenAnimation::Build() {
    SceneObject* object = target ? target.Get() : &sceneObject();
    Transform& t = object->transform();
    const bool punch = animationType == TweenAnimationType::PunchPosition ||
                       animationType == TweenAnimationType::PunchScale ||
                       animationType == TweenAnimationType::PunchRotation;
    // Held locally until fully set up, so the early return for a missing colour component leaves
    // tween_ as it was.
    Tween made;
    switch (animationType) {
        case TweenAnimationType::Move:
            made = TweenMove(t, endValueV3, duration);
            break;
        case TweenAnimationType::LocalMove:
            made = TweenLocalMove(t, endValueV3, duration);
            break;
        case TweenAnimationType::Rotate:
            made = TweenRotate(t, endValueV3, duration, TurnMode::FastBeyond360);
            break;
        case TweenAnimationType::LocalRotate:
            made = TweenLocalRotate(t, endValueV3, duration, TurnMode::FastBeyond360);
            break;
        case TweenAnimationType::Scale:
            made = TweenScale(t, useFloatForScale ? Vector3(endValueFloat) : endValueV3, duration);
            break;
        case TweenAnimationType::PunchPosition:
            made = TweenPunchPosition(t, endValueV3, duration, vibrato, elasticity);
            break;
        case TweenAnimationType::PunchScale:
            made = TweenPunchScale(t, endValueV3, duration, vibrato, elasticity);
            break;
        case TweenAnimationType::PunchRotation:
            made = TweenPunchRotation(t, endValueV3, duration, vibrato, elasticity);
            break;
        case TweenAnimationType::Color:
        case TweenAnimationType::Fade: {
            const ColorAccess* access = nullptr;
            Component* c = TweenColorTargets::Find(*object, &access);
            if (!c) {
                Log::Warning("TweenAnimation on '" + object->Path() +
                             "': no component with a colour to tween");
                return false;
            }
            // The lambdas outlive this call and the component may be destroyed meanwhile, so they
            // hold a Ref and test it each time: reading then gives a default colour and writing
            // does nothing. The access pointer is kept as it is and must stay valid as long as the
            // tween.
            Ref<Component> ref(c);
            auto get = [ref, access] { return ref ? access->get(*ref.Get()) : Color{}; };
            auto set = [ref, access](Color v) {
                if (ref) access->set(*ref.Get(), v);
            };
            made = animationType == TweenAnimationType::Color
                       ? TweenColor(*c, get, set, endValueColor, duration)
                       : TweenFade(*c, get, set, endValueFloat, duration);
            break;
        }
    }
    made.Delay(delay)
        .Repeat(loops, repeatKind)
        .AutoRemove(autoKill)
        .SetUnscaled(isIndependentUpdate);
    // Punches skip isRelative and isFrom. Their ease is replaced only when easeType differs from
    // OutQuad, the default, so a punch set to OutQuad keeps the ease it was made with.
    if (!punch)
        made.Easing(easeType).ByOffset(isRelative);
    else if (easeType != kDefaultEase)
        made.Easing(easeType);
    // Comes after ByOffset because it is applied at once, not merely stored as a setting.
    if (isFrom && !punch) made.TowardsCurrent();
    tween_ = made;
    return true;
}

void TweenAnimation::Restart() {
    // A tween removed at its end has lost its start values, so the new one runs from where the
    // object is now. A relative move by 1 from 0 ends at 1: with autoKill on, Restart then goes
    // from 1 to 2; with it off, from 0 to 1 again.
    if (!tween_.IsActive()) {
        Build();
        return;
    }
    tween_.Restart();
}

void TweenAnimation::Play() {
    // Called before Start, this builds the tween playing, and Start then leaves it alone even if
    // autoPlay is off.
    if (!tween_.IsActive()) {
        Build();
        return;
    }
    tween_.Play();
}

// Not remembered when no tween exists yet: Start still plays under autoPlay.
void TweenAnimation::Pause() {
    tween_.Pause();
}
void TweenAnimation::Rewind() {
    tween_.Rewind();
}
void TweenAnimation::Complete() {
    tween_.Complete();
}
// Leaves the handle inactive, so a later Play or Restart builds afresh from the current fields.
void TweenAnimation::Kill() {
    tween_.Kill();
}

bool FieldCodec<TweenAnimationType>::Read(const Json& j, TweenAnimationType& out,
                                          const LoadContext&, std::string& e) {
    return ReadNamed(j, out, kTypeNames, "animation type", e);
}
Value FieldCodec<TweenAnimationType>::Get(const TweenAnimationType& v) {
    return Value{std::string(kTypeNames[static_cast<size_t>(v)])};
}
bool FieldCodec<RepeatKind>::Read(const Json& j, RepeatKind& out, const LoadContext&,
                                  std::string& e) {
    return ReadNamed(j, out, kLoopNames, "loop type", e);
}
// Writes the name even if the value was read as a number: 1 comes back as "Yoyo". The value
// indexes the table directly, so it must be a declared RepeatKind.
Value FieldCodec<RepeatKind>::Get(const RepeatKind& v) {
    return Value{std::string(kLoopNames[static_cast<size_t>(v)])};
}

}  // namespace bt
