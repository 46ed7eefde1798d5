#include "racekit/BestResultsUI.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/NumberFormat.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace bt {

namespace {
void Write(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get()) t->SetText(std::move(text));
}
}  // namespace

std::string BestResultsUI::FormatRaceTime(float seconds) {
    const long centis = std::lround(std::max(0.0f, seconds) * 100);
    return fmt::format("{:02}:{:02}.{:02}", centis / 6000, (centis / 100) % 60, centis % 100);
}

void BestResultsUI::Open() {
    WindowWithShowHideAnimators::Open();
    Write(BestTotalScoreText, std::to_string(PlayerProfile::TotalScore()));
    Write(BestScoreText, fmt::format("{}: {}", PlayerPrefs::GetString(kBestScoreCarKey, "-"),
                                     PlayerProfile::BestScore()));
    Write(BestRaceTimeText, FormatRaceTime(PlayerProfile::BestTime()));
    Write(TotalDistanceText, NumberFormat::FormatGeneral(PlayerProfile::Distance()));
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<BestResultsUI> r("BestResultsUI");
    WindowWithShowHideAnimators::AddFields(r)
        .Field("BestTotalScoreText", &BestResultsUI::BestTotalScoreText)
        .Field("BestScoreText", &BestResultsUI::BestScoreText)
        .Field("BestRaceTimeText", &BestResultsUI::BestRaceTimeText)
        .Field("TotalDistanceText", &BestResultsUI::TotalDistanceText)
        .Method("Open", &BestResultsUI::Open);
    return r.Register();
}();
}  // namespace

}  // namespace bt
