/*
 * Runs a script of text commands against a game session, one command per line. A line passes from
 * Run through Execute and RunLine to Dispatch, which tries the built-in verbs in Core before the
 * commands in ConsoleRegistry. Commands that name a game object go through ResolveTarget and then
 * look the member up in the type information of its components. Output goes through Print, which
 * writes to standard output or, while an `expect` line runs, into a buffer that is compared with
 * the wanted text. A failing command returns false with its reason in `error`; Execute logs it
 * with the line number and the script goes on.
 */
#include "app/Console.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>

#include "app/StopSignals.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/InvariantText.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

// Escapes quotes and backslashes the way Tokenize undoes them, so a printed text can be pasted
// into a script as one word: a"b becomes "a\"b".
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// "Type.member" splits at the first dot; "@Path/To/Object.member" at the last dot after the last
// slash, so object names may hold dots only in the path's parents.
std::pair<std::string, std::string> SplitMember(const std::string& token) {
    size_t from = 0;
    if (!token.empty() && token.front() == '@') {
        size_t slash = token.rfind('/');
        from = slash == std::string::npos ? 0 : slash;
        size_t dot = token.rfind('.');
        // A dot before the last slash belongs to a parent's name: "@v1.2/Label" has no member,
        // while "@v1.2/Label.text" gives "@v1.2/Label" and "text".
        if (dot == std::string::npos || dot < from) return {token, ""};
        return {token.substr(0, dot), token.substr(dot + 1)};
    }
    // Everything after the first dot is the member, and an ordinal stays with the type:
    // "Shop#2.gold" gives "Shop#2" and "gold".
    size_t dot = token.find('.');
    if (dot == std::string::npos) return {token, ""};
    return {token.substr(0, dot), token.substr(dot + 1)};
}

// The component that has `member`: the target component itself, or on an object target the
// first of its components that knows the name.
Component* OwnerOfMember(SceneObject* object, Component* component, const std::string& member,
                         bool wantMethod) {
    // Components without type information are passed over, so a caller that gets an owner back can
    // use its Type() and look the member up again without a null check.
    auto has = [&](Component* c) {
        if (!c || !c->Type()) return false;
        return wantMethod ? c->Type()->FindMethod(member) != nullptr
                          : c->Type()->FindField(member) != nullptr;
    };
    // A component named by the user is the sole candidate. Its siblings on the same object are not
    // searched, so a wrong name gives an error, not another component's member.
    if (component) return has(component) ? component : nullptr;
    if (!object) return nullptr;
    for (const auto& c : object->components()) {
        if (has(c.get())) return c.get();
    }
    return nullptr;
}

// The label text of an object: its first component with a "text" field (Text, input fields).
std::optional<std::string> LabelText(SceneObject& object) {
    // An empty label comes back as an empty string; nullopt means that no component has the field
    // at all.
    for (const auto& c : object.components()) {
        if (!c->Type()) continue;
        if (const FieldInfo* f = c->Type()->FindField("text")) return ValueToText(f->get(*c));
    }
    return std::nullopt;
}

bool PrintLabel(ConsoleContext& console, SceneObject& object, std::string& error) {
    auto text = LabelText(object);
    if (!text) {
        error = "'" + object.name + "' has no text";
        return false;
    }
    console.Print(*text);
    return true;
}

// What a member command names: `words[1]` resolved to an object or component, the member
// (empty for the object itself) and the words after the target.
struct MemberTarget {
    // The target as typed, member included, kept for error messages.
    std::string word;
    // Set whenever ResolveTarget succeeds, also when the target was a component; it is then that
    // component's object.
    SceneObject* object = nullptr;
    // Set only for a Type or Type#N target. It stays null for an @path or a registered target
    // word, which name an object.
    Component* component = nullptr;
    std::string member;
    std::vector<std::string> rest;
};

// Fills `target` from the words of a member command. An empty member is not an error here, because
// `active` and `text` accept one; MemberCommand rejects it for the other verbs.
bool ResolveMember(ConsoleContext& console, const std::string& verb,
                   const std::vector<std::string>& words, MemberTarget& target,
                   std::string& error) {
    if (words.size() < 2) {
        error = "usage: " + verb + " TARGET.member";
        return false;
    }
    target.word = words[1];
    auto [targetWord, member] = SplitMember(words[1]);
    target.member = std::move(member);
    std::vector<std::string> args(words.begin() + 1, words.end());
    // ResolveTarget has to see the bare target name, so the verb is dropped and the first word
    // loses its member part. `index` then moves past the words the target used up, and what is
    // left are the command's own arguments.
    args[0] = targetWord;
    size_t index = 0;
    if (!console.ResolveTarget(args, index, target.object, target.component, error)) return false;
    target.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(index), args.end());
    // A target word with arguments takes its member as the next word: `get cell 2 1 .member`.
    std::vector<std::string>& rest = target.rest;
    // In `get cell 2 1 .gold`, with a `cell` target of two arguments, the rest is ".gold" and the
    // member becomes "gold". A lone "." is left as an argument, and a member already split off the
    // target word is kept.
    if (target.member.empty() && !rest.empty() && rest.front().size() > 1 &&
        rest.front().front() == '.') {
        target.member = rest.front().substr(1);
        rest.erase(rest.begin());
    }
    return true;
}

// `active TARGET[.member]` and `text TARGET`: the state or label of the object itself, or of
// the object a reference field points at.
bool ObjectState(ConsoleContext& console, const std::string& verb, const MemberTarget& target,
                 std::string& error) {
    if (!target.rest.empty()) {
        error = "usage: " + verb + " TARGET[.member]";
        return false;
    }
    SceneObject* subject = target.object;
    if (!target.member.empty()) {
        Component* owner = OwnerOfMember(target.object, target.component, target.member, false);
        if (!owner) {
            error = "no field '" + target.member + "' on " + target.word;
            return false;
        }
        // From here the command is about the object the field refers to, not the one that holds
        // the field. That reference may be null.
        subject = owner->Type()->FindField(target.member)->target(*owner);
        if (!subject && verb == "text") {
            error = target.member + " refers to no object";
            return false;
        }
    }
    if (verb == "active") {
        // A reference to nothing prints false and is no error, so a script can check for an object
        // that is gone.
        console.Print(subject && subject->liveInTree() ? "true" : "false");
        return true;
    }
    return PrintLabel(console, *subject, error);
}

// Every component has an enabled switch, reached as `enabled` unless its type has a field of
// that name.
bool IsEnabledSwitch(const std::string& verb, const MemberTarget& target) {
    // Applies only when the target names a component. On an object target `enabled` is looked up
    // like any other field, since it would be unclear which component's switch is meant.
    const Component* c = target.component;
    return target.member == "enabled" && c && (verb == "get" || verb == "set") &&
           !(c->Type() && c->Type()->FindField("enabled"));
}

bool EnabledSwitch(ConsoleContext& console, const std::string& verb, const MemberTarget& target,
                   std::string& error) {
    if (verb == "get") {
        // The comma expression sets `error` first and then returns false.
        if (!target.rest.empty()) return error = "usage: get TARGET.enabled", false;
        console.Print(target.component->enabled() ? "true" : "false");
        return true;
    }
    // A missing word, an extra word and a word that is no bool all end as nullopt and share one
    // usage message.
    auto value =
        target.rest.size() == 1 ? ParseValue(target.rest[0], ValueKind::Bool) : std::nullopt;
    if (!value) return error = "usage: set TARGET.enabled true|false", false;
    target.component->SetEnabled(std::get<bool>(*value));
    return true;
}

// The owner must come from OwnerOfMember with wantMethod set, because the method is looked up
// again here and used without a null check.
bool CallMethod(ConsoleContext& console, Component& owner, const MemberTarget& target,
                std::string& error) {
    const TypeInfo& type = *owner.Type();
    const MethodInfo& m = *type.FindMethod(target.member);
    const std::vector<std::string>& rest = target.rest;
    Value arg;
    if (m.parameter != ValueKind::None) {
        // Exactly one word is taken, so a text argument with spaces has to be quoted. For a method
        // without a parameter `arg` stays a default Value.
        if (rest.size() != 1) {
            error = type.name + "." + m.name + " takes one " +
                    std::string(ValueKindName(m.parameter)) + " argument";
            return false;
        }
        auto parsed = ParseValue(rest[0], m.parameter);
        if (!parsed) {
            error = "'" + rest[0] + "' is not a " + std::string(ValueKindName(m.parameter));
            return false;
        }
        arg = *parsed;
    } else if (!rest.empty()) {
        error = type.name + "." + m.name + " takes no argument";
        return false;
    }
    Value result = m.invoke(owner, arg);
    // A method without a result prints nothing, so `expect call Shop.Open ==` with no wanted text
    // matches it.
    if (m.result != ValueKind::None) console.Print(ValueToText(result));
    return true;
}

// `get` prints the field's value; `text` the label of the object the field refers to.
bool ReadField(ConsoleContext& console, const std::string& verb, Component& owner,
               const MemberTarget& target, std::string& error) {
    // MemberCommand has already found the field through OwnerOfMember, so this lookup cannot come
    // back null.
    const FieldInfo& f = *owner.Type()->FindField(target.member);
    if (!target.rest.empty()) {
        error = "usage: " + verb + " TARGET.member";
        return false;
    }
    if (verb == "get") {
        console.Print(ValueToText(f.get(owner)));
        return true;
    }
    SceneObject* label = f.target(owner);
    if (!label) {
        error = target.member + " refers to no object";
        return false;
    }
    return PrintLabel(console, *label, error);
}

bool WriteField(Component& owner, const MemberTarget& target, std::string& error) {
    const TypeInfo& type = *owner.Type();
    const FieldInfo& f = *type.FindField(target.member);
    if (target.rest.size() != 1) {
        error = "usage: set TARGET.member VALUE";
        return false;
    }
    const std::string& word = target.rest[0];
    auto parsed = ParseValue(word, f.kind);
    // The order matters: the parsed value is read only once it is known to exist, and the setter
    // runs only on an editable field. The setter can still refuse by returning false.
    if (!parsed || !f.editable || !f.set(owner, *parsed)) {
        error = "cannot set " + type.name + "." + target.member + " to '" + word + "'";
        return false;
    }
    return true;
}

}  // namespace

Console::Console(GameSession& session) : session_(session) {
    // The sink captures `this`, so the console must stay at one address while it is registered.
    // When the list is full its older half goes in one step, which saves shifting the lines on
    // every message.
    logSink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        // A long script that never asks for `log` keeps only the newest lines.
        if (logLines_.size() >= kLogLinesKept)
            logLines_.erase(logLines_.begin(), logLines_.begin() + kLogLinesKept / 2);
        logLines_.push_back("[" + std::string(LogLevelName(level)) + "] " + std::string(text));
    });
}

// Without this a later log message would call into a destroyed console.
Console::~Console() {
    Log::RemoveSink(logSink_);
}

// While capture_ is set nothing reaches standard output; the line is kept for Expect to compare.
void Console::Print(std::string line) {
    if (capture_) {
        capture_->push_back(std::move(line));
        return;
    }
    std::cout << line << '\n';
    // Flushing each line lets a program reading from a pipe see the answer at once, and makes a
    // closed output show up in the check that follows.
    std::cout.flush();
    if (!std::cout) StopSignals::OutputClosed();
}

// May run fewer than `count` frames. A quit or stop request is checked after each one, and once
// stopped_ is set later calls run none, so callers cannot take the count for granted.
void Console::RunFrames(int count) {
    for (int i = 0; i < count && !stopped_; ++i) {
        session_.Frame(session_.options().frameTime);
        if (Application::QuitRequested() || StopSignals::Requested()) {
            session_.Quit();
            stopped_ = true;
        }
    }
}

// Returns 0 if every executed line succeeded and 1 otherwise. A failed line does not end the
// script.
int Console::Run(std::istream& in) {
    bool allOk = true;
    std::string line;
    int number = 0;
    // A stop signal ends the script as a quit would, between commands or inside a wait.
    while (!stopped_ && !StopSignals::Requested() && std::getline(in, line)) {
        // Blank lines and comments are counted too, so the number in an error matches the line in
        // the script.
        ++number;
        if (!Execute(line, number)) allOk = false;
    }
    // Also reached after RunFrames or `app quit` has already called Quit, so GameSession::Quit has
    // to bear a second call.
    session_.Quit();
    return allOk ? 0 : 1;
}

// Splits a line at spaces, tabs and carriage returns. A blank line gives an empty list, "" gives
// one empty word, and nullopt is returned only for a quote left open.
std::optional<std::vector<std::string>> Console::Tokenize(const std::string& line,
                                                          std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote opens a quoted word only at the start of a word: ab"c d" gives the two words
        // ab"c and d".
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash takes the next character as it is, so \" is a quote and \n is just
                // the letter n. Outside quotes a backslash is an ordinary character.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "a quote is not closed";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool Console::Execute(const std::string& raw, int lineNumber) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // A # starts a comment only as the first visible character of a line; later ones are kept, as
    // Type#N needs them.
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return true;
    std::string error;
    if (RunLine(line.substr(first), error)) return true;
    Log::Error("line " + std::to_string(lineNumber) + ": " + error);
    return false;
}

bool Console::RunLine(const std::string& line, std::string& error) {
    // `expect` is taken from the raw line, because splitting into words would lose the spacing and
    // quotes of the wanted text.
    if (line.rfind("expect ", 0) == 0) return Expect(line.substr(7), error);
    auto words = Tokenize(line, error);
    if (!words) return false;
    if (words->empty()) return true;
    return Dispatch(*words, line, error);
}

bool Console::Expect(const std::string& rest, std::string& error) {
    // The first separator counts, so the wanted text may contain another: `echo a == b == c` runs
    // `echo a` and wants "b == c".
    size_t sep = rest.find(" == ");
    std::string command = sep == std::string::npos ? rest : rest.substr(0, sep);
    std::string wanted = sep == std::string::npos ? "" : rest.substr(sep + 4);
    // Execute strips trailing spaces, so an `expect` that wants empty output arrives ending in "
    // ==", without the space that the search above needs.
    if (sep == std::string::npos && rest.size() >= 3 &&
        rest.compare(rest.size() - 3, 3, " ==") == 0) {
        command = rest.substr(0, rest.size() - 3);
    } else if (sep == std::string::npos) {
        error = "expect wants COMMAND == TEXT";
        return false;
    }
    while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    // Outer quotes come off only when they are the only two: "a b" becomes a b, while "a" "b"
    // stays as written. They let a wanted text end in spaces.
    if (wanted.size() >= 2 && wanted.front() == '"' && wanted.back() == '"' &&
        wanted.find('"', 1) == wanted.size() - 1) {
        wanted = wanted.substr(1, wanted.size() - 2);
    }
    std::vector<std::string> got;
    // The previous buffer is put back whether the command succeeds or fails; otherwise later
    // output would go to a dead local vector.
    auto* saved = capture_;
    capture_ = &got;
    std::string inner;
    bool ok = RunLine(command, inner);
    capture_ = saved;
    if (!ok) {
        error = "expect: " + inner;
        return false;
    }
    std::string text;
    // Several printed lines are joined by newlines, and a command that printed nothing gives an
    // empty text.
    for (size_t i = 0; i < got.size(); ++i) text += (i ? "\n" : "") + got[i];
    if (text != wanted) {
        error =
            "expect failed: '" + command + "' printed " + Quote(text) + ", wanted " + Quote(wanted);
        return false;
    }
    return true;
}

bool Console::Dispatch(const std::vector<std::string>& words, const std::string& line,
                       std::string& error) {
    bool handled = false;
    // `handled` separates a built-in verb that failed from one that is unknown. Built-in verbs win
    // over registered commands of the same name.
    bool ok = Core(words, error, handled);
    if (handled) return ok;
    if (const auto* command = ConsoleRegistry::FindCommand(words[0])) {
        std::vector<std::string> args(words.begin() + 1, words.end());
        return command->handler(*this, args, error);
    }
    error = "unknown command '" + words[0] + "'";
    return false;
}

bool Console::OpenScene(const std::string& name, std::string& error) {
    World& w = world();
    w.OpenScene(name);
    // The load runs at the end of this frame; the next frame is the scene's first.
    RunFrames(1);
    if (!w.IsSceneLoaded(name)) {
        error =
            w.lastSceneError().empty() ? "scene '" + name + "' did not load" : w.lastSceneError();
        return false;
    }
    // Lets the scene live through its first frame before the next command looks at it.
    RunFrames(1);
    return true;
}

bool Console::Core(const std::vector<std::string>& words, std::string& error, bool& handled) {
    // Assumed true for every early return below; only falling through to the end resets it. A new
    // verb therefore needs no code for it.
    handled = true;
    const std::string& verb = words[0];
    auto argCount = [&](size_t n, const char* usage) {
        if (words.size() == n + 1) return true;
        error = std::string("usage: ") + usage;
        return false;
    };
    if (verb == "scene") {
        if (!argCount(1, "scene NAME")) return false;
        return OpenScene(words[1], error);
    }
    if (verb == "frames") {
        if (!argCount(1, "frames N")) return false;
        int n = 0;
        auto [p, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), n);
        // The pointer check rejects trailing text such as "3x", and a number too large for int
        // arrives as an error code.
        if (ec != std::errc{} || p != words[1].data() + words[1].size() || n < 0) {
            error = "frames wants a whole number of frames, not '" + words[1] + "'";
            return false;
        }
        RunFrames(n);
        return true;
    }
    // Time is rounded up to whole frames: with a frame time of 0.1, `wait 0.25` gives 2.5 and runs
    // 3. The small amount taken off first keeps a quotient of 30.0000001 at 30 frames, not 31.
    if (verb == "wait") {
        if (!argCount(1, "wait SECONDS")) return false;
        auto s = InvariantText::ParseDouble(words[1]);
        if (!s || *s < 0 || !std::isfinite(*s)) {
            error = "wait wants seconds, not '" + words[1] + "'";
            return false;
        }
        // Unscaled frames, so a wait ends even while the game is paused.
        double frames = std::ceil(*s / FrameTime() - 1e-6);
        // Must come before the cast, since converting a double beyond the int range is undefined.
        // Written as a negated <= so that NaN is refused as well.
        if (!(frames <= static_cast<double>(std::numeric_limits<int>::max()))) {
            error = "wait " + words[1] + ": " + InvariantText::Double(frames) + " frames at --dt " +
                    InvariantText::Float(FrameTime()) + " are more than " +
                    std::to_string(std::numeric_limits<int>::max()) + "; no frames run";
            return false;
        }
        RunFrames(static_cast<int>(frames));
        return true;
    }
    if (verb == "get" || verb == "set" || verb == "call" || verb == "text" || verb == "active") {
        return MemberCommand(verb, words, error);
    }
    if (verb == "store") return StoreCommand(words, error);
    if (verb == "clock") return ClockCommand(words, error);
    if (verb == "app") return AppCommand(words, error);
    if (verb == "culture") {
        if (!argCount(1, "culture NAME")) return false;
        auto c = Culture::Get(words[1]);
        if (!c) {
            error = "unknown culture '" + words[1] + "'";
            return false;
        }
        Culture::SetCurrent(*c);
        return true;
    }
    if (verb == "echo") {
        std::string text;
        // Words are joined by single spaces, so wider gaps survive only inside quotes.
        for (size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i];
        Print(text);
        return true;
    }
    if (verb == "scenes") {
        if (!argCount(0, "scenes")) return false;
        std::string names;
        for (const auto& scene : world().scenes()) names += (names.empty() ? "" : " ") + scene.name;
        Print(names);
        return true;
    }
    if (verb == "log") {
        // The list is emptied before printing, so each `log` shows only what came since the last
        // one. The clear() is needed because a moved-from container may still hold something.
        auto lines = std::move(logLines_);
        logLines_.clear();
        for (auto& l : lines) Print(l);
        return true;
    }
    handled = false;
    return false;
}

// Reads one target starting at args[index] and moves `index` past the words it used. A registered
// target word is tried first, then an @path, then a component type, so a registered word hides a
// type of the same name. On success `object` is never null.
bool Console::ResolveTarget(const std::vector<std::string>& args, size_t& index,
                            SceneObject*& object, Component*& component, std::string& error) {
    object = nullptr;
    component = nullptr;
    if (index >= args.size()) {
        error = "a target is missing";
        return false;
    }
    const std::string& word = args[index];
    if (const auto* target = ConsoleRegistry::FindTarget(word)) {
        // Checked before the iterators below are formed, which would otherwise run past the end.
        // For `cell 2 1` with two arguments, 0 + 1 + 2 is not above 3, and `index` ends at 3.
        if (index + 1 + static_cast<size_t>(target->argumentCount) > args.size()) {
            error = "'" + word + "' wants " + std::to_string(target->argumentCount) + " arguments";
            return false;
        }
        std::vector<std::string> rest(
            args.begin() + static_cast<std::ptrdiff_t>(index + 1),
            args.begin() + static_cast<std::ptrdiff_t>(index + 1 + target->argumentCount));
        object = target->resolver(*this, rest, error);
        index += 1 + target->argumentCount;
        return object != nullptr;
    }
    ++index;
    if (!word.empty() && word.front() == '@') {
        object = world().FindByPath(word.substr(1));
        if (!object) error = "no object at '" + word.substr(1) + "'";
        return object != nullptr;
    }
    std::string type = word;
    // Zero means that no #N was given; a typed ordinal starts at 1.
    int ordinal = 0;
    if (size_t hash = word.find('#'); hash != std::string::npos) {
        type = word.substr(0, hash);
        std::string n = word.substr(hash + 1);
        auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), ordinal);
        if (ec != std::errc{} || p != n.data() + n.size() || ordinal < 1) {
            error = "'" + word + "': Type#N counts from 1";
            return false;
        }
    }
    if (!TypeRegistry::Find(type)) {
        error = "unknown component type '" + type + "'";
        return false;
    }
    auto all = world().ComponentsOfType(type);
    if (all.empty()) {
        error = "no " + type + " in the loaded scenes";
        return false;
    }
    // Several matches without an ordinal are an error, so a script never acts on an arbitrary one.
    if (ordinal == 0 && all.size() > 1) {
        error = std::to_string(all.size()) + " " + type + " in the loaded scenes: name one as " +
                type + "#N";
        return false;
    }
    if (ordinal > static_cast<int>(all.size())) {
        error = "only " + std::to_string(all.size()) + " " + type + " in the loaded scenes";
        return false;
    }
    // Type#2 is all[1]. The numbering follows the order in which ComponentsOfType returns them.
    component = all[ordinal == 0 ? 0 : static_cast<size_t>(ordinal - 1)];
    object = &component->sceneObject();
    return true;
}

bool Console::MemberCommand(const std::string& verb, const std::vector<std::string>& words,
                            std::string& error) {
    MemberTarget target;
    if (!ResolveMember(*this, verb, words, target, error)) return false;
    if (verb == "active" || (verb == "text" && target.member.empty()))
        return ObjectState(*this, verb, target, error);
    if (target.member.empty()) {
        error = "usage: " + verb + " TARGET.member";
        return false;
    }
    // Has to come before the field lookup, which would report `enabled` as missing on a type that
    // has no such field.
    if (IsEnabledSwitch(verb, target)) return EnabledSwitch(*this, verb, target, error);
    bool wantMethod = verb == "call";
    Component* owner = OwnerOfMember(target.object, target.component, target.member, wantMethod);
    if (!owner) {
        error = std::string(wantMethod ? "no method '" : "no field '") + target.member + "' on " +
                target.word;
        return false;
    }
    if (verb == "call") return CallMethod(*this, *owner, target, error);
    if (verb == "get" || verb == "text") return ReadField(*this, verb, *owner, target, error);
    return WriteField(*owner, target, error);
}

bool Console::StoreCommand(const std::vector<std::string>& words, std::string& error) {
    PrefsStore& store = session_.store();
    if (words.size() == 3 && (words[1] == "get" || words[1] == "has")) {
        const std::string& key = words[2];
        if (words[1] == "has") {
            Print(store.HasKey(key) ? "true" : "false");
            return true;
        }
        // The type is asked first, so the defaults passed to the getters are not what tells a
        // missing key apart: that prints "none". A stored text prints with its kind and quotes,
        // such as text "a".
        auto type = store.TypeOf(key);
        if (!type)
            Print("none");
        else if (*type == PrefsStore::Type::Int)
            Print("int " + std::to_string(store.GetInt(key, 0)));
        else if (*type == PrefsStore::Type::Float)
            Print("float " + InvariantText::Float(store.GetFloat(key, 0)));
        else
            Print("text " + Quote(store.GetString(key, "")));
        return true;
    }
    // The value is a single word, so a text with spaces must be quoted in the script.
    if (words.size() == 5 && words[1] == "set") {
        const std::string& kind = words[2];
        const std::string& key = words[3];
        const std::string& value = words[4];
        if (kind == "int") {
            auto v = ParseValue(value, ValueKind::Int);
            if (!v) return error = "'" + value + "' is not an int", false;
            store.SetInt(key, std::get<int>(*v));
        } else if (kind == "float") {
            auto v = ParseValue(value, ValueKind::Float);
            if (!v) return error = "'" + value + "' is not a float", false;
            store.SetFloat(key, std::get<float>(*v));
        } else if (kind == "text") {
            store.SetString(key, value);
        } else {
            error = "store set wants int, float or text, not '" + kind + "'";
            return false;
        }
        return true;
    }
    error = "usage: store get KEY | store has KEY | store set int|float|text KEY VALUE";
    return false;
}

bool Console::ClockCommand(const std::vector<std::string>& words, std::string& error) {
    if (words.size() == 3 && words[1] == "set") {
        // The date and time must be quoted together; unquoted they make four words and end at the
        // usage message.
        auto when = DateTime::FromText(words[2]);
        if (!when) {
            error = "clock set wants \"YYYY-MM-DD HH:MM:SS\", not '" + words[2] + "'";
            return false;
        }
        Clock::SetFixed(*when);
        return true;
    }
    if (words.size() == 3 && words[1] == "advance") {
        auto s = InvariantText::ParseDouble(words[2]);
        if (!s || !std::isfinite(*s)) {
            error = "clock advance wants seconds, not '" + words[2] + "'";
            return false;
        }
        // A running clock is first pinned at the current time, so the step is counted from now.
        // Only finiteness was checked above, so negative seconds are passed on too.
        if (!Clock::IsFixed()) Clock::SetFixed(Clock::Now());
        Clock::Advance(*s);
        return true;
    }
    error = "usage: clock set \"YYYY-MM-DD HH:MM:SS\" | clock advance SECONDS";
    return false;
}

bool Console::AppCommand(const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 2) {
        error = "usage: app pause|resume|focus-lost|focus-gained|quit";
        return false;
    }
    const std::string& what = words[1];
    World& w = world();
    if (what == "pause")
        w.ApplicationPause(true);
    else if (what == "resume")
        w.ApplicationPause(false);
    else if (what == "focus-lost")
        w.ApplicationFocus(false);
    else if (what == "focus-gained")
        w.ApplicationFocus(true);
    else if (what == "quit") {
        session_.Quit();
        // Ends the loop in Run and keeps RunFrames from running further frames.
        stopped_ = true;
    } else {
        error = "usage: app pause|resume|focus-lost|focus-gained|quit";
        return false;
    }
    return true;
}

}  // namespace bt
