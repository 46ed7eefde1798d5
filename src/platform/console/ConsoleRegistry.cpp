/*
 * Keeps two process-wide tables, sorted by name, of the commands and target words that other
 * source files register, and hands out pointers into them; registering a name again overwrites its
 * entry in place.
 */
#include "platform/console/ConsoleRegistry.h"

#include <map>

namespace bt {
namespace {
struct Tables {
    std::map<std::string, ConsoleRegistry::Command, std::less<>> commands;
    std::map<std::string, ConsoleRegistry::Target, std::less<>> targets;
};
// Built on the first call, so a registration made while another source file's statics initialise
// finds the tables ready.
Tables& T() {
    static Tables tables;
    return tables;
}
}  // namespace

bool ConsoleRegistry::AddCommand(std::string name, std::string usage, ConsoleHandler handler) {
    // Copied first, since name itself is moved into the entry below.
    std::string key = name;
    T().commands[key] = Command{std::move(name), std::move(usage), std::move(handler)};
    return true;
}

bool ConsoleRegistry::AddTarget(std::string word, int argumentCount, ConsoleTarget resolver) {
    std::string key = word;
    T().targets[key] = Target{std::move(word), argumentCount, std::move(resolver)};
    return true;
}

const ConsoleRegistry::Command* ConsoleRegistry::FindCommand(std::string_view name) {
    auto it = T().commands.find(name);
    return it == T().commands.end() ? nullptr : &it->second;
}

const ConsoleRegistry::Target* ConsoleRegistry::FindTarget(std::string_view word) {
    auto it = T().targets.find(word);
    return it == T().targets.end() ? nullptr : &it->second;
}

std::vector<const ConsoleRegistry::Command*> ConsoleRegistry::Commands() {
    std::vector<const Command*> out;
    for (auto& [k, c] : T().commands) out.push_back(&c);
    return out;
}

}  // namespace bt
