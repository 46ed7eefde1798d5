// The console's `remote` command: the remote-configuration "server".
//
//   remote set KEY VALUE   the server holds VALUE under KEY (over the --remote-config file)
//   remote fail on|off     every fetch fails while on

#include <string>
#include <vector>

#include "platform/console/ConsoleRegistry.h"
#include "platform/remoteconfig/RemoteConfigClient.h"

namespace bt {
namespace {

bool RunRemote(ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
    if (args.size() >= 3 && args[0] == "set") {
        std::string value = args[2];
        for (size_t i = 3; i < args.size(); ++i) value += " " + args[i];
        RemoteConfigClient::SetServerValue(args[1], value);
        return true;
    }
    if (args.size() == 2 && args[0] == "fail" && (args[1] == "on" || args[1] == "off")) {
        RemoteConfigClient::SetFetchFailure(args[1] == "on");
        return true;
    }
    error = "remote: usage: remote set KEY VALUE | remote fail on|off";
    return false;
}

[[maybe_unused]] const bool kRegistered =
    ConsoleRegistry::AddCommand("remote", "remote set KEY VALUE | remote fail on|off", RunRemote);

}  // namespace
}  // namespace bt
