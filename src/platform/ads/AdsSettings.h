#pragma once
// How the simulated advertising client behaves: when initialisation reports, which formats
// fill, how long loads take, how long a full-screen advert stays up and what the viewer of a
// rewarded advert does. Read from the `--ads` file; the console changes it while running.
//
//   { "init": "ok", "initDelay": 0.5, "loadDelay": 0.5, "showSeconds": 3,
//     "fill": { "banner": true, "interstitial": true, "rewarded": true, "appopen": true },
//     "rewarded": "earn", "rewardType": "coins", "rewardAmount": 1 }

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdTypes.h"

namespace bt {

enum class AdsInitMode { Ok, Never };

// What a shown rewarded advert does: the viewer watches to the end and earns, closes it
// early, it fails to open, or the client refuses to show it at all.
enum class RewardedOutcome { Earn, Close, FailOpen, Refuse };
[[nodiscard]] std::string_view RewardedOutcomeName(RewardedOutcome outcome) noexcept;
[[nodiscard]] std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view text) noexcept;
[[nodiscard]] std::optional<AdFormat> ParseAdFormat(std::string_view text) noexcept;

struct AdsSettings {
    AdsInitMode init = AdsInitMode::Ok;
    double initDelay = 0.5;                               // seconds until initialisation reports
    double loadDelay = 0.5;                               // seconds until a load completes
    double showSeconds = 3;                               // length of a full-screen advert
    std::array<bool, 4> fill = {true, true, true, true};  // by AdFormat
    RewardedOutcome rewarded = RewardedOutcome::Earn;
    Reward reward;

    [[nodiscard]] bool Fills(AdFormat format) const { return fill[static_cast<size_t>(format)]; }
    void SetFill(AdFormat format, bool on) { fill[static_cast<size_t>(format)] = on; }

    // Reads the JSON text; on any error returns nullopt with a message naming `source` and
    // the key, and nothing is taken from the text.
    [[nodiscard]] static std::optional<AdsSettings> FromJson(std::string_view text,
                                                             const std::string& source,
                                                             std::string& error);
    [[nodiscard]] static std::optional<AdsSettings> FromFile(const std::filesystem::path& file,
                                                             std::string& error);
};

}  // namespace bt
