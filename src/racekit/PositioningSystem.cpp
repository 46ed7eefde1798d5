/*
 * Keeps the cars' progress trackers in one static list, sorted by distance covered, and answers
 * place queries from it. Awake publishes the instance, the lap count and the route; CustomStart
 * later fills the list from GameController's cars and lets Update sort it. The list is static
 * while isStarted belongs to the instance, so old entries stay until the next CustomStart replaces
 * them.
 */
#include "racekit/PositioningSystem.h"

#include <algorithm>

#include "platform/racing/PositioningCar.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WaypointCircuit.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/TypeRegistry.h"
#include "racekit/GameController.h"

namespace bt {

[[maybe_unused]] const bool kPositioningSystemRegistered =
    Reflect<PositioningSystem>("PositioningSystem")
        .Field("m_PositioningAndAiPath", &PositioningSystem::m_PositioningAndAiPath)
        .Field("m_PathForVisual", &PositioningSystem::m_PathForVisual)
        .Field("isStarted", &PositioningSystem::isStarted)
        .Method("CustomStart", &PositioningSystem::CustomStart)
        .Method("SortCars", &PositioningSystem::SortCars)
        .Register();

namespace {
int& Laps() {
    static int laps = 1;
    return laps;
}
}  // namespace

int PositioningSystem::LapsCount() {
    return Laps();
}
void PositioningSystem::SetLapsCount(int value) {
    Laps() = value;
}

// Null both when there is no live instance and when the scene set no route, so callers must check.
WaypointCircuit* PositioningSystem::PositioningAndAiPath() {
    PositioningSystem* s = Instance.Get();
    return s ? s->m_PositioningAndAiPath.Get() : nullptr;
}

void PositioningSystem::Awake() {
    Instance.Reset(this);
    SetLapsCount(WorldLoading::LapsCount());
    // The kit's trackers and drivers read the route through its own slot.
    WaypointCircuit::SetPositioning(m_PositioningAndAiPath.Get());
}

void PositioningSystem::Start() {
    isStarted = false;
}

// Takes a snapshot, so it must run once the controller has its cars; one added later is unranked
// until the next call. A car without a tracker still gets an entry, an empty one.
void PositioningSystem::CustomStart() {
    OrderedCars = {};
    for (const auto& car : GameController::AllCars()) {
        PositioningCar* tracker = car ? car->FindComponent<PositioningCar>() : nullptr;
        OrderedCars.emplace_back(tracker);
    }
    isStarted = true;
}

void PositioningSystem::Update() {
    if (isStarted) SortCars();
}

void PositioningSystem::SortCars() {
    // Strictly greater goes first; equal progress has no defined order (the sort is unstable).
    std::sort(OrderedCars.begin(), OrderedCars.end(),
              [](const Ref<PositioningCar>& a, const Ref<PositioningCar>& b) {
                  // An empty entry sorts behind real progress: distances of 120, none and 340 come
                  // out as 340, 120, none.
                  float pa = a ? a->ProgressDistance() : -1e30f;
                  float pb = b ? b->ProgressDistance() : -1e30f;
                  return pa > pb;
              });
}

int PositioningSystem::GetCarPos(const PositioningCar* tracker) {
    // Without this test a null tracker would match an empty entry and be given its index as a
    // place.
    if (!tracker) return -1;
    for (size_t i = 0; i < OrderedCars.size(); ++i) {
        if (OrderedCars[i].Get() == tracker) return static_cast<int>(i);
    }
    return -1;
}

int PositioningSystem::GetCarPos(const Vehicle* car) {
    return car ? GetCarPos(car->FindComponent<PositioningCar>()) : -1;
}

}  // namespace bt
