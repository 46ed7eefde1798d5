/*
 * Runs a race from its start to the paid results. Each frame advances the clock, scores and
 * finishes cars, sorts the running order and checks whether the race is over. The end then freezes
 * each car's progress, asks the virtual final order for the ranking, finishes the remaining cars
 * by force, fills the results and pays the player. Cars are known by grid index throughout, so
 * scores, trackers and progress all line up with the host's car order, which must stay the same
 * during a race.
 */
#include "platform/racing/RaceEntity.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/racing/PlayerProfile.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/RaceHost.h"
#include "platform/racing/RegimeSettings.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WorldLoading.h"

namespace bt {

BaseRaceEntity::BaseRaceEntity(RaceHost& host) : host_(&host) {
    // The lists of every frame get their room now: the race's frames then allocate nothing.
    constexpr size_t kRoomForCars = 8;
    size_t room = std::max(kRoomForCars, host.RaceCars().size());
    scores_.reserve(room);
    lastOrder_.reserve(room);
    frameCars_.reserve(room);
    frameProgress_.reserve(room);
    frameOrder_.reserve(room);
    trackers_.reserve(room);
}

int BaseRaceEntity::PrizeFor(int position) const {
    if (prizes.empty() || position < 1) return 0;
    if (position <= static_cast<int>(prizes.size()))
        return prizes[static_cast<size_t>(position - 1)];
    // With the default prizes, place 2 pays 600, while place 5 and later ones pay 100 / 2 = 50.
    return prizes.back() / 2;
}

int BaseRaceEntity::ScoreOf(int gridIndex) const {
    // The scores are empty until the first running frame sizes them, so an early question gets 0
    // instead of reading past the end.
    if (gridIndex < 0 || gridIndex >= static_cast<int>(scores_.size())) return 0;
    return static_cast<int>(std::lround(scores_[static_cast<size_t>(gridIndex)]));
}

void BaseRaceEntity::Update(float dt) {
    RaceHost* host = host_.Get();
    if (!host || ended_ || !host->IsRaceStarted()) return;
    raceTime_ += dt;
    std::vector<Vehicle*>& cars = frameCars_;
    host->RaceCarsInto(cars);
    // Resizing keeps the points already earned; only newly added places start at 0.
    scores_.resize(cars.size(), 0);
    int laps = host->RaceLapsCount();
    Vehicle* player = host->RacePlayerCar();
    bool allFinished = true;
    // A lone player has no rivals to wait for, so this starts false and the wait for the player
    // never begins.
    bool restFinished = cars.size() > 1;  // every car but the player's
    // The running order by progress; a change is announced to the kit's rating screens.
    std::vector<float>& progress = frameProgress_;
    std::vector<int>& order = frameOrder_;
    progress.clear();
    order.clear();
    trackers_.resize(cars.size());
    for (size_t i = 0; i < cars.size(); ++i) {
        Vehicle* car = cars[i];
        PositioningCar* tracker = car ? trackers_[i].Of(car->sceneObject()) : nullptr;
        order.push_back(static_cast<int>(i));
        if (!tracker) {
            // A car without a tracker sorts to the back and skips both finish flags, so it cannot
            // hold up the end of the race.
            progress.push_back(-1e30f);
            continue;
        }
        if (!tracker->IsFinished()) {
            // Scoring comes before the lap check, so the frame in which a car finishes still earns
            // points and later frames do not.
            Score(static_cast<int>(i), *car, dt);
            // LapsDone is capped at the lap count, so this holds exactly when every lap is
            // covered. Without a usable route it returns 0, and no car finishes a race of one lap
            // or more.
            if (tracker->LapsDone(laps) >= laps) {
                tracker->Finish(raceTime_);
                finishOrder_.push_back(static_cast<int>(i));
                if (car == player) playerFinishedAt_ = raceTime_;
            }
        }
        allFinished = allFinished && tracker->IsFinished();
        if (car != player) restFinished = restFinished && tracker->IsFinished();
        progress.push_back(tracker->ProgressDistance());
    }
    // Equal progress keeps the grid order: an insertion sort, stable and without scratch room.
    for (size_t i = 1; i < order.size(); ++i) {
        int item = order[i];
        size_t j = i;
        for (; j > 0 &&
               progress[static_cast<size_t>(item)] > progress[static_cast<size_t>(order[j - 1])];
             --j) {
            order[j] = order[j - 1];
        }
        order[j] = item;
    }
    // The last order starts empty, so the first running frame with cars in it also raises the
    // notification.
    if (order != lastOrder_) {
        lastOrder_ = order;
        host->RaiseRatingOfPlayersChanged();
    }
    // Set once, since -1 means not yet; setting it every frame would restart the wait. If the
    // others are done at 80 s, the default wait ends the race at 110 s at the latest.
    if (restFinished && restFinishedAt_ < 0) restFinishedAt_ = raceTime_;
    bool timeUp =
        (playerFinishedAt_ >= 0 && raceTime_ - playerFinishedAt_ >= waitAfterPlayerFinish) ||
        (restFinishedAt_ >= 0 && raceTime_ - restFinishedAt_ >= waitForPlayerAfterRest);
    if (allFinished || timeUp) End();
}

// Finishers keep the order in which they crossed the line, and the rest follow by progress. If
// cars 2 and 0 finished and cars 1 and 3 stand at 2500 and 2700, the result is 2, 0, 3, 1.
std::vector<int> BaseRaceEntity::FinalOrder() const {
    std::vector<int> order = finishOrder_;
    std::vector<int> rest;
    for (int i = 0; i < static_cast<int>(progressAtEnd_.size()); ++i) {
        if (std::find(order.begin(), order.end(), i) == order.end()) rest.push_back(i);
    }
    std::stable_sort(rest.begin(), rest.end(), [this](int a, int b) {
        return progressAtEnd_[static_cast<size_t>(a)] > progressAtEnd_[static_cast<size_t>(b)];
    });
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

void BaseRaceEntity::End() {
    RaceHost* host = host_.Get();
    if (!host) return;
    // Set first, so that Update does nothing from here on and the player is paid only once.
    ended_ = true;
    std::vector<Vehicle*> cars = host->RaceCars();
    Vehicle* player = host->RacePlayerCar();
    // Both versions of FinalOrder take the number of cars from this list, so it must be filled
    // before they are called. Cars without a tracker keep the very low value and rank behind the
    // others.
    progressAtEnd_.assign(cars.size(), -1e9f);
    for (size_t i = 0; i < cars.size(); ++i) {
        if (auto* tracker = cars[i] ? cars[i]->FindComponent<PositioningCar>() : nullptr) {
            progressAtEnd_[i] = tracker->ProgressDistance();
        }
    }
    std::vector<int> order = FinalOrder();
    results_.clear();
    for (size_t place = 0; place < order.size(); ++place) {
        int index = order[place];
        Vehicle* car = cars[static_cast<size_t>(index)];
        PositioningCar* tracker = car ? car->FindComponent<PositioningCar>() : nullptr;
        // Must come before the time and the forced flag are read below, as it sets both for a car
        // still running.
        if (tracker && !tracker->IsFinished()) tracker->ForceFinish(raceTime_);
        RaceResult r;
        r.car = car;
        r.gridIndex = index;
        r.isPlayer = car && car == player;
        r.position = static_cast<int>(place) + 1;
        r.time = tracker ? tracker->FinishTime() : raceTime_;
        r.forced = tracker && tracker->IsForceFinished();
        r.score = ScoreOf(index);
        if (r.isPlayer) {
            // A player who did not finish is paid as last, whatever the running order said.
            r.prize = PrizeFor(r.forced ? static_cast<int>(cars.size()) : r.position);
            PlayerProfile::AddMoney(r.prize);
            PlayerProfile::AddScore(r.score);
            // A forced time is only the moment the race ended, so it must not count as a record.
            if (!r.forced) PlayerProfile::SubmitRaceTime(r.time);
            if (car) PlayerProfile::AddDistance(car->DistanceDriven());
            if (r.position == 1 && WorldLoading::HasLoadingParams()) {
                PlayerProfile::SetTrackWon(WorldLoading::Track().TrackName);
            }
        }
        results_.push_back(r);
    }
    // Raised last, so that whoever listens finds the results complete and the profile already
    // paid.
    host->RaiseEndGame();
}

DriftRaceEntity::DriftRaceEntity(RaceHost& host, std::shared_ptr<const DriftRegimeSettings> regime)
    : BaseRaceEntity(host), regime_(std::move(regime)) {}

// Adds points while the car slides on the ground within the angle and speed limits. Beyond 90
// degrees the car is moving backwards, which earns nothing. With the default settings, 20 degrees
// at 10 m/s gives a factor of 2 * 2 = 4, or 400 points per second. The lower bounds on the
// divisors keep a zero setting from dividing by zero.
void DriftRaceEntity::Score(int gridIndex, Vehicle& car, float dt) {
    if (!regime_ || !car.IsGrounded()) return;
    float angle = std::abs(car.VelocityAngle());
    float speed = car.CurrentSpeed();
    if (angle < regime_->m_MinAngleForDrift || angle > 90 || speed < regime_->m_MinSpeedForDrift)
        return;
    float factor = (angle / std::max(1.0f, regime_->m_MinAngleForDrift)) *
                   (speed / std::max(0.1f, regime_->m_MinSpeedForDrift));
    scores_[static_cast<size_t>(gridIndex)] += regime_->m_ScorePerSecond * factor * dt;
}

// Ranks by points alone: crossing the line first gives no advantage, and equal scores keep the
// grid order.
std::vector<int> DriftRaceEntity::FinalOrder() const {
    std::vector<int> order(progressAtEnd_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return scores_[static_cast<size_t>(a)] > scores_[static_cast<size_t>(b)];
    });
    return order;
}

}  // namespace bt
