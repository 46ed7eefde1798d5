/*
 * Turns JSON text into a controller that is read-only for its users, keeps loaded ones in a
 * process-wide map by name, and samples the pose tracks inside them. Load looks in the map first
 * and on a miss reads the asset and hands its text to Parse. Parse works through parameters, then
 * states, then the default state and transitions, because the later parts are stored as indexes
 * into the earlier ones. The parse helpers share one error string: the innermost failure writes
 * it, false travels up, and Parse puts the source name in front and returns null.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/animation/StateHook.h"
#include "platform/runtime/Assets.h"
#include "platform/runtime/FieldCodec.h"

namespace bt {
namespace {

using Json = nlohmann::json;

// The map is a function-local static, so it is built on first use whatever the order of static
// initialisation. std::less<> lets Load search with a string_view without making a string first.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

// Reading with a path of where we are, for the error message.
struct Reader {
    // Refers to the string the caller of Parse passed in, so a message written here reaches that
    // caller directly.
    std::string& error;
    // Keeps the first message and ignores later ones, so the most specific place is reported. The
    // result is false in both cases, which lets callers write `return r.Fail(...)`.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }
    // An absent key counts as success and leaves `out` alone, so the default in the target struct
    // stands: a clip without "length" stays at 1 second. The contains test has to come first,
    // because indexing a const Json with a missing key is undefined.
    bool Number(const Json& j, const char* key, float& out, const std::string& where) {
        if (!j.contains(key)) return true;
        std::string why;
        if (!ReadFiniteFloat(j[key], out, why)) return Fail(where, std::string(key) + ": " + why);
        return true;
    }
    bool Flag(const Json& j, const char* key, bool& out, const std::string& where) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return Fail(where, std::string(key) + " must be true or false");
        out = j[key].get<bool>();
        return true;
    }
    // When the key is optional and absent, `out` keeps what the caller put there. Parse relies on
    // this by presetting "float" as a parameter's type and "If" as a condition's mode.
    bool Text(const Json& j, const char* key, std::string& out, const std::string& where,
              bool required) {
        if (!j.contains(key))
            return required ? Fail(where, std::string(key) + " is missing") : true;
        if (!j[key].is_string()) return Fail(where, std::string(key) + " must be a text");
        out = j[key].get<std::string>();
        return true;
    }
    // True means "absent or an array", so callers still test contains before they loop.
    bool List(const Json& j, const char* key, const std::string& where) {
        if (!j.contains(key)) return true;
        return j[key].is_array() ? true : Fail(where, std::string(key) + " must be a list");
    }
};

bool ParseType(const std::string& s, AnimatorParameterType& out) {
    if (s == "float")
        out = AnimatorParameterType::Float;
    else if (s == "int")
        out = AnimatorParameterType::Int;
    else if (s == "bool")
        out = AnimatorParameterType::Bool;
    else if (s == "trigger")
        out = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

bool ParseMode(const std::string& s, ConditionMode& out) {
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    for (const auto& [name, mode] : kModes) {
        // The comma expression stores the mode and then returns true.
        if (s == name) return out = mode, true;
    }
    return false;
}

// The order of the tests matters: is_number is also true for integers, so the integer test comes
// before it. In this way 3 is stored as an int and 3.0 as a float. Arrays and objects are refused.
bool ParseArgument(const Json& j, Value& out) {
    if (j.is_null())
        out = std::monostate{};
    else if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<int>();
    else if (j.is_number()) {
        float f = 0;
        std::string why;
        if (!ReadFiniteFloat(j, f, why)) return false;
        out = f;
    } else if (j.is_string())
        out = j.get<std::string>();
    else
        return false;
    return true;
}

// Returns false only for a malformed value. An absent key returns true with `present` untouched,
// so the caller must set it to false beforehand.
bool ParseVector(Reader& r, const Json& j, const char* key, Vector3& out, bool& present,
                 const std::string& where) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    std::string why;
    // Writes through a pointer to x, which relies on x, y and z lying next to each other as
    // floats.
    if (!ReadFloats(v, &out.x, 3, 3, why))
        return r.Fail(where, std::string(key) + " must be three numbers (" + why + ")");
    present = true;
    return true;
}

// Keys missing a rotation or a position take the value of the key before (or, before the
// first key that has one, of that key).
template <typename Get>
void FillGaps(std::vector<PoseKeyDef>& keys, const std::vector<bool>& has, Get get) {
    // Index of the first key that has the value, or -1 if there is none.
    int first = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (has[i]) {
            first = static_cast<int>(i);
            break;
        }
    }
    // No key has the value, so all of them keep the zero offset they were built with.
    if (first < 0) return;
    // Leading gaps copy backwards from the first real value: with values only in keys 1 and 3, key
    // 0 takes that of key 1.
    for (int i = 0; i < first; ++i) get(keys[i]) = get(keys[first]);
    // Going front to back carries a value across several gaps in a row. A filled key holds the
    // value and does not interpolate it: with rotations at 0 s and 1 s and a position-only key at
    // 0.5 s, the rotation stands still until 0.5 s and makes its whole turn in the second half.
    for (size_t i = first + 1; i < keys.size(); ++i) {
        if (!has[i]) get(keys[i]) = get(keys[i - 1]);
    }
}

// Needs clip.length to be final, since key times are checked against it; ParseState therefore
// reads the length first.
bool ParsePoses(Reader& r, const Json& jc, const std::string& at, AnimationClipDef& clip) {
    if (!r.List(jc, "poses", at)) return false;
    if (!jc.contains("poses")) return true;
    for (size_t i = 0; i < jc["poses"].size(); ++i) {
        const Json& jt = jc["poses"][i];
        std::string tw = at + " poses[" + std::to_string(i) + "]";
        if (!jt.is_object()) return r.Fail(tw, "a pose track must be an object");
        PoseTrackDef track;
        if (!r.Text(jt, "joint", track.joint, tw, true)) return false;
        if (track.joint.empty()) return r.Fail(tw, "joint must name a child object");
        // One track per joint is what allows a state to map each joint to a single track index.
        for (const auto& other : clip.poses) {
            if (other.joint == track.joint)
                return r.Fail(tw, "joint '" + track.joint + "' is keyed twice in this clip");
        }
        // Sample reads the front and back key without testing for an empty list, so a track
        // without keys must be stopped here.
        if (!jt.contains("keys") || !jt["keys"].is_array() || jt["keys"].empty())
            return r.Fail(tw, "keys must be a list of at least one key");
        std::vector<bool> hasRotation, hasPosition;
        // Below any accepted time, because negative times are refused before the comparison; the
        // first key passes even at 0.
        float last = -1;
        for (size_t k = 0; k < jt["keys"].size(); ++k) {
            const Json& jk = jt["keys"][k];
            std::string kw = tw + " keys[" + std::to_string(k) + "]";
            if (!jk.is_object()) return r.Fail(kw, "a key must be an object");
            PoseKeyDef key;
            if (!jk.contains("time")) return r.Fail(kw, "time is missing");
            if (!r.Number(jk, "time", key.time, kw)) return false;
            if (key.time < 0 || key.time > clip.length)
                return r.Fail(kw, "time lies outside the clip's length");
            // Equal times are allowed and give a jump: Sample reads the later of the two keys from
            // that moment on. Sample's binary search depends on this order.
            if (key.time < last) return r.Fail(kw, "keys must be in time order");
            last = key.time;
            bool rot = false, pos = false;
            if (!ParseVector(r, jk, "rotation", key.rotation, rot, kw) ||
                !ParseVector(r, jk, "position", key.position, pos, kw))
                return false;
            // Each key carries at least one value, so a finished track has a rotation, a position
            // or both.
            if (!rot && !pos) return r.Fail(kw, "a key needs a rotation or a position");
            // These two lists run parallel to track.keys, one entry per key, and tell FillGaps
            // which zeros are real values and which are gaps.
            hasRotation.push_back(rot);
            hasPosition.push_back(pos);
            track.hasRotation = track.hasRotation || rot;
            track.hasPosition = track.hasPosition || pos;
            track.keys.push_back(key);
        }
        // Has to wait until all keys are read, since leading gaps take their value from a later
        // key.
        FillGaps(track.keys, hasRotation, [](PoseKeyDef& k) -> Vector3& { return k.rotation; });
        FillGaps(track.keys, hasPosition, [](PoseKeyDef& k) -> Vector3& { return k.position; });
        clip.poses.push_back(std::move(track));
    }
    return true;
}

// Fills `s` in place and stops at the first bad entry. A state without "clip" keeps the default
// one: 1 second, not looping, no events, no poses.
bool ParseState(Reader& r, const Json& js, const std::string& where, AnimatorStateDef& s) {
    if (!js.is_object()) return r.Fail(where, "a state must be an object");
    if (!r.Text(js, "name", s.name, where, true)) return false;
    // From here on messages carry the state's name as well as its index.
    std::string at = where + " '" + s.name + "'";
    s.nameHash = ParameterId(s.name);
    if (!r.Number(js, "speed", s.speed, at)) return false;
    if (js.contains("clip")) {
        const Json& jc = js["clip"];
        if (!jc.is_object()) return r.Fail(at, "clip must be an object");
        if (!r.Number(jc, "length", s.clip.length, at + " clip")) return false;
        // The negated form refuses NaN too, which `length <= 0` would let through.
        if (!(s.clip.length > 0)) return r.Fail(at + " clip", "length must be above 0");
        if (!r.Flag(jc, "loop", s.clip.loop, at + " clip")) return false;
        if (!r.List(jc, "events", at + " clip")) return false;
        if (jc.contains("events")) {
            for (size_t i = 0; i < jc["events"].size(); ++i) {
                const Json& je = jc["events"][i];
                std::string ew = at + " events[" + std::to_string(i) + "]";
                if (!je.is_object()) return r.Fail(ew, "an event must be an object");
                AnimationEventDef e;
                if (!r.Number(je, "time", e.time, ew)) return false;
                if (!r.Text(je, "function", e.function, ew, true)) return false;
                // Both ends are allowed, so an event may sit at 0 or exactly at the clip's length.
                if (e.time < 0 || e.time > s.clip.length)
                    return r.Fail(ew, "time lies outside the clip's length");
                if (je.contains("argument") && !ParseArgument(je["argument"], e.argument))
                    return r.Fail(ew, "argument must be a number, a bool or a text");
                s.clip.events.push_back(std::move(e));
            }
            // Events may be listed in any order, unlike pose keys. The stable sort keeps events
            // with equal times in file order.
            std::stable_sort(s.clip.events.begin(), s.clip.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        if (!r.Number(jc, "blend", s.clip.blend, at + " clip")) return false;
        if (s.clip.blend < 0) return r.Fail(at + " clip", "blend must not be below 0");
        if (!ParsePoses(r, jc, at + " clip", s.clip)) return false;
    }
    if (!r.List(js, "behaviours", at)) return false;
    if (js.contains("behaviours")) {
        for (size_t i = 0; i < js["behaviours"].size(); ++i) {
            const Json& jb = js["behaviours"][i];
            std::string bw = at + " behaviours[" + std::to_string(i) + "]";
            BehaviourDef b;
            if (jb.is_string()) {
                b.type = jb.get<std::string>();
            } else if (jb.is_object()) {
                if (!r.Text(jb, "type", b.type, bw, true)) return false;
                if (jb.contains("fields")) b.fields = jb["fields"];
            } else {
                return r.Fail(bw, "a behaviour is a type name or {type, fields}");
            }
            std::string why;  // try it now, so a bad entry is found at load
            // The result is only tested, not kept; the state stores the type and fields.
            if (!BehaviourRegistry::Make(b.type, b.fields, why)) return r.Fail(bw, why);
            s.behaviours.push_back(std::move(b));
        }
    }
    return true;
}

}  // namespace

// `error` is emptied on entry, so after a success it is empty and after a failure it holds one
// message starting with `source`.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text,
                                                                    std::string_view source,
                                                                    std::string& error) {
    error.clear();
    std::string file(source);
    // The false argument turns exceptions off; bad text comes back as a discarded value instead.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    if (!root.is_object()) {
        error = file + ": expected an object";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    Reader r{error};
    // Expects `error` to be filled already. In `return r.Fail(...), fail();` the comma runs Fail
    // first and then adds the source, giving for instance "animators/x.json: states[0]: name is
    // missing".
    auto fail = [&] {
        error = file + ": " + error;
        return nullptr;
    };
    // Checked once up front, so the loops below can index these three as arrays.
    for (const char* key : {"parameters", "states", "transitions"}) {
        if (!r.List(root, key, "file")) return fail();
    }

    if (root.contains("parameters")) {
        for (size_t i = 0; i < root["parameters"].size(); ++i) {
            const Json& jp = root["parameters"][i];
            std::string where = "parameters[" + std::to_string(i) + "]";
            if (!jp.is_object()) return r.Fail(where, "a parameter must be an object"), fail();
            AnimatorParameter p;
            std::string type = "float";
            if (!r.Text(jp, "name", p.name, where, true) || !r.Text(jp, "type", type, where, false))
                return fail();
            if (!ParseType(type, p.type))
                return r.Fail(where, "unknown type '" + type + "' (float, int, bool, trigger)"),
                       fail();
            if (jp.contains("default")) {
                const Json& d = jp["default"];
                // Every default is stored as a float, so true becomes 1 and false 0, whatever the
                // parameter's type.
                if (d.is_boolean())
                    p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else if (std::string why; !ReadFiniteFloat(d, p.defaultValue, why))
                    return r.Fail(where, "default must be a number or a bool (" + why + ")"),
                           fail();
            }
            p.id = ParameterId(p.name);
            // Compares ids, not names, so two different names with the same hash are refused as
            // well. Each id therefore leads to one parameter.
            if (c->FindParameter(p.id) >= 0)
                return r.Fail(where, "parameter '" + p.name + "' is listed twice"), fail();
            c->parameters.push_back(std::move(p));
        }
    }

    if (!root.contains("states") || root["states"].empty()) {
        error = file + ": states: at least one state is needed";
        return nullptr;
    }
    for (size_t i = 0; i < root["states"].size(); ++i) {
        AnimatorStateDef s;
        if (!ParseState(r, root["states"][i], "states[" + std::to_string(i) + "]", s))
            return fail();
        // Tested before the state is added, otherwise it would find itself. States are stored in
        // file order, so an index here is the position in the JSON list.
        if (c->FindState(s.name) >= 0)
            return r.Fail("states[" + std::to_string(i) + "]",
                          "state '" + s.name + "' is listed twice"),
                   fail();
        // Gathers the joints of all clips into one list, each name once.
        for (const auto& track : s.clip.poses) {
            if (std::find(c->joints.begin(), c->joints.end(), track.joint) == c->joints.end())
                c->joints.push_back(track.joint);
        }
        c->states.push_back(std::move(s));
    }

    // A second pass, because the joint list is complete only after the last state. If state 0 keys
    // Hips and state 1 keys Head then Hips, the joints are {Hips, Head} and the tracks are {0, -1}
    // for state 0 and {1, 0} for state 1.
    for (auto& s : c->states) {
        for (const auto& joint : c->joints) {
            auto it = std::find_if(s.clip.poses.begin(), s.clip.poses.end(),
                                   [&](const PoseTrackDef& t) { return t.joint == joint; });
            s.jointTracks.push_back(
                it == s.clip.poses.end() ? -1 : static_cast<int>(it - s.clip.poses.begin()));
        }
    }

    std::string defaultState;
    if (!r.Text(root, "defaultState", defaultState, "file", false)) return fail();
    // Absent or empty text leaves index 0, the first state in the file, which exists because an
    // empty list was refused above.
    if (!defaultState.empty()) {
        c->defaultState = c->FindState(defaultState);
        if (c->defaultState < 0)
            return r.Fail("defaultState", "no state named '" + defaultState + "'"), fail();
    }

    if (root.contains("transitions")) {
        for (size_t i = 0; i < root["transitions"].size(); ++i) {
            const Json& jt = root["transitions"][i];
            std::string where = "transitions[" + std::to_string(i) + "]";
            if (!jt.is_object()) return r.Fail(where, "a transition must be an object"), fail();
            AnimatorTransitionDef t;
            std::string from, to;
            if (!r.Text(jt, "from", from, where, true) || !r.Text(jt, "to", to, where, true))
                return fail();
            // -1 stands for "Any" but is also FindState's answer for an unknown name, so the check
            // below looks at the text again. A state that is itself named "Any" cannot be chosen
            // as a source.
            t.from = from == "Any" ? -1 : c->FindState(from);
            if (from != "Any" && t.from < 0)
                return r.Fail(where, "no state named '" + from + "'"), fail();
            t.to = c->FindState(to);
            if (t.to < 0) return r.Fail(where, "no state named '" + to + "'"), fail();
            if (!r.Flag(jt, "hasExitTime", t.hasExitTime, where) ||
                !r.Number(jt, "exitTime", t.exitTime, where) ||
                !r.Number(jt, "duration", t.duration, where) ||
                !r.Flag(jt, "canTransitionToSelf", t.canTransitionToSelf, where) ||
                !r.List(jt, "conditions", where))
                return fail();
            if (jt.contains("conditions")) {
                for (size_t k = 0; k < jt["conditions"].size(); ++k) {
                    const Json& jc = jt["conditions"][k];
                    std::string cw = where + " conditions[" + std::to_string(k) + "]";
                    if (!jc.is_object()) return r.Fail(cw, "a condition must be an object"), fail();
                    std::string parameter, mode = "If";
                    AnimatorConditionDef cd;
                    if (!r.Text(jc, "parameter", parameter, cw, true) ||
                        !r.Text(jc, "mode", mode, cw, false) ||
                        !r.Number(jc, "threshold", cd.threshold, cw))
                        return fail();
                    // Stores the index, not the id. This is valid because all parameters were read
                    // before and the list no longer changes.
                    cd.parameter = c->FindParameter(ParameterId(parameter));
                    if (cd.parameter < 0)
                        return r.Fail(cw, "no parameter named '" + parameter + "'"), fail();
                    if (!ParseMode(mode, cd.mode))
                        return r.Fail(cw, "unknown mode '" + mode + "'"), fail();
                    t.conditions.push_back(cd);
                }
            }
            c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

// Returns a cached controller without touching `error`. On a miss `error` is overwritten, with
// empty text if loading worked, so callers should judge by the pointer. Failures are not cached,
// and the next call tries the file again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name,
                                                                   std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string why;
    auto path = Assets::PathOf("animators", name, ".json");
    std::string text;
    std::shared_ptr<const AnimatorController> made;
    if (!path) {
        why = "animator name '" + std::string(name) + "' is not a safe asset name";
    } else if (!Assets::ReadText(*path, text)) {
        why = "animators/" + std::string(name) + ".json: cannot be read";
    } else if (auto parsed = Parse(text, "animators/" + std::string(name) + ".json", why)) {
        // Casting const away is allowed because Parse created the object as non-const. The name is
        // set before the controller enters the cache, while nobody else holds it.
        auto named = std::const_pointer_cast<AnimatorController>(parsed);
        named->name = std::string(name);
        made = named;
        cache.emplace(std::string(name), made);
    }
    if (error) *error = why;
    return made;
}

// Replaces an entry of the same name. Later calls to Load get this controller without looking for
// a file, while those already holding the old one keep it.
void AnimatorController::Provide(std::string name, std::shared_ptr<const AnimatorController> c) {
    Cache()[std::move(name)] = std::move(c);
}

// Drops only the cache's own references; controllers still held elsewhere stay alive, and the next
// Load of their name builds a separate object.
void AnimatorController::ClearCache() {
    Cache().clear();
}

namespace {
// The pair of keys around a time and how far between them it lies.
template <typename F>
auto Sample(const std::vector<PoseKeyDef>& keys, float time, F lerp) {
    // A time that is no time at all (NaN) reads the first key, never past the last.
    if (!std::isfinite(time) || time <= keys.front().time || keys.size() == 1)
        return lerp(keys.front(), keys.front(), 0.0f);
    // Holds the last key. Together with the test above it leaves a time strictly between the first
    // and last key, so the search below finds a key and that key has one before it.
    if (time >= keys.back().time) return lerp(keys.back(), keys.back(), 0.0f);
    // Finds the first key strictly later than the time. With keys at 0, 0.4, 0.4 and 1, time 0.4
    // gives the key at 1, and the one before it is the second of the pair.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const PoseKeyDef& k) { return t < k.time; });
    const PoseKeyDef& b = *after;
    const PoseKeyDef& a = *(after - 1);
    float span = b.time - a.time;
    // The fraction of the way from a to b: at 0.5 s between keys at 0.4 and 0.8 it is 0.1 / 0.4 =
    // 0.25.
    return lerp(a, b, span > 0 ? (time - a.time) / span : 1.0f);
}
}  // namespace

// Turns each key's Euler angles into a quaternion before blending, so keys at 0 and 350 degrees
// about one axis are joined by the 10 degree turn and not the long way round.
Quaternion PoseTrackDef::RotationAt(float time) const {
    // The identity rotation; glm takes w first.
    if (!hasRotation) return Quaternion(1, 0, 0, 0);
    return Sample(keys, time, [](const PoseKeyDef& a, const PoseKeyDef& b, float t) {
        Quaternion qa = QuaternionFromEuler(a.rotation), qb = QuaternionFromEuler(b.rotation);
        // At fraction 0, which includes the held ends, the key's rotation is returned as it is and
        // slerp is skipped.
        return t <= 0 ? qa : glm::slerp(qa, qb, t);
    });
}

// Blends each axis on its own: from y 0 at 0 s to y 0.02 at 1 s, the offset at 0.5 s is 0.01.
Vector3 PoseTrackDef::PositionAt(float time) const {
    if (!hasPosition) return Vector3(0);
    return Sample(keys, time, [](const PoseKeyDef& a, const PoseKeyDef& b, float t) {
        return a.position + (b.position - a.position) * t;
    });
}

// Exact, case-sensitive search from the front. Parse also calls it on the half-built controller,
// to spot duplicates and to turn names into indexes.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Takes the hashed id, so a caller with a name passes it through ParameterId first. The result is
// a position in `parameters`, not an id.
int AnimatorController::FindParameter(int id) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace bt
