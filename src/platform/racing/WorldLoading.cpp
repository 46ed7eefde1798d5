/*
 * Keeps one process-wide record of the coming race, written before a scene load and read back
 * after it. SetLoadingParams fills the record and marks it as present, and the getters read
 * straight from it. The debug regime lies in the same record but is set on its own, and it answers
 * whenever no chosen regime is there.
 */
#include "platform/racing/WorldLoading.h"

#include <algorithm>

namespace bt {

namespace {
struct State {
    bool has = false;
    std::shared_ptr<const CarPreset> car;
    CarColorPreset color;
    TrackPreset track;
    std::shared_ptr<RegimeSettings> regime;
    std::shared_ptr<RegimeSettings> debugRegime;
    int aiCount = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

// The debug regime is left as it was. A negative AI count is stored as 0.
void WorldLoading::SetLoadingParams(std::shared_ptr<const CarPreset> car, CarColorPreset color,
                                    const TrackPreset& track,
                                    std::shared_ptr<RegimeSettings> regime, int aiCount) {
    State& s = S();
    s.has = true;
    s.car = std::move(car);
    s.color = color;
    s.track = track;
    s.regime = std::move(regime);
    s.aiCount = std::max(0, aiCount);
}

// Replacing the whole record also drops the debug regime, so it must be set again afterwards.
void WorldLoading::ClearLoadingParams() {
    State& s = S();
    s = State{};
}

bool WorldLoading::HasLoadingParams() {
    return S().has;
}
std::shared_ptr<const CarPreset> WorldLoading::PlayerCar() {
    return S().car;
}
CarColorPreset WorldLoading::SelectedColor() {
    return S().color;
}
const TrackPreset& WorldLoading::Track() {
    return S().track;
}
int WorldLoading::AIsCount() {
    return S().aiCount;
}
void WorldLoading::SetAIsCount(int count) {
    S().aiCount = std::max(0, count);
}
int WorldLoading::LapsCount() {
    return S().has ? std::max(1, S().track.LapsCount) : 1;
}

// Parameters that carry a null regime also fall back to the debug one.
std::shared_ptr<RegimeSettings> WorldLoading::RegimeSettingsInForce() {
    return S().has && S().regime ? S().regime : S().debugRegime;
}

std::vector<std::shared_ptr<const CarPreset>> WorldLoading::AvailableCars() {
    auto regime = RegimeSettingsInForce();
    if (!regime) return {};
    return regime->AvailableCars();
}

void WorldLoading::SetDebugRegime(std::shared_ptr<RegimeSettings> regime) {
    S().debugRegime = std::move(regime);
}

}  // namespace bt
