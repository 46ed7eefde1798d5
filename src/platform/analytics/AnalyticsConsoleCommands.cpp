// The console's `analytics tail N`: the last N event names, oldest first, one a line.

#include <charconv>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/console/ConsoleRegistry.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Checks the words of the command, parses N and prints the names that the world's analytics client
// returns. The number must fill the whole argument, so "5x", "+5", an empty word, a negative
// number and one too large for an int are refused with an error text. A count of 0 is valid and
// prints "analytics none", as an empty log does.
bool RunAnalytics(ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
    int count = 0;
    if (args.size() != 2 || args[0] != "tail") {
        error = "analytics: usage: analytics tail N";
        return false;
    }
    auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), count);
    if (ec != std::errc() || end != args[1].data() + args[1].size() || count < 0) {
        error = "analytics tail: '" + args[1] + "' is not a count, 0 or more";
        return false;
    }
    auto names = ctx.world().Service<AnalyticsClient>().LastEventNames(static_cast<size_t>(count));
    if (names.empty()) ctx.Print("analytics none");
    for (const auto& n : names) ctx.Print("analytics " + n);
    return true;
}

// Initialising this constant is what adds the command to the registry.
[[maybe_unused]] const bool kRegistered =
    ConsoleRegistry::AddCommand("analytics", "analytics tail N", RunAnalytics);

}  // namespace
}  // namespace bt
