#pragma once
// The small value types the advertising client hands to the game: requests, errors, paid
// values, rewards, the initialisation status and the enumerations of its calls.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace bt {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
inline constexpr AdFormat kAllAdFormats[] = {AdFormat::Banner, AdFormat::Interstitial,
                                             AdFormat::Rewarded, AdFormat::AppOpen};
[[nodiscard]] std::string_view AdFormatName(AdFormat format) noexcept;  // "banner", "appopen"...

enum class AppState { Foreground, Background };
[[nodiscard]] std::string_view AppStateName(AppState state) noexcept;  // "Foreground"

enum class BannerPlace { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct BannerSize {
    int width = 320;
    int height = 50;
    [[nodiscard]] static BannerSize Banner() { return {320, 50}; }
};

// Targeting of a load; the simulated client reads nothing from it.
struct AdLoadOptions {
    std::map<std::string, std::string> extras;
};

struct AdError {
    int code = 0;
    std::string message;
    [[nodiscard]] const std::string& GetMessage() const noexcept { return message; }
    [[nodiscard]] std::string ToString() const;  // "Code: 3, Message: No fill."
};

struct AdEarning {
    std::int64_t value = 0;  // micros of the currency
    std::string currencyCode = "USD";
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// Which mediated network answered a load, as the client describes it.
struct FillInfo {
    std::string adapter = "SimulatedAdapter";
    std::string responseId;
    [[nodiscard]] std::string ToString() const;
};

// What initialisation reports: one description per mediation adapter.
struct InitializationStatus {
    std::map<std::string, std::string> adapters;
    [[nodiscard]] std::string ToString() const;
};

}  // namespace bt
