/*
 * Shows the race results once. Every frame the panel polls the current host's rules until they
 * report the end, then builds one line per result, writes the texts and reveals the panel. A flag
 * then stops further work, so later changes to the profile do not reach the texts.
 */
#include "platform/racing/RaceResultsPanel.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/racing/PlayerProfile.h"
#include "platform/racing/RaceEntity.h"
#include "platform/racing/RaceHost.h"
#include "platform/racing/Settings.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace bt {

std::string RaceResultsPanel::FormatRaceTime(float seconds) {
    // Rounding to whole hundredths before splitting lets the carry reach the minutes: 59.999 s
    // becomes 6000 and prints 01:00.00. Negative times print as zero.
    const long centis = std::lround(std::max(0.0f, seconds) * 100);
    return fmt::format("{:02}:{:02}.{:02}", centis / 6000, (centis / 100) % 60, centis % 100);
}

[[maybe_unused]] const bool kRaceResultsPanelRegistered =
    Reflect<RaceResultsPanel>("RaceResultsPanel")
        .Field("panel", &RaceResultsPanel::panel)
        .Field("resultsText", &RaceResultsPanel::resultsText)
        .Field("moneyText", &RaceResultsPanel::moneyText)
        .Property("Shown", &RaceResultsPanel::Shown)
        .Register();

void RaceResultsPanel::Start() {
    if (panel) panel->SetLive(false);
}

void RaceResultsPanel::Update() {
    if (shown_) return;
    RaceHost* host = RaceHost::Current();
    BaseRaceEntity* rules = host ? host->RaceRules() : nullptr;
    if (!rules || !rules->IsEnded()) return;
    shown_ = true;
    const auto& bots = Settings::Instance().GetGameSettings().BotNames;
    std::string lines;
    int prize = 0;
    for (const RaceResult& r : rules->Results()) {
        // Bot names go by grid index, not finishing place, and wrap around: with 3 names, index 4
        // takes the second one.
        std::string name = r.isPlayer     ? PlayerProfile::NickName()
                           : bots.empty() ? fmt::format("Bot {}", r.gridIndex + 1)
                                          : bots[static_cast<size_t>(r.gridIndex) % bots.size()];
        lines += fmt::format("{}. {}  {}{}{}\n", r.position, name, FormatRaceTime(r.time),
                             r.forced ? "  (DNF)" : "",
                             rules->IsDrift() ? fmt::format("  {} pts", r.score) : "");
        if (r.isPlayer) prize = r.prize;
    }
    if (resultsText) resultsText->SetText(lines);
    // The rules pay the prize as they end the race, so the balance read here already includes it.
    if (moneyText)
        moneyText->SetText(fmt::format("Paid +{}   Balance {}", prize, PlayerProfile::Money()));
    if (panel) panel->SetLive(true);
}

}  // namespace bt
