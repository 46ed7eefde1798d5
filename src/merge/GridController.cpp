/*
 * Runs the board: it gives the cells their addresses, makes parts from templates and puts them in
 * cells, moves the held part, and answers drop-target and hint queries. Awake must run before
 * anything looks up a cell, because it fills the gridPointData lists that the lookups walk.
 * Spawning goes from a choice of kind and level through a template lookup to PlaceCopy, which
 * binds the copy to its cell. During a drag, Update moves the part while the part's own routine
 * calls OnCharacterIsMoving for the target; both work on currentSelectedCharacter. Bag counts,
 * spawn level and unlocking position live in saved values.
 */
#include "merge/GridController.h"

#include <algorithm>
#include <climits>
#include <string>

#include "foundation/BoardServices.h"
#include "foundation/BoardSpawn.h"
#include "merge/CharacterControllerGrid.h"
#include "merge/DustBin.h"
#include "merge/GridPointData.h"
#include "merge/IdleCarConfigureComunicator.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/SavedValue.h"
#include "platform/tween/Tweens.h"
#include "platform/visual/JiggleBone.h"

namespace bt {
namespace {

// The bag's draws: 9000 <= r < 39063.
constexpr int kBagDrawMin = 9000;
// The range holds 30063 values, a multiple of 3, so with an even draw r % 3 gives the three kinds
// equal shares.
constexpr int kBagDrawMax = 39063;
constexpr float kBoughtPartFlightSeconds = 0.5f;

// SpawnRandomParts casts r % 3 to this, so the values must stay 0, 1 and 2.
enum class BagKind { Cap = 0, TreadMill = 1, DumbBell = 2 };

}  // namespace

// --- persisted

int GridController::CurrentGrindPointUnlockingQueueIndex() const {
    return kCurrentGrindPointUnlockingQueueIndex.Get(queueIndexLookup_);
}
void GridController::SetCurrentGrindPointUnlockingQueueIndex(int value) {
    kCurrentGrindPointUnlockingQueueIndex.Set(value);
}
int GridController::PartsToSpawnIndex() const {
    return BoardSpawn::kPartsToSpawnIndex.Get();
}
void GridController::SetPartsToSpawnIndex(int value) {
    BoardSpawn::kPartsToSpawnIndex.Set(value);
}
int GridController::FramePartsForRace() const {
    return kFramePartsForRace.Get();
}
void GridController::SetFramePartsForRace(int value) {
    kFramePartsForRace.Set(value);
}
int GridController::EnginePartsForRace() const {
    return kEnginePartsForRace.Get();
}
void GridController::SetEnginePartsForRace(int value) {
    kEnginePartsForRace.Set(value);
}
int GridController::WheelPartsForRace() const {
    return kWheelPartsForRace.Get();
}
void GridController::SetWheelPartsForRace(int value) {
    kWheelPartsForRace.Set(value);
}

// Clamps the stored position into the queue: with 4 entries, a stored 9 gives the last one, index
// 3. An empty queue gives null, and so can an entry whose cell is gone.
GridPointData* GridController::CurrentUnlockingGridPointData() const {
    if (allGrindPointUnlockingQueue.empty()) return nullptr;
    int last = static_cast<int>(allGrindPointUnlockingQueue.size()) - 1;
    int index = std::clamp(CurrentGrindPointUnlockingQueueIndex(), 0, last);
    return allGrindPointUnlockingQueue[static_cast<size_t>(index)].Get();
}

// --- lifecycle

void GridController::Awake() {
    Instance = this;
    // Every cell learns its address here, before any cell's first frame reads its keys.
    for (size_t i = 0; i < grid.size(); ++i) {
        Row& row = grid[i];
        row.gridPointData.clear();
        for (size_t j = 0; j < row.rowRef.size(); ++j) {
            SceneObject* placement = row.rowRef[j].Get();
            GridPointData* cell = placement ? placement->FindComponent<GridPointData>() : nullptr;
            if (!cell) {
                Log::Error("GridController: grid row " + std::to_string(i) + " column " +
                           std::to_string(j) + " has no cell");
                // A skipped placement shortens the list, so a cell's position in it can differ
                // from its column: without column 1, column 2 sits at position 1. CellAt therefore
                // compares columnIndex.
                continue;
            }
            cell->SetIndex(static_cast<int>(i), static_cast<int>(j));
            row.gridPointData.emplace_back(cell);
        }
    }
}

void GridController::Start() {
    BoardServices::ShowBanner();
}

// Moves the held part to where the pointer's ray meets rayCastLayer; when the ray misses, the part
// keeps its last position. This ray is separate from the hover ray, whose layer comes from the
// part.
void GridController::Update() {
    if (BoardServices::IsInterShowing() || !Input::PointerIsDown(0)) return;
    Camera* camera = RayCamera();
    CharacterControllerGrid* held = currentSelectedCharacter.Get();
    if (!camera || !held) return;
    RayHit hit;
    if (Physics::Raycast(camera->RayThroughScreenPoint(Input::mousePosition()), hit,
                         Physics::kInfinity, rayCastLayer)) {
        held->SetPosition(hit.point);
    }
}

Camera* GridController::RayCamera() const {
    if (Camera* c = mainCamera.Get()) return c;
    return Camera::current();
}

// --- cells

std::vector<GridPointData*> GridController::AllCells() const {
    std::vector<GridPointData*> cells;
    ForEachCell([&](GridPointData& c) { cells.push_back(&c); });
    return cells;
}

GridPointData* GridController::CellAt(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(grid.size())) return nullptr;
    for (const auto& cell : grid[static_cast<size_t>(row)].gridPointData) {
        if (cell && cell->columnIndex == column) return cell.Get();
    }
    return nullptr;
}

// --- spawning

bool GridController::CanSpawnObject() const {
    // Runs the full search and discards the cell, so a spawn that follows may choose another one.
    return GetAvailableIndex() != nullptr;
}

// Picks at random among cells that are free, unlocked and not the origin of a held part; null
// means the board has no room.
GridPointData* GridController::GetAvailableIndex() const {
    // Asked every frame by the shop's button: the list keeps its buffer.
    std::vector<GridPointData*>& candidates = scratchCells_;
    // IsMergePossible uses the same buffer, so its contents last only until the next query.
    candidates.clear();
    for (const Row& row : grid) {
        for (const auto& ref : row.gridPointData) {
            GridPointData* cell = ref.Get();
            // The held part's cell reads free in the store but is not free.
            if (cell && !cell->isOccupied() && !cell->IsLockedInternal() && !cell->isFoodInHand)
                candidates.push_back(cell);
        }
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

// Chooses a kind, spawns it at the saved level and takes one from that kind's count. The count
// changes only after the spawn succeeds, so a full board or a missing template costs nothing.
bool GridController::SpawnRandomParts() {
    int r = Random::Range(kBagDrawMin, kBagDrawMax);
    BagKind kind;
    if (BoardServices::IsRaceTutorialReadyToShow()) {
        // The tutorial ignores the counts: r = 9001 gives 1, a TreadMill.
        kind = static_cast<BagKind>(r % 3);
    } else {
        // One entry per part weights the draw by the counts. With 2 frame, 1 engine and 3 wheel
        // parts the bag has 6 entries, and r = 9004 gives index 4, a DumbBell.
        std::vector<BagKind> bag;
        for (int i = 0; i < FramePartsForRace(); ++i) bag.push_back(BagKind::Cap);
        for (int i = 0; i < EnginePartsForRace(); ++i) bag.push_back(BagKind::TreadMill);
        for (int i = 0; i < WheelPartsForRace(); ++i) bag.push_back(BagKind::DumbBell);
        r = Random::Range(kBagDrawMin, kBagDrawMax);
        // An empty bag falls back to an even draw, which also avoids a modulo by zero.
        kind = bag.empty() ? static_cast<BagKind>(r % 3) : bag[static_cast<size_t>(r) % bag.size()];
    }
    int level = PartsToSpawnIndex();
    switch (kind) {
        case BagKind::Cap:
            if (!SpawnObject(allCaps, level)) return false;
            SetFramePartsForRace(FramePartsForRace() - 1);
            return true;
        case BagKind::TreadMill:
            if (!SpawnObject(allTreadMills, level)) return false;
            SetEnginePartsForRace(EnginePartsForRace() - 1);
            return true;
        case BagKind::DumbBell:
            if (!SpawnObject(allDumbBells, level)) return false;
            SetWheelPartsForRace(WheelPartsForRace() - 1);
            return true;
    }
    return false;
}

namespace {
// Logs the level asked for and returns null for an index outside the list or an empty slot, so
// callers need just one check.
SceneObject* TemplateAt(const std::vector<Ref<SceneObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) {
        Log::Error("GridController: no part template at level " + std::to_string(index));
        return nullptr;
    }
    return list[static_cast<size_t>(index)].Get();
}
}  // namespace

bool GridController::SpawnObject(const std::vector<Ref<SceneObject>>& listToUseForSpawning,
                                 int index) {
    GridPointData* cell = GetAvailableIndex();
    if (!cell) return false;
    SceneObject* original = TemplateAt(listToUseForSpawning, index);
    if (!original) return false;
    Vector3 from =
        spawnPointPart ? spawnPointPart->transform().position() : cell->transform().position();
    PlaceCopy(*original, cell, from, Quaternion{1, 0, 0, 0}, kBoughtPartFlightSeconds);
    return true;
}

// Fills the cell the caller names without checking that it is free or unlocked; the caller must
// know that. Without a spawn point the copy starts from the cell.
void GridController::SpawnObject(const std::vector<Ref<SceneObject>>& listToUseForSpawning,
                                 int index, GridPointData* gridPointData, SceneObject* spawnPoint,
                                 float transitionTime) {
    if (!gridPointData) return;
    SceneObject* original = TemplateAt(listToUseForSpawning, index);
    if (!original) return;
    SceneObject* from = spawnPoint ? spawnPoint : &gridPointData->sceneObject();
    PlaceCopy(*original, gridPointData, from->transform().position(), from->transform().rotation(),
              transitionTime);
}

// Copies the template, starts its flight and binds it to the cell at once, so the cell counts as
// occupied while the part is still in the air and another spawn will not choose it. Returns null,
// with the copy destroyed, if the template has no part component.
GridPointData* GridController::PlaceCopy(SceneObject& original, GridPointData* cell,
                                         Vector3 position, Quaternion rotation,
                                         float transitionTime) {
    SceneObject* copy = world().Instantiate(original, position, rotation);
    auto* part = copy->FindComponent<CharacterControllerGrid>();
    if (!part) {
        Log::Error("GridController: template '" + original.name +
                   "' carries no CharacterControllerGrid");
        world().Destroy(copy);
        return nullptr;
    }
    TweenMove(copy->transform(), cell->RestPosition(), transitionTime);
    // The part may be gone before the turn ends, for instance merged or sold, so the callback
    // tests a Ref instead of keeping the raw pointer.
    Ref<SceneObject> landed(copy);
    TweenRotateQuaternion(copy->transform(), original.transform().rotation(), transitionTime)
        .WhenDone([landed] {
            if (SceneObject* o = landed.Get()) {
                // The resting rotation is taken only once the turn is done; taken earlier, it
                // would record a pose from mid-flight.
                if (auto* jiggle = o->FindComponent<JiggleBone>()) jiggle->SetRestingRotation();
            }
        });
    BindPartToCell(part, cell);
    BoardServices::ReportUnlockingNewPart(part->characterLevelNumber, part->myType);
    return cell;
}

// Links both sides: the cell names its part and the part its home cell. ResetPosition relies on
// lastGridPoint to find the way back.
void GridController::BindPartToCell(CharacterControllerGrid* part, GridPointData* cell) {
    cell->characterPlacedHere = part;
    part->lastGridPoint = cell;
    part->tempGridPoint = cell;
    cell->SetIsOccupied(true);
}

const std::vector<Ref<SceneObject>>* GridController::TemplatesOf(types type) const {
    switch (type) {
        case types::CAP:
            return &allCaps;
        case types::DUMBBELL:
            return &allDumbBells;
        case types::TREDMILL:
            return &allTreadMills;
    }
    return nullptr;
}

// Answers without logging, unlike TemplateAt: in a list of 3, levels 0 to 2 can pass and level 3
// is false.
bool GridController::HasTemplate(types type, int levelNumber) const {
    const std::vector<Ref<SceneObject>>* list = TemplatesOf(type);
    return list && levelNumber >= 0 && levelNumber < static_cast<int>(list->size()) &&
           (*list)[static_cast<size_t>(levelNumber)];
}

void GridController::SpawnPartToReturn(GridPointData* gridPointData, types type, int levelNumber,
                                       SceneObject* spawnPoint, float transitionTime) {
    if (const std::vector<Ref<SceneObject>>* list = TemplatesOf(type))
        SpawnObject(*list, levelNumber, gridPointData, spawnPoint, transitionTime);
}

// Puts a level-0 part in a random free cell and leaves the bag counts alone; with no free cell
// nothing happens. SpawnDumbBell and SpawnTreadMill work alike.
void GridController::SpawnCap() {
    SpawnObject(allCaps, 0);
}
void GridController::SpawnDumbBell() {
    SpawnObject(allDumbBells, 0);
}
void GridController::SpawnTreadMill() {
    SpawnObject(allTreadMills, 0);
}
// This method and the two after it fill the given cell with a level-0 part that flies in from
// spawnPointPart, or from the cell itself if that is unset.
void GridController::SpawnBodyFrames(GridPointData* spawnAtThisPoint) {
    SpawnObject(allCaps, 0, spawnAtThisPoint, spawnPointPart.Get(), kBoughtPartFlightSeconds);
}
void GridController::SpawnTyres(GridPointData* spawnAtThisPoint) {
    SpawnObject(allDumbBells, 0, spawnAtThisPoint, spawnPointPart.Get(), kBoughtPartFlightSeconds);
}
void GridController::SpawnEngines(GridPointData* spawnAtThisPoint) {
    SpawnObject(allTreadMills, 0, spawnAtThisPoint, spawnPointPart.Get(), kBoughtPartFlightSeconds);
}

// --- drag

GridPointData* GridController::OnCharacterIsMoving(int rayCastLayerToUse) {
    Camera* camera = RayCamera();
    if (!camera) return nullptr;
    RayHit hit;
    if (!Physics::Raycast(camera->RayThroughScreenPoint(Input::mousePosition()), hit,
                          Physics::kInfinity, rayCastLayerToUse)) {
        return nullptr;
    }
    SceneObject* object = hit.sceneObject();
    if (!object) return nullptr;
    CharacterControllerGrid* held = currentSelectedCharacter.Get();
    // The drop zone and the bin are tested before the plain cell, because a DustBin is a
    // GridPointData too and would otherwise be taken for an ordinary cell.
    if (auto* zone = object->FindComponent<IdleCarConfigureComunicator>())
        return zone->AddThisBodyPart(held);
    if (auto* bin = object->FindComponent<DustBin>()) return bin->ThrowThisToDustbin(held);
    if (auto* cell = object->FindComponent<GridPointData>()) {
        // Marks the cells for the held part first and the hovered one afterwards, so the hovered
        // cell's own mark is the one that stays.
        ForEachCell([held](GridPointData& c) { c.SetForAvailable(held); });
        return cell->SetForWillBePlacedHere(held);
    }
    return nullptr;
}

// Undoes the hover marks at the end of a drag. Clearing isFoodInHand also lifts the bar that kept
// GetAvailableIndex from offering the origin cell.
void GridController::OnCharacterIsMoved() {
    for (GridPointData* cell : AllCells()) {
        cell->SetToGrey();
        cell->isFoodInHand = false;
    }
}

void GridController::SetSelectedCharacter(CharacterControllerGrid* character) {
    currentSelectedCharacter = character;
}
void GridController::SetSelectedGridPoint(GridPointData* gridPoint) {
    currentSelectedGridPointData = gridPoint;
}

// --- tutorial hints

bool GridController::IsMergePossible(GridPointData*& p0Grid, GridPointData*& p1Grid) const {
    // The hint asks every frame: read each cell once, then compare the pairs by number (the
    // pairs are those of GridPointData::CheckForPossibleMerge), and keep the lists' buffers.
    using Part = CharacterControllerGrid;
    // Cells and hints are filled in step, so index i means the same cell in both lists.
    scratchCells_.clear();
    scratchHints_.clear();
    ForEachCell([this](GridPointData& c) {
        scratchCells_.push_back(&c);
        scratchHints_.push_back({c.isOccupied(), Part::ItemCode(c.characterPlacedHere.Get()),
                                 Part::ItemCode(c.characterPlacedHereForTutorial.Get())});
    });
    for (size_t i = 0; i < scratchHints_.size(); ++i) {
        const HintParts& a = scratchHints_[i];
        if (a.lying == Part::kNoItem && a.copy == Part::kNoItem) continue;
        for (size_t j = 0; j < scratchHints_.size(); ++j) {
            if (i == j) continue;
            const HintParts& b = scratchHints_[j];
            // Two occupied cells are compared by the parts lying in them; otherwise both sides use
            // the tutorial copy. Equal codes are enough here; the level limit in CanMerge is not
            // applied.
            bool both = a.occupied && b.occupied;
            long long ca = both ? a.lying : a.copy;
            long long cb = both ? b.lying : b.copy;
            if (ca != Part::kNoItem && ca == cb) {
                p0Grid = scratchCells_[i];
                p1Grid = scratchCells_[j];
                return true;
            }
        }
    }
    return false;
}

bool GridController::IsPlacingPossible(GridPointData*& p0Grid,
                                       const CharacterLoadout* idleCarConfigureController) const {
    int best = INT_MIN;
    bool found = false;
    // Asked every frame by the hints: walk the rows rather than copy them into a list.
    for (const Row& row : grid) {
        for (const auto& ref : row.gridPointData) {
            GridPointData* cell = ref.Get();
            // Strictly greater keeps the first of equal cells: values 3, 7, 7 in grid order give
            // the second cell. p0Grid is left untouched if none qualifies.
            if (cell && cell->CheckForPlacingPossible(idleCarConfigureController) &&
                cell->GetValue() > best) {
                best = cell->GetValue();
                p0Grid = cell;
                found = true;
            }
        }
    }
    return found;
}

namespace {
// The saved values are registered as properties, so access by name goes through the getters and
// setters and reaches the store.
[[maybe_unused]] const bool kRegistered =
    Reflect<GridController>("GridController")
        .Field("mainCamera", &GridController::mainCamera)
        .Field("spawnPointPart", &GridController::spawnPointPart)
        .Field("rayCastLayer", &GridController::rayCastLayer)
        .Field("yOffset", &GridController::yOffset)
        .Field("grid", &GridController::grid)
        .Field("allGrindPointUnlockingQueue", &GridController::allGrindPointUnlockingQueue)
        .Field("allDumbBells", &GridController::allDumbBells)
        .Field("allTreadMills", &GridController::allTreadMills)
        .Field("allCaps", &GridController::allCaps)
        .Field("currentSelectedCharacter", &GridController::currentSelectedCharacter)
        .Field("currentSelectedGridPointData", &GridController::currentSelectedGridPointData)
        .Property("CurrentGrindPointUnlockingQueueIndex",
                  &GridController::CurrentGrindPointUnlockingQueueIndex,
                  &GridController::SetCurrentGrindPointUnlockingQueueIndex)
        .Property("PartsToSpawnIndex", &GridController::PartsToSpawnIndex,
                  &GridController::SetPartsToSpawnIndex)
        .Property("FramePartsForRace", &GridController::FramePartsForRace,
                  &GridController::SetFramePartsForRace)
        .Property("EnginePartsForRace", &GridController::EnginePartsForRace,
                  &GridController::SetEnginePartsForRace)
        .Property("WheelPartsForRace", &GridController::WheelPartsForRace,
                  &GridController::SetWheelPartsForRace)
        .Method("CanSpawnObject", &GridController::CanSpawnObject)
        .Method("SpawnRandomParts", &GridController::SpawnRandomParts)
        .Method("SpawnCap", &GridController::SpawnCap)
        .Method("SpawnDumbBell", &GridController::SpawnDumbBell)
        .Method("SpawnTreadMill", &GridController::SpawnTreadMill)
        .Method("OnCharacterIsMoved", &GridController::OnCharacterIsMoved)
        .Register();
}  // namespace

}  // namespace bt
