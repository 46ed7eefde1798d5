// The console's `save status`: whether the game's changes reach its save, in the words the
// banner on screen is made from, and every file moved out of the way this run.

#include "platform/console/ConsoleRegistry.h"
#include "platform/store/SaveStore.h"

namespace bt {
namespace {

bool RunSave(ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1 || args[0] != "status") {
        error = "usage: save status";
        return false;
    }
    SaveStatus status = SaveStore::Status();
    std::string line(SaveStateName(status.state));
    if (!status.problem.empty()) line += " (" + status.problem + ")";
    ctx.Print(line);
    for (const auto& file : status.movedAside) ctx.Print("moved aside " + file);
    return true;
}

[[maybe_unused]] const bool kRegistered =
    ConsoleRegistry::AddCommand("save", "save status", RunSave);

}  // namespace
}  // namespace bt
