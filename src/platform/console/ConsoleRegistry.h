#pragma once
// Console commands and target words contributed by the layers below the host. The host's
// console owns parsing, the frame loop and the core commands; a layer adds what only it knows
// (`board`, `cell R C`, `race`, `ads ...`) by registering here from its own source file.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

class World;
class SceneObject;
class Component;

// What a command may do while it runs.
class ConsoleContext {
  public:
    virtual ~ConsoleContext() = default;
    [[nodiscard]] virtual World& world() = 0;
    virtual void Print(std::string line) = 0;  // one answer line on standard output
    virtual void RunFrames(int count) = 0;     // steps the game, clock included
    [[nodiscard]] virtual float FrameTime() const = 0;
    // Resolves TARGET (a type, Type#N, @path or a registered target word with its arguments)
    // starting at args[index]; advances index past it. Fills object and, where the target is
    // a component, component.
    virtual bool ResolveTarget(const std::vector<std::string>& args, size_t& index,
                               SceneObject*& object, Component*& component, std::string& error) = 0;
    // Runs another console line as if it stood in the script (macros such as `race quick`).
    virtual bool RunLine(const std::string& line, std::string& error) = 0;
};

// args are the words after the command's name. Return false with an error to fail the line.
using ConsoleHandler =
    std::function<bool(ConsoleContext&, const std::vector<std::string>& args, std::string& error)>;
// A target word (`cell` with 2 arguments) names an object.
using ConsoleTarget = std::function<SceneObject*(
    ConsoleContext&, const std::vector<std::string>& words, std::string& error)>;

class ConsoleRegistry {
  public:
    static bool AddCommand(std::string name, std::string usage, ConsoleHandler handler);
    static bool AddTarget(std::string word, int argumentCount, ConsoleTarget resolver);

    struct Command {
        std::string name;
        std::string usage;
        ConsoleHandler handler;
    };
    struct Target {
        std::string word;
        int argumentCount;
        ConsoleTarget resolver;
    };
    [[nodiscard]] static const Command* FindCommand(std::string_view name);
    [[nodiscard]] static const Target* FindTarget(std::string_view word);
    [[nodiscard]] static std::vector<const Command*> Commands();
};

}  // namespace bt
