/*
 * Turns JSON text into an AdsSettings value and maps short words to the enums it uses. FromFile
 * loads the text and hands it to FromJson, which parses it and lets Apply check the keys and copy
 * their values into a local object that starts out with the defaults. That object is returned only
 * when every check passed, so a caller sees either a complete set of settings or none. A key left
 * out keeps its default. Failures travel as text through `error`, and FromJson puts the source
 * name in front.
 */
#include "platform/ads/AdsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Assets.h"
#include "platform/runtime/FieldCodec.h"

namespace bt {

std::string_view RewardedOutcomeName(RewardedOutcome outcome) noexcept {
    switch (outcome) {
        case RewardedOutcome::Earn:
            return "earn";
        case RewardedOutcome::Close:
            return "close";
        case RewardedOutcome::FailOpen:
            return "fail-open";
        case RewardedOutcome::Refuse:
            return "refuse";
    }
    return "";
}

// Matches exactly, case included, against RewardedOutcomeName, so the spellings live in one place.
// The list in the loop is separate from that switch: an outcome added to the enum has to be added
// here too, or it would have a name that cannot be parsed.
std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view text) noexcept {
    for (auto o : {RewardedOutcome::Earn, RewardedOutcome::Close, RewardedOutcome::FailOpen,
                   RewardedOutcome::Refuse}) {
        if (text == RewardedOutcomeName(o)) return o;
    }
    return std::nullopt;
}

// "app-open" is an extra spelling on top of the one AdFormatName gives. Both the "fill" keys below
// and the console's `ads FORMAT` go through here, so they accept the same words.
std::optional<AdFormat> ParseAdFormat(std::string_view text) noexcept {
    if (text == "app-open") return AdFormat::AppOpen;
    for (AdFormat f : kAllAdFormats) {
        if (text == AdFormatName(f)) return f;
    }
    return std::nullopt;
}

namespace {

using Json = nlohmann::json;

// A simulated delay is a day at the most: a longer one would never end in any test or game.
constexpr double kLongestDelaySeconds = 86400;

// An absent key counts as success and leaves `out` alone, which is how defaults survive. The range
// test is a negated "inside", so a NaN would be refused too; 0 and 86400 themselves are accepted.
bool ReadSeconds(const Json& j, const char* key, double& out, std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j.at(key);
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kLongestDelaySeconds)) {
        error = std::string("\"") + key + "\": expected a number of seconds, 0 to 86400";
        return false;
    }
    out = v.get<double>();
    return true;
}

// Writes into `s` as it goes, so after a false return `s` may hold some of the new values and must
// be thrown away, as FromJson does.
bool Apply(const Json& j, AdsSettings& s, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object of settings";
        return false;
    }
    static constexpr std::string_view known[] = {"init", "initDelay", "loadDelay",  "showSeconds",
                                                 "fill", "rewarded",  "rewardType", "rewardAmount"};
    // Names are checked before any value is read, so a misspelt "loaddelay" is reported instead of
    // quietly leaving loadDelay at 0.5. A new setting needs an entry in `known` as well as its own
    // block below.
    for (const auto& [key, value] : j.items()) {
        bool found = false;
        for (auto k : known) found = found || key == k;
        if (!found) {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    if (j.contains("init")) {
        const Json& v = j.at("init");
        // Comparing the JSON value directly with a text needs no type check: a number or an object
        // is simply unequal and ends in the error branch.
        if (v == "ok")
            s.init = AdsInitMode::Ok;
        else if (v == "never")
            s.init = AdsInitMode::Never;
        else {
            error = "\"init\": expected \"ok\" or \"never\"";
            return false;
        }
    }
    if (!ReadSeconds(j, "initDelay", s.initDelay, error) ||
        !ReadSeconds(j, "loadDelay", s.loadDelay, error) ||
        !ReadSeconds(j, "showSeconds", s.showSeconds, error))
        return false;
    if (j.contains("fill")) {
        const Json& f = j.at("fill");
        if (!f.is_object()) {
            error = "\"fill\": expected an object of formats";
            return false;
        }
        // Only the formats named are changed: {"banner": false} turns banners off and leaves the
        // other three filling.
        for (const auto& [key, value] : f.items()) {
            auto format = ParseAdFormat(key);
            if (!format || !value.is_boolean()) {
                error =
                    "\"fill\": \"" + key +
                    "\" must be banner, interstitial, rewarded or appopen, set to true or false";
                return false;
            }
            s.SetFill(*format, value.get<bool>());
        }
    }
    if (j.contains("rewarded")) {
        const Json& v = j.at("rewarded");
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string.
        auto outcome = v.is_string() ? ParseRewardedOutcome(v.get<std::string>()) : std::nullopt;
        if (!outcome) {
            error = "\"rewarded\": expected \"earn\", \"close\", \"fail-open\" or \"refuse\"";
            return false;
        }
        s.rewarded = *outcome;
    }
    if (j.contains("rewardType")) {
        if (!j.at("rewardType").is_string()) {
            error = "\"rewardType\": expected a text";
            return false;
        }
        s.reward.type = j.at("rewardType").get<std::string>();
    }
    if (j.contains("rewardAmount")) {
        double amount = 0;
        std::string why;
        if (!ReadFiniteNumber(j.at("rewardAmount"), amount, why)) {
            error = "\"rewardAmount\": " + why;
            return false;
        }
        s.reward.amount = amount;
    }
    return true;
}

}  // namespace

std::optional<AdsSettings> AdsSettings::FromJson(std::string_view text, const std::string& source,
                                                 std::string& error) {
    // With the last argument false the parser returns a discarded value on bad syntax instead of
    // throwing.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = source + ": not valid JSON";
        return std::nullopt;
    }
    AdsSettings s;
    if (!Apply(j, s, error)) {
        // For a source "ads.json" with an initDelay of -1 the message reads: ads.json:
        // "initDelay": expected a number of seconds, 0 to 86400.
        error = source + ": " + error;
        return std::nullopt;
    }
    return s;
}

std::optional<AdsSettings> AdsSettings::FromFile(const std::filesystem::path& file,
                                                 std::string& error) {
    std::string text;
    std::string why;
    if (!Assets::ReadText(file, text, Assets::kLongestSettingsFile, why)) {
        error = file.string() + ": cannot be read (" + why + ")";
        return std::nullopt;
    }
    return FromJson(text, file.string(), error);
}

}  // namespace bt
