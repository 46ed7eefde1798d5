// Console commands that act as the player's pointer and keys. Coordinates are logical screen
// pixels (1080 x 1920, origin bottom left). Queued input is applied at the next frame.

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "platform/camera/Camera.h"
#include "platform/console/ConsoleRegistry.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/InvariantText.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace bt {
namespace {

// Takes exactly two words and fills error whenever it returns nullopt, so a caller can fail
// without a message of its own.
std::optional<Vector2> ReadPoint(const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 2) {
        error = "wants X Y in screen pixels";
        return std::nullopt;
    }
    auto x = InvariantText::ParseDouble(args[0]);
    auto y = InvariantText::ParseDouble(args[1]);
    // The finite test turns away values such as inf or nan should the parser accept them: they
    // name no place on the screen.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        error = "'" + args[0] + " " + args[1] + "' is not a screen point";
        return std::nullopt;
    }
    return Vector2(static_cast<float>(*x), static_cast<float>(*y));
}

// The object a TARGET[.member] names: the target's own object, or the one its field refers to.
SceneObject* ResolveSubject(ConsoleContext& console, const std::vector<std::string>& args,
                            std::string& error) {
    // Splits off the member, lets the console resolve the rest, then follows the member's field to
    // the object it refers to. Works on a copy of args, because the first word is shortened when
    // it carries a member.
    if (args.empty()) {
        error = "a target is missing";
        return nullptr;
    }
    std::vector<std::string> words = args;
    std::string member;
    const std::string& first = words[0];
    // The whole word is tried as a registered target first, so a target whose own name contains a
    // dot is not cut in two.
    if (!ConsoleRegistry::FindTarget(first)) {
        // In an @ path only a dot after the last slash starts a member: "@UI/v1.2/Play.button" has
        // its last slash at 8 and last dot at 13, giving "button", while in "@UI/v1.2/Play" the
        // last dot, at 6, belongs to a folder. A plain name splits at its first dot instead,
        // unless that dot is its first character.
        size_t from = first.front() == '@' ? first.rfind('/') : 0;
        size_t dot = first.front() == '@' ? first.rfind('.') : first.find('.');
        if (dot != std::string::npos && (from == std::string::npos || dot > from)) {
            // first refers to words[0], so the member has to be copied out before the next line
            // shortens that word.
            member = first.substr(dot + 1);
            words[0] = first.substr(0, dot);
        }
    }
    size_t index = 0;
    SceneObject* object = nullptr;
    Component* component = nullptr;
    if (!console.ResolveTarget(words, index, object, component, error)) return nullptr;
    // The member may also stand as a word of its own after the target, as ".button". It counts
    // only when none was split off above, and a lone "." is not taken as one.
    if (index < words.size() && member.empty() && words[index].size() > 1 &&
        words[index].front() == '.') {
        member = words[index].substr(1);
        ++index;
    }
    // Words left over are an error rather than ignored, and that includes a second member.
    if (index != words.size()) {
        error = "unexpected '" + words[index] + "'";
        return nullptr;
    }
    if (member.empty()) return object;
    auto fieldOf = [&](Component* c) -> const FieldInfo* {
        return c && c->Type() ? c->Type()->FindField(member) : nullptr;
    };
    // A target that resolved to one component is searched for the field on that component alone.
    // Otherwise the object's components are tried in order and the first one with such a field
    // wins.
    Component* owner = fieldOf(component) ? component : nullptr;
    if (!owner && !component) {
        for (const auto& c : object->components()) {
            if (fieldOf(c.get())) {
                owner = c.get();
                break;
            }
        }
    }
    if (!owner) {
        error = "no field '" + member + "' on " + args[0];
        return nullptr;
    }
    // A field that is found but refers to nothing gets its own message, apart from the one for a
    // missing field.
    SceneObject* subject = fieldOf(owner)->target(*owner);
    if (!subject) error = member + " refers to no object";
    return subject;
}

// A widget's centre, or the view camera's view of a scene object.
std::optional<Vector2> ScreenPointOf(const SceneObject& object, std::string& error) {
    // The widget rectangle is tried first, so the view camera is needed only for objects that have
    // none.
    if (auto rect = EventSystem::ScreenRectOf(object)) return rect->Center();
    Camera* camera = Camera::current();
    if (!camera) {
        error = "'" + object.name + "' is no widget and there is no view camera";
        return std::nullopt;
    }
    Vector3 p = camera->WorldToScreenPoint(object.transform().position());
    // Depth decides here: a point behind a camera can still project to plausible x and y, and the
    // pointer would go to a place where the object is not seen.
    if (p.z <= 0) {
        error = "'" + object.name + "' is behind the view camera";
        return std::nullopt;
    }
    return Vector2(p.x, p.y);
}

// Resolves the target when the command runs, so the point is where the object lies now, not where
// it may have moved by the frame that applies the input.
std::optional<Vector2> TargetPoint(ConsoleContext& console, const std::vector<std::string>& args,
                                   std::string& error) {
    SceneObject* subject = ResolveSubject(console, args, error);
    if (!subject) return std::nullopt;
    return ScreenPointOf(*subject, error);
}

// The one key NAME a key command takes.
std::optional<KeyCode> ReadKey(const std::vector<std::string>& args, std::string& error,
                               const char* verb) {
    // The verb serves only the usage message; an unknown name leaves key empty and sets error, so
    // both failures look alike to callers.
    if (args.size() != 1) {
        error = std::string("usage: ") + verb + " NAME";
        return std::nullopt;
    }
    auto key = KeyCodeFromName(args[0]);
    if (!key) error = "unknown key '" + args[0] + "'";
    return key;
}

InputState& InputOf(ConsoleContext& console) {
    return console.world().Service<InputState>();
}

// One body for the whole pointer family: down and up pick the events, neither means a plain move,
// and atTarget picks between a target and X Y. The handler outlives this call, so it captures the
// flags by value.
bool AddPointerCommand(const char* name, const char* usage, bool down, bool up, bool atTarget) {
    return ConsoleRegistry::AddCommand(
        name, usage,
        [=](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
            auto point = atTarget ? TargetPoint(console, args, error) : ReadPoint(args, error);
            if (!point) return false;
            InputState& input = InputOf(console);
            // The press is queued ahead of the release, so with both flags set, as for tap, the
            // two arrive in that order at the same point.
            if (down) input.QueuePointer(true, *point);
            if (up) input.QueuePointer(false, *point);
            if (!down && !up) input.QueuePointerMove(*point);
            return true;
        });
}

// These constants exist for their initialisers, which register the commands at program start.
// Nothing refers to them by name, so a static library holding this code needs to be linked in
// whole or the commands can be dropped.
[[maybe_unused]] const bool kPress = AddPointerCommand("press", "press X Y", true, false, false);
[[maybe_unused]] const bool kMove = AddPointerCommand("move", "move X Y", false, false, false);
[[maybe_unused]] const bool kRelease =
    AddPointerCommand("release", "release X Y", false, true, false);
[[maybe_unused]] const bool kTap = AddPointerCommand("tap", "tap X Y", true, true, false);
[[maybe_unused]] const bool kPressAt =
    AddPointerCommand("press-at", "press-at TARGET[.member]", true, false, true);
[[maybe_unused]] const bool kMoveTo =
    AddPointerCommand("move-to", "move-to TARGET[.member]", false, false, true);
[[maybe_unused]] const bool kReleaseAt =
    AddPointerCommand("release-at", "release-at TARGET[.member]", false, true, true);

// Prints the point as two whole numbers that tap or press accept as they stand; halves round away
// from zero, so 540.5 gives 541. Queues no input.
[[maybe_unused]] const bool kScreenOf = ConsoleRegistry::AddCommand(
    "screen-of", "screen-of TARGET[.member]",
    [](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
        auto point = TargetPoint(console, args, error);
        if (!point) return false;
        console.Print(std::to_string(std::lround(point->x)) + " " +
                      std::to_string(std::lround(point->y)));
        return true;
    });

// Refuses a button the player could not use before any input is queued, then runs two frames
// itself, unlike tap, which leaves the frames to the caller. Success means the press and release
// were delivered, not that the button did something.
[[maybe_unused]] const bool kClick = ConsoleRegistry::AddCommand(
    "click", "click TARGET.member",
    [](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
        SceneObject* subject = ResolveSubject(console, args, error);
        if (!subject) return false;
        Button* button = subject->FindComponent<Button>();
        if (!button) {
            error = "'" + subject->name + "' is no button";
            return false;
        }
        // Tested ahead of IsInteractable so that a hidden button is reported as hidden, whatever
        // its interactable state.
        if (!subject->liveInTree() || !button->enabled()) {
            error = "the button '" + subject->name + "' is hidden";
            return false;
        }
        if (!button->IsInteractable()) {
            error = "the button '" + subject->name + "' is not interactable";
            return false;
        }
        // Taken once, before the frames run: the release goes to the same point even if the button
        // moves in between.
        auto point = ScreenPointOf(*subject, error);
        if (!point) return false;
        // The player's own path: press over the button for a frame, then release over it.
        InputState& input = InputOf(console);
        // A frame may destroy the button or its object, so nothing from here on touches subject or
        // button; only the copied point and the input are used.
        input.QueuePointer(true, *point);
        console.RunFrames(1);
        input.QueuePointer(false, *point);
        console.RunFrames(1);
        return true;
    });

// Queues both halves of a key stroke and runs no frame, so the caller has to run frames for the
// press and then the release to be seen.
[[maybe_unused]] const bool kKey = ConsoleRegistry::AddCommand(
    "key", "key NAME",
    [](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
        auto key = ReadKey(args, error, "key");
        if (!key) return false;
        InputState& input = InputOf(console);
        input.QueueKey(*key, true);
        input.QueueKey(*key, false);  // the release lands a frame later
        return true;
    });

// A key held across frames, for driving: down until its `key-up`.
bool HoldKey(ConsoleContext& console, const std::vector<std::string>& args, std::string& error,
             const char* verb, bool down) {
    auto key = ReadKey(args, error, verb);
    if (!key) return false;
    // Down and up are separate commands, so a script that leaves out key-up keeps the key held in
    // the frames that follow.
    InputOf(console).QueueKey(*key, down);
    return true;
}

[[maybe_unused]] const bool kKeyDown = ConsoleRegistry::AddCommand(
    "key-down", "key-down NAME",
    [](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
        return HoldKey(console, args, error, "key-down", true);
    });

[[maybe_unused]] const bool kKeyUp = ConsoleRegistry::AddCommand(
    "key-up", "key-up NAME",
    [](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
        return HoldKey(console, args, error, "key-up", false);
    });

// The stick: steering (Horizontal) and throttle (Vertical), held until changed.
[[maybe_unused]] const bool kAxis = ConsoleRegistry::AddCommand(
    "axis", "axis Horizontal|Vertical VALUE",
    [](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 2) {
            error = "usage: axis Horizontal|Vertical VALUE";
            return false;
        }
        // Names are matched exactly, so "horizontal" is refused.
        if (args[0] != "Horizontal" && args[0] != "Vertical") {
            error = "unknown axis '" + args[0] + "' (Horizontal, Vertical)";
            return false;
        }
        auto value = InvariantText::ParseDouble(args[1]);
        // A value outside the range is refused, not clamped: 1.5 is an error and leaves the axis
        // as it was.
        if (!value || !(*value >= -1 && *value <= 1)) {  // NaN fails too
            error = "axis " + args[0] + " wants a value from -1 to 1, not '" + args[1] + "'";
            return false;
        }
        InputOf(console).SetAxis(args[0], static_cast<float>(*value));
        return true;
    });

[[maybe_unused]] const bool kWidgetAt = ConsoleRegistry::AddCommand(
    "widget-at", "widget-at X Y",
    [](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
        auto point = ReadPoint(args, error);
        if (!point) return false;
        // An empty spot is an answer, not a failure: it prints "none" and the command succeeds, so
        // a script has to look at the output.
        SceneObject* hit = console.world().Service<EventSystem>().WidgetAt(*point);
        console.Print(hit ? hit->Path() : "none");
        return true;
    });

// Every control the player could press now (active, interactable buttons, switches and
// sliders on a screen canvas), with where it lies: for checks of their size on a phone.
[[maybe_unused]] const bool kControls = ConsoleRegistry::AddCommand(
    "controls", "controls",
    [](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "usage: controls";
            return false;
        }
        // Takes the base type the three kinds of control share, so one filter and one line format
        // serve them all.
        auto print = [&](const Selectable* control) {
            if (!control->isRunning() || !control->IsInteractable()) return;
            auto rect = RectLayout::ScreenRectOf(control->sceneObject());
            // A control without a screen rectangle is left out silently, with no error for the
            // command.
            if (!rect) return;
            // The path comes first, then x, y, width and height, each rounded on its own: 10.4,
            // 20.5, 99.6 and 48 print as 10 21 100 48.
            console.Print(fmt::format("control {} {} {} {} {}", control->sceneObject().Path(),
                                      std::lround(rect->x), std::lround(rect->y),
                                      std::lround(rect->width), std::lround(rect->height)));
        };
        World& world = console.world();
        // Lines come grouped by kind, buttons, then toggles, then sliders, and not by place on the
        // screen.
        for (const Button* b : world.FindAll<Button>()) print(b);
        for (const Toggle* t : world.FindAll<Toggle>()) print(t);
        for (const Slider* s : world.FindAll<Slider>()) print(s);
        return true;
    });

// Taps where no widget lies, to reach what is behind the interface. The free point is chosen now
// and the tap only queued, so it lands in later frames; with no free point nothing is queued and
// the command fails.
[[maybe_unused]] const bool kTapFree = ConsoleRegistry::AddCommand(
    "tap-free", "tap-free",
    [](ConsoleContext& console, const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "usage: tap-free";
            return false;
        }
        auto point = console.world().Service<EventSystem>().FindFreePoint();
        if (point) {
            InputState& input = InputOf(console);
            input.QueuePointer(true, *point);
            input.QueuePointer(false, *point);
            return true;
        }
        error = "every point of the screen is covered by a widget";
        return false;
    });

}  // namespace
}  // namespace bt
