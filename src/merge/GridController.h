#pragma once
// The merge board as a whole: numbers the cells by row and column, keeps the part templates of
// every category and level, creates parts in cells, draws the category of bought parts from a
// persisted bag, holds the unlock queue, moves the held part with the pointer and evaluates the
// drop target during a drag. The tutorial's hint arrows ask it for possible merges and fits.

#include <vector>

#include "foundation/ItemCategory.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/signal/Signal.h"
#include "platform/store/KeyLookup.h"
#include "platform/store/SavedValue.h"

namespace bt {

class Camera;
class CharacterControllerGrid;
class GridPointData;
class CharacterLoadout;

// One row of the board: the placements of its cells in column order (scene file), and the cells
// themselves, rebuilt when the board is created.
struct Row {
    using IsReflected = void;
    std::vector<Ref<SceneObject>> rowRef;
    std::vector<Ref<GridPointData>> gridPointData;
    template <class V>
    static void Reflect(V& v) {
        v("rowRef", &Row::rowRef);
        v("gridPointData", &Row::gridPointData);
    }
};

class GridController : public Component {
  public:
    static inline Ref<GridController> Instance;  // the live board
    // What the board tells the shop: a part dropped in the bin was sold back, and the sale
    // offer under a held part is shown (true) or ended (false).
    static inline Signal<> OnPartSold;
    static inline Signal<bool> OnSaleOffered;

    // --- scene-file fields
    Ref<Camera> mainCamera;           // none: the view camera
    Ref<SceneObject> spawnPointPart;  // where bought parts appear before they fly to their cell
    int rayCastLayer = 0;             // the drag surface the held part follows
    float yOffset = 0.25f;            // rest height of a part above its cell
    std::vector<Row> grid;
    std::vector<Ref<GridPointData>> allGrindPointUnlockingQueue;
    std::vector<Ref<SceneObject>> allDumbBells;  // templates, index = level
    std::vector<Ref<SceneObject>> allTreadMills;
    std::vector<Ref<SceneObject>> allCaps;

    // --- runtime selection
    Ref<CharacterControllerGrid> currentSelectedCharacter;  // the held part
    Ref<GridPointData> currentSelectedGridPointData;        // the cell it came from

    // --- persisted
    static constexpr SavedInt kCurrentGrindPointUnlockingQueueIndex{
        "CurrentGrindPointUnlockingQueueIndex", 0};
    // PartsToSpawnIndex: BoardSpawn. The spawn bag's counts, refilled when it runs empty:
    static constexpr SavedInt kFramePartsForRace{"FramePartsForRace", 4};    // caps
    static constexpr SavedInt kEnginePartsForRace{"EnginePartsForRace", 3};  // treadmills
    static constexpr SavedInt kWheelPartsForRace{"WheelPartsForRace", 2};    // dumbbells
    [[nodiscard]] int CurrentGrindPointUnlockingQueueIndex() const;
    void SetCurrentGrindPointUnlockingQueueIndex(int value);
    [[nodiscard]] int PartsToSpawnIndex() const;
    void SetPartsToSpawnIndex(int value);
    [[nodiscard]] int FramePartsForRace() const;
    void SetFramePartsForRace(int value);
    [[nodiscard]] int EnginePartsForRace() const;
    void SetEnginePartsForRace(int value);
    [[nodiscard]] int WheelPartsForRace() const;
    void SetWheelPartsForRace(int value);
    // The queue cell at the stored index, clamped to the queue; none for an empty queue.
    [[nodiscard]] GridPointData* CurrentUnlockingGridPointData() const;

    // --- spawning
    [[nodiscard]] bool CanSpawnObject() const;
    bool SpawnRandomParts();
    // The templates of a category, index = level; null for a value that names no category.
    [[nodiscard]] const std::vector<Ref<SceneObject>>* TemplatesOf(types type) const;
    [[nodiscard]] bool HasTemplate(types type, int levelNumber) const;
    void SpawnPartToReturn(GridPointData* gridPointData, types type, int levelNumber,
                           SceneObject* spawnPoint, float transitionTime);
    bool SpawnObject(const std::vector<Ref<SceneObject>>& listToUseForSpawning, int index);
    void SpawnObject(const std::vector<Ref<SceneObject>>& listToUseForSpawning, int index,
                     GridPointData* gridPointData, SceneObject* spawnPoint, float transitionTime);
    [[nodiscard]] GridPointData* GetAvailableIndex() const;
    void SpawnCap();
    void SpawnDumbBell();
    void SpawnTreadMill();
    void SpawnBodyFrames(GridPointData* spawnAtThisPoint);
    void SpawnTyres(GridPointData* spawnAtThisPoint);
    void SpawnEngines(GridPointData* spawnAtThisPoint);

    // --- drag
    [[nodiscard]] GridPointData* OnCharacterIsMoving(int rayCastLayerToUse);
    void OnCharacterIsMoved();
    void SetSelectedCharacter(CharacterControllerGrid* character);
    void SetSelectedGridPoint(GridPointData* gridPoint);

    // --- tutorial hints
    bool IsMergePossible(GridPointData*& p0Grid, GridPointData*& p1Grid) const;
    bool IsPlacingPossible(GridPointData*& p0Grid,
                           const CharacterLoadout* idleCarConfigureController) const;

    // --- cells in row-major order
    [[nodiscard]] std::vector<GridPointData*> AllCells() const;
    // Every live cell, row by row, with no list made (a drag visits them every frame).
    template <class Visit>
    void ForEachCell(Visit&& visit) const {
        for (const Row& row : grid) {
            for (const auto& cell : row.gridPointData) {
                if (GridPointData* c = cell.Get()) visit(*c);
            }
        }
    }
    // What the merge hint compares of a cell: its part while the store says occupied, and the
    // copy taken at the last press or release; each as (level, category), or none.
    struct HintParts {
        bool occupied = false;
        long long lying = -1;  // CharacterControllerGrid::ItemCode
        long long copy = -1;
    };
    mutable std::vector<GridPointData*> scratchCells_;  // the per-frame searches' lists, kept
    mutable std::vector<HintParts> scratchHints_;       //   for their buffers
    [[nodiscard]] GridPointData* CellAt(int row, int column) const;
    [[nodiscard]] Camera* RayCamera() const;

    // --- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    mutable KeyLookup queueIndexLookup_;  // every cell asks for the queue position every frame
    void BindPartToCell(CharacterControllerGrid* part, GridPointData* cell);
    GridPointData* PlaceCopy(SceneObject& original, GridPointData* cell, Vector3 position,
                             Quaternion rotation, float transitionTime);
};

}  // namespace bt
