#pragma once
// An animator's state machine, loaded once by name from assets/animators/NAME.json and shared
// by every animator that names it.
//
//   {"parameters": [{"name": "Slap", "type": "trigger"},
//                   {"name": "MyTurn", "type": "float", "default": 0}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
//               {"name": "Slap", "speed": 1, "clip": {"length": 0.8, "events":
//                    [{"time": 0.4, "function": "OnSlapHit"}]},
//                "behaviours": ["ResetTriggerState",
//                               {"type": "SwitchBoolState", "fields": {"NewValue": true}}]}],
//    "transitions": [{"from": "Any", "to": "Slap", "conditions":
//                        [{"parameter": "Slap", "mode": "If"}]},
//                    {"from": "Slap", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
//
// Parameter types: float, int, bool, trigger. Condition modes: If, IfNot (bools, triggers),
// Greater, Less, Equals, NotEqual (numbers). "Any" as `from` means from every state; Any
// transitions are tried before a state's own, each list in file order. A transition with an
// exit time may fire once the state's normalised time has reached it. `duration` (a blend
// time) is kept but states switch at once. `canTransitionToSelf` (default false) lets an Any
// transition restart the state it leads to.
//
// A clip may key the joints of its figure: child objects found by name anywhere under the
// animator's object ("Hips", "Spine", "Head", "UpperArm.L", "LowerArm.L", "UpperLeg.R", ...).
// Keys are offsets from the joint's pose in the scene, so one clip fits every body whose joints
// carry those names; a joint the figure lacks is skipped.
//
//    "clip": {"length": 0.8, "poses": [
//        {"joint": "UpperArm.R", "keys": [{"time": 0, "rotation": [0, 0, 0]},
//                                         {"time": 0.15, "rotation": [-80, 30, 0]}]},
//        {"joint": "Hips", "keys": [{"time": 0, "position": [0, 0, 0]},
//                                   {"time": 1, "position": [0, 0.02, 0]}]}]}
//
// rotation: Euler degrees turned after the joint's own; position: metres added to its own.
// A key without one of them takes the neighbouring keys' value (none: no offset). Keys are
// blended linearly (rotations along the shortest arc); entering a state blends from the pose
// the figure had over `blend` seconds of the clip (default 0.1).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Math.h"
#include "platform/runtime/Value.h"

namespace bt {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // ParameterId(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimationEventDef {
    float time = 0;  // seconds into the clip
    std::string function;
    Value argument;  // none, or the one argument the method takes
};

struct PoseKeyDef {
    float time = 0;             // seconds into the clip
    Vector3 rotation{0, 0, 0};  // Euler degrees, after the joint's own rotation
    Vector3 position{0, 0, 0};  // added to the joint's own position
};

struct PoseTrackDef {
    std::string joint;             // a child object's name
    std::vector<PoseKeyDef> keys;  // in time order, at least one
    bool hasRotation = false, hasPosition = false;
    // The offsets at a time of the clip (held before the first key and after the last).
    [[nodiscard]] Quaternion RotationAt(float time) const;
    [[nodiscard]] Vector3 PositionAt(float time) const;
};

struct AnimationClipDef {
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEventDef> events;  // in time order
    std::vector<PoseTrackDef> poses;        // one per joint
    float blend = 0.1f;                     // seconds to blend in from the previous pose
};

struct BehaviourDef {
    std::string type;
    nlohmann::json fields;  // null: none
};

struct AnimatorStateDef {
    std::string name;
    int nameHash = 0;
    AnimationClipDef clip;
    float speed = 1;
    std::vector<BehaviourDef> behaviours;
    std::vector<int> jointTracks;  // per controller joint: its track in the clip, or -1
};

struct AnimatorConditionDef {
    int parameter = 0;  // index into parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransitionDef {
    int from = -1;  // state index; -1: Any
    int to = 0;
    std::vector<AnimatorConditionDef> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised
    float duration = 0;  // seconds; informational
    bool canTransitionToSelf = false;
};

class AnimatorController {
  public:
    // --- loading: cached by name; null (and `error` naming the file and the entry) on failure
    [[nodiscard]] static std::shared_ptr<const AnimatorController> Load(
        std::string_view name, std::string* error = nullptr);
    [[nodiscard]] static std::shared_ptr<const AnimatorController> Parse(std::string_view json,
                                                                         std::string_view source,
                                                                         std::string& error);
    // Puts a controller in the cache under a name (tests, generated controllers).
    static void Provide(std::string name, std::shared_ptr<const AnimatorController> controller);
    static void ClearCache();

    // --- contents
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    int defaultState = 0;

    [[nodiscard]] int FindState(std::string_view stateName) const;  // -1 if none
    [[nodiscard]] int FindParameter(int id) const;                  // -1 if none
    // Every joint a clip keys, each name once, in the order first met.
    std::vector<std::string> joints;
};

// The id of a parameter or state name, the same on every run (32-bit FNV-1a).
[[nodiscard]] constexpr int ParameterId(std::string_view name) noexcept {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace bt
