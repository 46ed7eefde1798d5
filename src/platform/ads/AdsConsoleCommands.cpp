// The console's `ads` command: drives the simulated advertising client.
//
//   ads init ok|never|after SECONDS    how initialisation reports
//   ads FORMAT fill on|off             FORMAT: banner, interstitial, rewarded, appopen
//   ads rewarded earn|close|fail-open|refuse   what the next rewarded show does
//   ads close                          the player closes the full-screen advert early
//   ads status                         init, fill, loaded adverts, banner, what is showing
//   ads consent                        what the mediated networks were told

#include <string>
#include <vector>

#include "platform/ads/AdsClient.h"
#include "platform/console/ConsoleRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/InvariantText.h"

namespace bt {
namespace {

constexpr const char* kUsage =
    "ads init ok|never|after SECONDS | ads FORMAT fill on|off | "
    "ads rewarded earn|close|fail-open|refuse | ads close | ads status | ads consent";

bool Fail(std::string& error, const std::string& what) {
    error = "ads: " + what + " (usage: " + kUsage + ")";
    return false;
}

bool RunAds(ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
    if (args.empty()) return Fail(error, "missing sub-command");
    AdsClient& client = ctx.world().Service<AdsClient>();
    const std::string& sub = args[0];

    if (sub == "status" && args.size() == 1) {
        for (auto& line : client.StatusLines()) ctx.Print("ads " + line);
        return true;
    }
    if (sub == "consent" && args.size() == 1) {
        const auto& calls = client.consent().Calls();
        if (calls.empty()) ctx.Print("ads consent none");
        for (const auto& c : calls) ctx.Print("ads consent " + c);
        return true;
    }
    if (sub == "close" && args.size() == 1) {
        auto format = client.ShowingFormat();
        if (!format) {
            return true;
        }
        client.CloseFullScreen();
        return true;
    }
    if (sub == "init") {
        if (args.size() == 2 && args[1] == "ok") {
            client.SetInitMode(AdsInitMode::Ok, AdsClient::DefaultSettings().initDelay);
            return true;
        }
        if (args.size() == 2 && args[1] == "never") {
            client.SetInitMode(AdsInitMode::Never);
            return true;
        }
        if (args.size() == 3 && args[1] == "after") {
            auto seconds = InvariantText::ParseDouble(args[2]);
            if (!seconds || *seconds < 0)
                return Fail(error, "'" + args[2] + "' is not a number of seconds, 0 or more");
            client.SetInitMode(AdsInitMode::Ok, *seconds);
            return true;
        }
        return Fail(error, "init wants ok, never or after SECONDS");
    }
    if (auto format = ParseAdFormat(sub)) {
        if (args.size() == 3 && args[1] == "fill" && (args[2] == "on" || args[2] == "off")) {
            client.settings().SetFill(*format, args[2] == "on");
            return true;
        }
        if (*format == AdFormat::Rewarded && args.size() == 2) {
            if (auto outcome = ParseRewardedOutcome(args[1])) {
                client.SetNextRewardedOutcome(*outcome);
                return true;
            }
        }
        return Fail(error,
                    "'" + sub + "' wants fill on|off" +
                        (*format == AdFormat::Rewarded ? " or earn|close|fail-open|refuse" : ""));
    }
    return Fail(error, "unknown sub-command '" + sub + "'");
}

[[maybe_unused]] const bool kRegistered = ConsoleRegistry::AddCommand("ads", kUsage, RunAds);

}  // namespace
}  // namespace bt
