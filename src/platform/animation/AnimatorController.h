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

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Value.h"

namespace bt {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimationEventDef {
    float time = 0;  // seconds into the clip
    std::string function;
    Value argument;  // none, or the one argument the method takes
};

struct AnimationClipDef {
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEventDef> events;  // in time order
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
    [[nodiscard]] static std::shared_ptr<const AnimatorController> Load(std::string_view name,
                                                                        std::string* error = nullptr);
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
};

// The id of a parameter or state name, the same on every run (32-bit FNV-1a).
[[nodiscard]] constexpr int StringToHash(std::string_view name) noexcept {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace bt
