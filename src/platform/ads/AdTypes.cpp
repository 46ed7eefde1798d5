/*
 * Turns the advert enumerations and value types into text for logs and status output.
 */
#include "platform/ads/AdTypes.h"

namespace bt {

std::string_view AdFormatName(AdFormat format) noexcept {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appopen";
    }
    // Reached only by a value outside the enumeration; callers then get an empty name.
    return "";
}

std::string_view AppStateName(AppState state) noexcept {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

std::string FillInfo::ToString() const {
    return "{ \"adapter\": \"" + adapter + "\", \"responseId\": \"" + responseId + "\" }";
}

std::string InitializationStatus::ToString() const {
    std::string out = "InitializationStatus {";
    bool first = true;
    for (const auto& [name, state] : adapters) {
        // The first entry follows a space and later ones a comma, giving "InitializationStatus {
        // A: Ready, B: Ready }"; with no adapters the result is "InitializationStatus { }".
        out += first ? " " : ", ";
        out += name + ": " + state;
        first = false;
    }
    return out + " }";
}

}  // namespace bt
