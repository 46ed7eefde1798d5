#pragma once
// A part on the board: its catalogue record (category, level, the asset naming the next level;
// set on the templates, never changed on a live part) and its drag behaviour. A part is lying
// (bound to its home cell) or held (selected, its drag routine running, the board's selection
// pointing at it and its cell of origin).
//
// While a part is held its cell of origin reads free in the store, so the part holds the
// store's commits for as long as it is in the hand: a save taken mid-drag keeps it in its cell.
// A pause, focus loss or quit sends it back to its cell first, as an interstitial about to
// show does: only the player's own release drops it where it hovers.

#include "foundation/ItemCategory.h"
#include "merge/NextReferenceScriptable.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/signal/SignalConnection.h"

namespace bt {

class GridController;
class GridPointData;

class CharacterControllerGrid : public Component {
  public:
    // --- catalogue data
    types myType = types::CAP;
    int characterLevelNumber = 0;              // 0 for the first level
    Ref<NextReferenceScriptable> nextUpgrade;  // null at the end of the chain

    // --- drag state
    Vector3 _mDefaultPosition{0, 0, 0};  // rest position in the home cell, set at each homing
    bool isSelected = false;             // being held
    int rayCastLayer = 0;                // hover ray: cells, the bin, the character's drop zone
    Ref<GridPointData> lastGridPoint;    // home cell
    Ref<GridPointData> tempGridPoint;    // drop target of the last hover step, or none

    // Two parts merge when category and level agree and the level is still mergeable. The
    // result is a copy of the template that `lying`'s nextUpgrade names.
    [[nodiscard]] static bool CanMerge(const CharacterControllerGrid& held,
                                       const CharacterControllerGrid& lying);
    // The tutorial's hint search asks only for the same category and level.
    [[nodiscard]] static bool IsSameItem(const CharacterControllerGrid& a,
                                         const CharacterControllerGrid& b);
    // Category and level as one number, kNoItem for no part: two parts are the same item when
    // their codes are equal (the board's per-frame hint search compares these).
    static constexpr long long kNoItem = -1;
    [[nodiscard]] static long long ItemCode(const CharacterControllerGrid* part);
    [[nodiscard]] SceneObject* NextLevelTemplate() const;

    // --- drag
    void SetInitialPosition(GridPointData* gridPointData);  // picks the part up from that cell
    void SetPosition(Vector3 newPosition);
    void ResetPosition(bool showedSlowlyTransition);  // binds to the home cell, ends the drag
    Routine StartMoving();
    void OnRelease();        // the player's release: resolves the drop at the last hover target
    void OnForcedRelease();  // any other end of the hold: back to the home cell
    [[nodiscard]] bool holdsCommits() const noexcept { return holdsCommits_; }

    // --- lifecycle
    CharacterControllerGrid() = default;
    CharacterControllerGrid(const CharacterControllerGrid& other);  // a copy is never held
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

  private:
    void HoverStep();
    void EndHover(GridController* board);
    void EndDrag(GridController* board);
    void HoldCommits();
    void ReleaseCommits();
    void ShowInFront(bool inFront);

    SignalConnection interShowing_;
    int homeRow_ = 0, homeColumn_ = 0;  // the home's address, kept in case the cell dies first
    bool holdsCommits_ = false;
    bool releasing_ = false;  // inside OnRelease: a merge destroys this component mid-way
    bool inFront_ = false;    // its renderers are drawn over the scene
};

}  // namespace bt
