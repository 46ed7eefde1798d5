/*
 * Runs an animation state machine over a controller that is loaded on first use. Each frame moves
 * from transitions to clip time, clip events, joint poses and finally the state's behaviours.
 * Events and behaviours may call back in and change the state midway, so a serial number that
 * grows with each state entry tells the running loops to stop. Private helpers use the runtime
 * block directly and rely on a public entry point having created and loaded it first.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

// More event calls than this in one update means a clip far shorter than the frame: the rest
// of that frame's passes are skipped rather than stalling the game.
constexpr size_t kMaxEventCallsPerUpdate = 1000;

// The initialiser does the registration during static initialisation; the bool itself is not read.
// The methods point to the by-name wrappers, since SetTrigger is overloaded and Play takes a
// second parameter. Being registered, both can also be called by a clip event on the animator's
// own object.
[[maybe_unused]] const bool kRegistered = Reflect<Animator>("Animator")
                                              .Field("controller", &Animator::controller)
                                              .Field("speed", &Animator::speed)
                                              .Method("SetTrigger", &Animator::SetTriggerByName)
                                              .Method("Play", &Animator::PlayState)
                                              .Register();

Value DefaultOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool:
            return Value{false};
        case ValueKind::Int:
            return Value{0};
        case ValueKind::Float:
            return Value{0.0f};
        case ValueKind::Double:
            return Value{0.0};
        case ValueKind::Text:
            return Value{std::string()};
        default:
            return Value{};
    }
}

}  // namespace

// The runtime block is held by shared_ptr, so copying that pointer would make two objects drive
// one state, one set of parameters and one set of joints.
Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), speed(other.speed) {}

// Creates the runtime block and loads the controller on the first call; later calls just return
// the block. Returns null when the animator cannot run, and callers then return early or give a
// default.
Animator::Runtime* Animator::Ready() {
    if (!rt_) rt_ = std::make_shared<Runtime>();
    Runtime& rt = *rt_;
    if (rt.failed) return nullptr;
    if (!rt.controller) {
        std::string error;
        rt.controller = controller.empty() ? nullptr : AnimatorController::Load(controller, &error);
        if (!rt.controller) {
            // Set for good, so later calls neither retry the load nor log it again.
            rt.failed = true;
            Log::Error("Animator on '" + sceneObject().Path() +
                       "': " + (controller.empty() ? std::string("no controller named") : error));
            return nullptr;
        }
        const AnimatorController& c = *rt.controller;
        // values runs parallel to the controller's parameters: one index serves both here, in Slot
        // and in transition conditions.
        for (const auto& p : c.parameters) rt.values.push_back(p.defaultValue);
        // Every state gets a list, even an empty one, so the state index can be used directly. A
        // behaviour that cannot be made is logged and left out while the animator keeps running.
        rt.behaviours.resize(c.states.size());
        for (size_t i = 0; i < c.states.size(); ++i) {
            for (const auto& b : c.states[i].behaviours) {
                std::string why;
                if (auto made = BehaviourRegistry::Make(b.type, b.fields, why))
                    rt.behaviours[i].push_back(std::move(made));
                else
                    Log::Error("Animator on '" + sceneObject().Path() + "': " + why);
            }
        }
    }
    return &rt;
}

bool Animator::IsLoaded() {
    return Ready() != nullptr;
}

// The first letter of the key separates the kinds of warning, so an unknown parameter ("p" plus
// id) and a wrong type ("t" plus id) are each reported once. Needs rt_ to exist.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
    auto& warned = rt_->warned;
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
    warned.push_back(key);
    Log::Warning(text);
}

// Common path of the parameter getters and setters: turns an id into the address of its stored
// float, or warns once and returns null. Setters then do nothing and getters return 0 or false.
float* Animator::Slot(int id, AnimatorParameterType type, bool forWrite) {
    Runtime* rt = Ready();
    if (!rt) return nullptr;
    int index = rt->controller->FindParameter(id);
    if (index < 0) {
        WarnOnce("p" + std::to_string(id), "Animator on '" + sceneObject().Path() +
                                               "': parameter " + std::to_string(id) +
                                               " does not exist in '" + controller + "'");
        return nullptr;
    }
    const AnimatorParameter& p = rt->controller->parameters[index];
    bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    bool pNumeric = p.type == AnimatorParameterType::Float || p.type == AnimatorParameterType::Int;
    // Float and Int parameters accept each other's calls. A Trigger may be read as a Bool but not
    // written as one, so SetBool on a trigger only warns.
    bool fits = numeric ? pNumeric
                        : p.type == type || (!forWrite && type == AnimatorParameterType::Bool &&
                                             p.type == AnimatorParameterType::Trigger);
    if (!fits) {
        WarnOnce("t" + std::to_string(id), "Animator on '" + sceneObject().Path() +
                                               "': parameter '" + p.name + "' has another type");
        return nullptr;
    }
    return &rt->values[index];
}

void Animator::SetFloat(int id, float value) {
    if (float* v = Slot(id, AnimatorParameterType::Float, true)) *v = value;
}
float Animator::GetFloat(int id) {
    float* v = Slot(id, AnimatorParameterType::Float, false);
    return v ? *v : 0;
}
void Animator::SetInteger(int id, int value) {
    // Stored as a float, which is exact for whole numbers up to 16777216 in size.
    if (float* v = Slot(id, AnimatorParameterType::Int, true)) *v = static_cast<float>(value);
}
int Animator::GetInteger(int id) {
    float* v = Slot(id, AnimatorParameterType::Int, false);
    // Rounds to the nearest integer, halves away from zero: a Float parameter holding 2.5 reads as
    // 3.
    return v ? static_cast<int>(std::lround(*v)) : 0;
}
void Animator::SetBool(int id, bool value) {
    if (float* v = Slot(id, AnimatorParameterType::Bool, true)) *v = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int id) {
    float* v = Slot(id, AnimatorParameterType::Bool, false);
    return v && *v != 0;
}
void Animator::SetTrigger(int id) {
    // Stays set across frames until a transition conditioned on it is taken or ResetTrigger clears
    // it.
    if (float* v = Slot(id, AnimatorParameterType::Trigger, true)) *v = 1;
}
void Animator::ResetTrigger(int id) {
    if (float* v = Slot(id, AnimatorParameterType::Trigger, true)) *v = 0;
}

// --- states ----------------------------------------------------------------------------------

AnimatorStateInfo Animator::GetCurrentStateInfo() {
    Runtime* rt = Ready();
    if (!rt) return {};
    // A query before the first Update enters the default state, so it can run OnStateEnter hooks.
    if (rt->state < 0) Enter(rt->controller->defaultState, 0);
    const AnimatorStateDef& s = rt->controller->states[rt->state];
    // The normalized time counts passes and is not wrapped: 3 seconds into a 2 second clip gives
    // 1.5.
    return {s.name, s.nameHash, s.clip.length, rt->time / s.clip.length, s.speed, s.clip.loop};
}

std::string Animator::GetCurrentStateName() {
    return std::string(GetCurrentStateInfo().name);
}
bool Animator::IsInState(std::string_view stateName) {
    return IsLoaded() && GetCurrentStateInfo().name == stateName;
}
float Animator::normalizedTime() {
    return GetCurrentStateInfo().normalizedTime;
}

void Animator::Play(std::string_view stateName, float normalized) {
    Runtime* rt = Ready();
    if (!rt) return;
    int index = rt->controller->FindState(stateName);
    if (index < 0) {
        WarnOnce("s" + std::string(stateName), "Animator on '" + sceneObject().Path() +
                                                   "': no state named '" + std::string(stateName) +
                                                   "'");
        return;
    }
    // Naming the current state restarts it, with both exit and enter hooks. Before any state has
    // been entered, this goes straight to the named one and the default state is skipped.
    Enter(index, normalized);
}

// Order matters: exit hooks run while the old state is still current, then the joints' present
// pose is saved, then state and time change, and enter hooks run last. Requires a loaded
// controller and a valid state index.
void Animator::Enter(int state, float normalized) {
    Runtime& rt = *rt_;
    const AnimatorController& c = *rt.controller;
    auto controllerHold = rt.controller;  // a behaviour may do anything
    if (rt.state >= 0) {
        AnimatorStateInfo old = GetCurrentStateInfo();
        // Iterates over a copy of the list, which also keeps the behaviours alive while their
        // hooks run.
        auto leaving = rt.behaviours[rt.state];
        for (auto& b : leaving) b->OnStateExit(*this, old);
    }
    for (auto& joint : rt.joints) {  // the next clip blends in from where the figure is
        if (SceneObject* o = joint.object.Get()) {
            joint.fromPosition = o->transform().localPosition;
            joint.fromRotation = o->transform().localRotation;
        }
    }
    rt.blendElapsed = 0;
    rt.state = state;
    // A negative start counts as 0. Above 1 is kept: 1.5 on a 2 second clip starts at 3 seconds,
    // and events of the skipped part do not fire.
    rt.time = std::max(0.0f, normalized) * c.states[state].clip.length;
    rt.freshEntry = true;
    ++rt.serial;
    unsigned serial = rt.serial;
    AnimatorStateInfo info = GetCurrentStateInfo();
    auto entering = rt.behaviours[state];
    for (auto& b : entering) {
        // An enter hook that changes the state has already run a nested Enter, so the remaining
        // hooks of this one would announce a state that is no longer current.
        if (rt.serial != serial) break;
        b->OnStateEnter(*this, info);
    }
}

// All conditions must hold, and an empty list holds. cd.parameter is an index into values, not a
// parameter id. Equals and NotEqual compare floats exactly.
bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    const Runtime& rt = *rt_;
    for (const auto& cd : t.conditions) {
        float v = rt.values[cd.parameter];
        bool ok = false;
        switch (cd.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > cd.threshold;
                break;
            case ConditionMode::Less:
                ok = v < cd.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == cd.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != cd.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes the first transition that qualifies, in the controller's order within each pass, and
// returns whether one was taken. With exitTimeOnly, transitions without an exit time are ignored.
bool Animator::TryTransitions(bool exitTimeOnly) {
    Runtime& rt = *rt_;
    const AnimatorController& c = *rt.controller;
    const AnimatorStateDef& s = c.states[rt.state];
    float normalized = rt.time / s.clip.length;
    for (int pass = 0; pass < 2; ++pass) {  // Any transitions first, then the state's own
        for (const auto& t : c.transitions) {
            if (pass == 0 ? t.from != -1 : t.from != rt.state) continue;
            if (exitTimeOnly && !t.hasExitTime) continue;
            // A from of -1 marks an Any transition. Without this test, one whose condition stays
            // true would re-enter its own target every frame.
            if (t.from == -1 && t.to == rt.state && !t.canTransitionToSelf) continue;
            // With exitTime 0.9 and a 2 second clip this opens at 1.8 seconds. Since normalized
            // time is not wrapped, it stays open through later passes of a loop.
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every frame
            if (!ConditionsHold(t)) continue;
            // Triggers are cleared before Enter, so one that a hook sets during the change
            // survives for the next transition.
            for (const auto& cd : t.conditions) {
                if (c.parameters[cd.parameter].type == AnimatorParameterType::Trigger)
                    rt.values[cd.parameter] = 0;
            }
            Enter(t.to, 0);
            return true;
        }
    }
    return false;
}

// --- the frame -------------------------------------------------------------------------------

void Animator::Update() {
    Advance(Time::frameSeconds() * speed);
}

void Animator::Advance(float seconds) {
    Runtime* rt = Ready();
    if (!rt) return;
    auto hold = rt_;  // events may destroy or copy; keep this frame's state alive
    if (rt->state < 0) Enter(rt->controller->defaultState, 0);
    bool switched = TryTransitions(false);

    const AnimatorStateDef& s = rt->controller->states[rt->state];
    float from = rt->time;
    // A negative step counts as 0, so clips do not run backwards.
    float to = from + std::max(0.0f, seconds * s.speed);
    bool includeFrom = rt->freshEntry;
    // Time and freshEntry are written before the events fire. An event that calls Play sets both
    // for the new state, and writing them afterwards would lose its start time and its events at
    // time 0.
    rt->time = to;
    rt->freshEntry = false;
    unsigned serial = rt->serial;
    FireEvents(from, to, includeFrom);
    if (rt->serial != serial) {  // an event changed the state
        // Zero seconds shows the new state at its entry time without advancing the blend.
        ApplyPoses(0);
        return;
    }

    // Second look, now that time has moved, so an exit time reached in this step takes effect in
    // the same frame and after its events. Skipped if a transition was already taken above.
    if (!switched && TryTransitions(true)) {
        ApplyPoses(0);
        return;
    }
    // Poses are applied before OnStateUpdate, so a behaviour sees this frame's joints and can
    // still adjust them.
    ApplyPoses(seconds);
    AnimatorStateInfo info = GetCurrentStateInfo();
    auto current = rt->behaviours[rt->state];
    for (auto& b : current) {
        if (rt->serial != serial) break;
        b->OnStateUpdate(*this, info);
    }
}

Transform* Animator::FindJoint(const Transform& root, std::string_view name) {
    // Breadth first: the joint nearest the root wins when names repeat.
    std::vector<Transform*> open(root.children().begin(), root.children().end());
    // The vector is both queue and visited list. Indexing is needed because push_back may
    // reallocate it and invalidate iterators.
    for (size_t i = 0; i < open.size(); ++i) {
        if (open[i]->sceneObject().name == name) return open[i];
        for (Transform* child : open[i]->children()) open.push_back(child);
    }
    return nullptr;
}

// Runs once, from the first ApplyPoses that has joints to pose. Whatever pose the joints have then
// becomes the rest pose that clip offsets build on.
void Animator::BindJoints() {
    Runtime& rt = *rt_;
    rt.jointsBound = true;
    rt.joints.clear();
    for (const std::string& name : rt.controller->joints) {
        Runtime::Joint joint;
        if (Transform* t = FindJoint(sceneObject().transform(), name))
            joint.object = &t->sceneObject();
        if (SceneObject* o = joint.object.Get()) {
            joint.restPosition = joint.fromPosition = o->transform().localPosition;
            joint.restRotation = joint.fromRotation = o->transform().localRotation;
        }
        // A joint that was not found still gets an entry, because ApplyPoses uses the same index
        // for joints and jointTracks.
        rt.joints.push_back(joint);
    }
}

void Animator::ApplyPoses(float seconds) {
    Runtime& rt = *rt_;
    if (rt.controller->joints.empty() || rt.state < 0) return;
    if (!rt.jointsBound) BindJoints();
    const AnimatorStateDef& s = rt.controller->states[rt.state];
    rt.blendElapsed += std::max(0.0f, seconds * s.speed);
    // With a blend of 0.2 seconds, 0.05 seconds after entry gives w = 0.25. A clip without a blend
    // time switches at once.
    float w = s.clip.blend > 0 ? std::clamp(rt.blendElapsed / s.clip.blend, 0.0f, 1.0f) : 1.0f;
    // A looping clip 5 seconds in with length 2 is sampled at 1; a clip that does not loop holds
    // its last pose.
    float t = s.clip.loop ? std::fmod(rt.time, s.clip.length) : std::min(rt.time, s.clip.length);
    for (size_t i = 0; i < rt.joints.size(); ++i) {
        Runtime::Joint& joint = rt.joints[i];
        SceneObject* o = joint.object.Get();
        if (!o) continue;
        Vector3 position = joint.restPosition;
        Quaternion rotation = joint.restRotation;
        // A negative track index means the clip does not key this joint, so it returns to the rest
        // pose. Offsets start from the stored rest pose, not the current transform, or they would
        // add up frame after frame.
        if (int k = s.jointTracks[i]; k >= 0) {
            const PoseTrackDef& track = s.clip.poses[static_cast<size_t>(k)];
            position += track.PositionAt(t);
            rotation = rotation * track.RotationAt(t);
        }
        Transform& tr = o->transform();
        if (w < 1) {
            // Blends from the pose saved at entry rather than the current one, so progress follows
            // w directly.
            position = joint.fromPosition + (position - joint.fromPosition) * w;
            rotation = glm::slerp(joint.fromRotation, rotation, w);
        }
        tr.localPosition = position;
        tr.localRotation = glm::normalize(rotation);
    }
}

// Collects every event due in the time step, sorts them and then calls them. The step excludes
// from, which the previous update already covered, unless the state is freshly entered.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    Runtime& rt = *rt_;
    const AnimatorStateDef& s = rt.controller->states[rt.state];
    const float length = s.clip.length;
    struct Due {
        float at;
        size_t event;
    };
    std::vector<Due> due;
    for (size_t i = 0; i < s.clip.events.size(); ++i) {
        float t = s.clip.events[i].time;
        if (!s.clip.loop) {
            bool after = includeFrom ? t >= from : t > from;
            // Without looping, each event is due at most once, and one placed beyond the clip's
            // length does not fire.
            if (after && t <= std::min(to, length)) due.push_back({t, i});
            continue;
        }
        // Each pass k of a looping clip meets the event at k * length + t.
        double k = std::max(0.0, std::ceil(static_cast<double>(from - t) / length));
        auto at = [&](double pass) { return static_cast<float>(pass * length + t); };
        // For length 2 and an event at 0.5, a step from 1 to 5 starts at k = 1 and yields 2.5 and
        // 4.5. A step starting at exactly 0.5 moves on to 2.5, since 0.5 has already fired.
        if (!includeFrom && at(k) <= from) k += 1;
        while (at(k) <= to && due.size() < kMaxEventCallsPerUpdate) {
            due.push_back({at(k), i});
            k += 1;
        }
    }
    // Events were gathered one by one across passes. With length 1, events at 0.2 and 0.8 and a
    // step of 2, the list 0.2, 1.2, 0.8, 1.8 becomes 0.2, 0.8, 1.2, 1.8. Events at equal times
    // keep the clip's order.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at; });
    if (due.size() > kMaxEventCallsPerUpdate) due.resize(kMaxEventCallsPerUpdate);
    const unsigned serial = rt.serial;
    auto controllerHold = rt.controller;
    for (const Due& d : due) {
        // A called method may switch state or queue this animator for destruction; the events
        // still listed belong to the old state and are dropped.
        if (rt.serial != serial || IsDestroyQueued()) return;
        FireEvent(s.clip.events[d.event]);
    }
}

void Animator::FireEvent(const AnimationEventDef& e) {
    // Receivers are gathered before any call, because a called method may add or remove components
    // and disturb the list being walked.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : sceneObject().components()) {
        if (c->IsDestroyQueued() || !c->Type() || !c->Type()->FindMethod(e.function)) continue;
        receivers.emplace_back(c.get());
    }
    if (receivers.empty()) {
        WarnOnce("e" + e.function, "'" + sceneObject().Path() + "' AnimationEvent '" + e.function +
                                       "' on state '" + GetCurrentStateName() +
                                       "' has no receiver! Are you missing a component?");
        return;
    }
    for (const auto& ref : receivers) {
        Component* c = ref.Get();
        // An earlier receiver may have removed this one.
        if (!c) continue;
        const MethodInfo* m = c->Type()->FindMethod(e.function);
        Value arg = e.argument;
        if (m->parameter != ValueKind::None && KindOf(arg) == ValueKind::None)
            arg = DefaultOf(m->parameter);  // a method with a parameter gets its type's default
        std::string error;
        // A failed call is warned about once per function name, and the remaining receivers are
        // still called.
        if (!InvokeMethod(*c, e.function, arg, &error))
            WarnOnce("a" + e.function, "'" + sceneObject().Path() + "' AnimationEvent '" +
                                           e.function + "': " + error);
    }
}

}  // namespace bt
