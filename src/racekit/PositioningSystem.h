#pragma once
// The running order of a race: owns the route progress is measured along (the AI drivers follow
// it too), publishes the lap count, and re-sorts the cars' progress trackers every frame so that
// a car's race position is its index in OrderedCars (0 for the leader).

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class PositioningCar;
class Vehicle;
class WaypointCircuit;

class PositioningSystem : public Component {
  public:
    // --- scene-file fields
    Ref<WaypointCircuit> m_PositioningAndAiPath;
    Ref<WaypointCircuit> m_PathForVisual;

    // --- the race's statics
    static inline Ref<PositioningSystem> Instance;
    static inline std::vector<Ref<PositioningCar>> OrderedCars;
    [[nodiscard]] static int LapsCount();
    static void SetLapsCount(int value);
    [[nodiscard]] static WaypointCircuit* PositioningAndAiPath();
    [[nodiscard]] WaypointCircuit* GetPathForVisual() const { return m_PathForVisual.Get(); }

    bool isStarted = false;

    // --- ranking
    void CustomStart();
    void SortCars();
    [[nodiscard]] static int GetCarPos(const PositioningCar* tracker);
    [[nodiscard]] static int GetCarPos(const Vehicle* car);

    // --- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace bt
