#pragma once
// An object's animation state machine. `controller` names an asset in assets/animators/; it is
// loaded on first use. Every Update (while enabled and active) the animator:
//   1. tries the transitions whose conditions hold (Any first, then the current state's; a
//      trigger used by the transition taken is consumed) and switches at most once;
//   2. advances the current state by Time::frameSeconds * speed * the state's speed, firing each
//      clip event exactly once per pass of the clip over its time (also many passes in one
//      long frame), by calling the named method on every component of this object that has it;
//   3. tells the state's behaviours OnStateUpdate.
// Entering a state calls OnStateEnter of its behaviours, leaving it OnStateExit. An event at
// time 0 fires on entering its state. The state is kept while the object is inactive.
//   4. poses the joints its clips key (child objects by name, see AnimatorController.h):
//      each keyed joint takes its pose in the scene plus the clip's offset at the state's
//      time, blended in from the previous pose after a state change; joints the current clip
//      does not key go back to their pose in the scene. A disabled animator leaves the joints
//      where they are (a ragdoll takes them over).
//
// A load error (logged once, naming the file and the entry) leaves the animator idle: every
// call is then a quiet no-op.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateHook.h"
#include "platform/runtime/Component.h"

namespace bt {

class Animator : public Component {
  public:
    Animator() = default;
    Animator(const Animator& other);  // copies the scene-file fields; runtime state starts afresh

    // --- scene-file fields
    std::string controller;  // asset name
    float speed = 1;

    // --- parameters, by name or by ParameterId(name)
    [[nodiscard]] static int ParameterId(std::string_view name) noexcept {
        return bt::ParameterId(name);
    }
    void SetFloat(std::string_view name, float value) { SetFloat(ParameterId(name), value); }
    void SetFloat(int id, float value);
    [[nodiscard]] float GetFloat(std::string_view name) { return GetFloat(ParameterId(name)); }
    [[nodiscard]] float GetFloat(int id);
    void SetInteger(std::string_view name, int value) { SetInteger(ParameterId(name), value); }
    void SetInteger(int id, int value);
    [[nodiscard]] int GetInteger(std::string_view name) { return GetInteger(ParameterId(name)); }
    [[nodiscard]] int GetInteger(int id);
    void SetBool(std::string_view name, bool value) { SetBool(ParameterId(name), value); }
    void SetBool(int id, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) { return GetBool(ParameterId(name)); }
    [[nodiscard]] bool GetBool(int id);
    void SetTrigger(std::string_view name) { SetTrigger(ParameterId(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(ParameterId(name)); }
    void ResetTrigger(int id);

    // --- states
    void Play(std::string_view stateName, float normalizedTime = 0);
    [[nodiscard]] std::string GetCurrentStateName();
    [[nodiscard]] bool IsInState(std::string_view stateName);
    [[nodiscard]] float normalizedTime();
    [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo();
    [[nodiscard]] bool IsLoaded();  // the controller is loaded and usable
    // By-name wrappers for the console and bindings.
    void SetTriggerByName(std::string name) { SetTrigger(name); }
    void PlayState(std::string stateName) { Play(stateName); }

    // The joint of that name under `root` (not `root` itself), nearest first; null if none.
    [[nodiscard]] static Transform* FindJoint(const Transform& root, std::string_view name);

    // --- frame
    void Update() override;
    void Advance(float seconds);  // one Update's work for the given state time

  private:
    struct Runtime {
        std::shared_ptr<const AnimatorController> controller;
        std::vector<float> values;  // one per parameter; bools and triggers 0 or 1
        std::vector<std::vector<std::shared_ptr<StateHook>>> behaviours;
        std::vector<std::string> warned;  // parameter ids and event functions already reported
        int state = -1;
        float time = 0;          // seconds into the current state (across passes)
        bool freshEntry = true;  // events at time 0 are still due
        unsigned serial = 0;     // bumped on every state change, to stop stale event loops
        bool failed = false;
        // Joints, one per AnimatorController::joints; found on the first posed frame.
        struct Joint {
            Ref<SceneObject> object;
            Vector3 restPosition{0};
            Quaternion restRotation{1, 0, 0, 0};
            Vector3 fromPosition{0};  // the pose the last state change blends from
            Quaternion fromRotation{1, 0, 0, 0};
        };
        std::vector<Joint> joints;
        bool jointsBound = false;
        float blendElapsed = 0;
    };

    Runtime* Ready();
    float* Slot(int id, AnimatorParameterType type, bool forWrite);
    void WarnOnce(const std::string& key, const std::string& text);
    [[nodiscard]] bool ConditionsHold(const AnimatorTransitionDef& t) const;
    bool TryTransitions(bool exitTimeOnly);
    void Enter(int state, float normalized);
    void FireEvents(float from, float to, bool includeFrom);
    void FireEvent(const AnimationEventDef& e);
    void BindJoints();
    void ApplyPoses(float seconds);

    std::shared_ptr<Runtime> rt_;  // per instance; a copy makes its own
};

}  // namespace bt
