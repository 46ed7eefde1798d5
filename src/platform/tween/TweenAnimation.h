#pragma once
// A tween set up in a scene file and replayed by name: a locked cell's shake, a label's
// punch on each hit. It is built when the component starts (or on the first call that needs
// it) from its fields and plays at once when `autoPlay` is set. Button bindings and the
// console reach its methods by name: Restart/RestartTweens, Play/PlayTweens, Pause/PauseTweens,
// Rewind, Complete, Kill.
//
// The target is `target` when set, else this component's own object. Colour and fade tweens
// act on the target's first component registered in TweenColorTargets.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/FieldCodec.h"
#include "platform/runtime/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace bt {

enum class TweenAnimationType {
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    Color,
    Fade,
    PunchPosition,
    PunchScale,
    PunchRotation,
};

class TweenAnimation : public Component {
  public:
    // --- scene-file fields
    TweenAnimationType animationType = TweenAnimationType::Move;
    Ref<SceneObject> target;  // none: this object
    Vector3 endValueV3{0};    // move, rotate (Euler degrees), scale, punches
    float endValueFloat = 0;  // fade (alpha); a uniform scale when `useFloatForScale`
    Color endValueColor;      // colour
    bool useFloatForScale = false;
    float duration = 1;
    float delay = 0;
    Ease easeType = kDefaultEase;
    int loops = 1;  // passes; -1 forever
    RepeatKind repeatKind = RepeatKind::Restart;
    bool autoPlay = true;
    bool autoKill = true;  // the tween dies when done; Restart then builds it afresh
    bool isRelative = false;
    bool isFrom = false;
    bool isIndependentUpdate = false;  // real time, unaffected by the time scale
    int vibrato = 10;                  // punches
    float elasticity = 1;              // punches
    std::string id;                    // a free label, for finding a tween among several

    // --- control, callable by name
    void Restart();
    void Play();
    void Pause();
    void Rewind();
    void Complete();
    void Kill();
    void RestartTweens() { Restart(); }
    void PlayTweens() { Play(); }
    void PauseTweens() { Pause(); }

    [[nodiscard]] const Tween& tween() const noexcept { return tween_; }
    [[nodiscard]] bool IsPlaying() const { return tween_.IsPlaying(); }

    void Start() override;
    void OnDestroy() override;

  private:
    bool Build();  // false (and logged) when the target cannot take this kind of tween

    Tween tween_;
};

// Scene files name the kind and the loop type ("PunchScale", "Yoyo") or give their number.
template <>
struct FieldCodec<TweenAnimationType> {
    static constexpr ValueKind kind = ValueKind::Text;
    static bool Read(const Json& j, TweenAnimationType& out, const LoadContext&, std::string& e);
    static Value Get(const TweenAnimationType& v);
    static bool Set(TweenAnimationType&, const Value&) { return false; }
    static void Remap(TweenAnimationType&, const RemapFn&) {}
};
template <>
struct FieldCodec<RepeatKind> {
    static constexpr ValueKind kind = ValueKind::Text;
    static bool Read(const Json& j, RepeatKind& out, const LoadContext&, std::string& e);
    static Value Get(const RepeatKind& v);
    static bool Set(RepeatKind&, const Value&) { return false; }
    static void Remap(RepeatKind&, const RemapFn&) {}
};

}  // namespace bt
