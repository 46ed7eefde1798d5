#include "racekit/BestResultsUI.h"

#include "platform/racing/RaceResultsPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace bt {

namespace {
// A label the scene left unset is skipped, and the others are still filled.
void Write(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get()) t->SetText(std::move(text));
}
}  // namespace

void BestResultsUI::Open() {
    WindowWithShowHideAnimators::Open();
    Write(BestTotalScoreText, std::to_string(PlayerProfile::TotalScore()));
    // Before the first race there is no best score and no car to name: a dash, not "-: 0".
    const std::string car = kBestScoreCar.Get();
    Write(BestScoreText,
          car.empty() ? std::string("-") : fmt::format("{}: {}", car, PlayerProfile::BestScore()));
    Write(BestRaceTimeText, RaceResultsPanel::FormatRaceTime(PlayerProfile::BestTime()));
    // Whole metres: the stored float, widened, would print its binary tail (959.2929077148438).
    Write(TotalDistanceText, fmt::format("{} m", std::lround(PlayerProfile::Distance())));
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
