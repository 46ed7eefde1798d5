/*
 * Runs one board cell from launch to drop. On its first frame it rebuilds the part its saved
 * record names, or frees a record that cannot be honoured. After that it polls the pointer each
 * frame: a press can shake a locked cell, unlock it for cash or an advert, or hand its part to the
 * board as the held one. During a drag the hover step sets two flags, and the merge and swap steps
 * act on those flags, so a hover has to come before the drop. The saved flag and the live part
 * reference are kept apart on purpose, because during a merge the cell is recorded as taken while
 * no live part exists.
 */
#include "merge/GridPointData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "foundation/BoardServices.h"
#include "foundation/CashManager.h"
#include "foundation/TutorialSteps.h"
#include "foundation/Utilities.h"
#include "merge/CharacterControllerGrid.h"
#include "merge/CharacterLoadout.h"
#include "merge/GridController.h"
#include "platform/audio/SoundEffects.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/InvariantText.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/visual/JiggleBone.h"
#include "platform/visual/MeshRenderer.h"

namespace bt {
namespace {

constexpr float kRestoreSeconds = 0.1f;
constexpr float kMergeRiseSeconds = 0.2f;
constexpr float kMergeSpinSeconds = 0.07f;  // per half turn
// Growing outlasts the 0.2 s rise, so both parts have reached the peak when the end of the grow
// tween replaces them with the merged one.
constexpr float kMergeGrowSeconds = 0.3f;
constexpr float kMergeGrowScale = 1.2f;
constexpr float kMergedSettleSeconds = 0.3f;
constexpr float kMergedStartScale = 0.5f;
constexpr int kMergeTutorialStep = TutorialSteps::kMerge;

// Does nothing for an empty reference or an unchanged state, which matters because the unlock
// display is refreshed every frame.
void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get(); o && o->liveSelf() != shown) o->SetLive(shown);
}
void SetShown(const Ref<Text>& label, bool shown) {
    if (Text* t = label.Get(); t && t->sceneObject().liveSelf() != shown)
        t->sceneObject().SetLive(shown);
}
// Compares first, so an unchanged caption does not set the label's text again each frame.
void SetCaption(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get(); t && t->GetText() != text) t->SetText(text);
}
// With no cash manager the balance counts as 0, so only a price of 0 or less is affordable.
double CurrentCash() {
    CashManager* cash = CashManager::Instance.Get();
    return cash ? cash->CurrentCash() : 0.0;
}
float YOffset() {
    GridController* board = GridController::Instance.Get();
    return board ? board->yOffset : 0.0f;
}

// What a record of another kind holds, for the warning: "the text \"2\"", "the float 4.5".
std::string SavedText(const std::string& key) {
    if (auto text = SaveStore::PeekText(key); text && !text->empty())
        return "the text \"" + std::string(*text) + "\"";
    // NaN is the fallback because no real number equals it: getting it back means the key holds no
    // float. Empty text was passed over above and ends in the last return.
    if (float f = SaveStore::GetFloat(key, std::nanf("")); !std::isnan(f))
        return "the float " + InvariantText::Float(f);
    return "the text \"\"";
}

}  // namespace

// --- persisted

template <class Kind>
const Saved<Kind, std::string>& GridPointData::Cell(CellValue<Kind>& cell,
                                                    const SavedPattern<Kind>& pattern) const {
    // The address starts as 0,0, so the cell at 0,0 would match before any key was made; the test
    // for an empty value covers that. When the address changes, the remembered save position
    // belongs to the old key and has to be dropped with it.
    if (!cell.value || cell.row != rowIndex || cell.column != columnIndex) {
        cell.value.emplace(pattern.At(rowIndex, columnIndex));
        cell.row = rowIndex;
        cell.column = columnIndex;
        cell.lookup.Forget();
    }
    return *cell.value;
}

// Reads through the remembered position, after Cell has made sure that position belongs to the
// current address.
template <class Kind>
typename Kind::Value GridPointData::ReadCell(CellValue<Kind>& cell,
                                             const SavedPattern<Kind>& pattern) const {
    return Cell(cell, pattern).Get(cell.lookup);
}

// Composes the keys directly from the patterns and needs no cell instance. For row 2, column 3 it
// writes "isOccupied2,3", "type2,3" and "levelNumber2,3".
void GridPointData::StoreOccupant(int row, int column, types type, int level) {
    kIsOccupied.At(row, column).Set(true);
    kType.At(row, column).Set(static_cast<int>(type));
    kLevelNumber.At(row, column).Set(level);
}

bool GridPointData::isOccupied() const {
    return ReadCell(occupied_, kIsOccupied);
}

// Writing false leaves the old type and level in the store, where they mean nothing while the flag
// is false. Writing true with no live part sets the flag alone and keeps whatever type and level
// were stored before.
void GridPointData::SetIsOccupied(bool value) {
    Cell(occupied_, kIsOccupied).Set(value);
    if (!value) return;
    if (CharacterControllerGrid* part = characterPlacedHere.Get()) {
        Cell(type_, kType).Set(static_cast<int>(part->myType));
        Cell(level_, kLevelNumber).Set(part->characterLevelNumber);
    }
}

bool GridPointData::IsLockedInternal() const {
    return ReadCell(locked_, kIsLockedInternal);
}

void GridPointData::SetIsLockedInternal(bool value) {
    Cell(locked_, kIsLockedInternal).Set(value);
}

// The cast accepts any stored number, so the result may name no category; RestorePart tests it
// against the board's templates before using it.
types GridPointData::StoredType() const {
    return static_cast<types>(ReadCell(type_, kType));
}

int GridPointData::StoredLevel() const {
    return ReadCell(level_, kLevelNumber);
}

// --- lifecycle

void GridPointData::Start() {
    // An unwritten cell reads as locked, so an initially open cell has to store its state. A cell
    // with isLocked set writes nothing here, which keeps an unlock from an earlier launch. This
    // comes before RestorePart, which rejects a part recorded in a locked cell.
    if (!isLocked) SetIsLockedInternal(false);
    if (isOccupied()) RestorePart();
}

// Checks run from the lock, to the kind of each record, to the values themselves, and the first
// failure supplies the warning. Without a board the record is left untouched, since there are no
// templates to judge it by.
void GridPointData::RestorePart() {
    GridController* board = GridController::Instance.Get();
    if (!board) return;
    const types type = StoredType();
    const int level = StoredLevel();
    // A record no part matches would leave the cell taken by nothing for good, and one of
    // another kind would read as some other part: either is freed.
    std::string damaged;
    if (IsLockedInternal()) {
        damaged = "a part is recorded in the locked cell";
    } else if (const std::string key(Cell(type_, kType).Key()); SaveStore::HoldsOtherThanInt(key)) {
        damaged = "\"" + key + "\" holds " + SavedText(key) + ", which is no kind of part";
    } else if (const std::string key(Cell(level_, kLevelNumber).Key());
               SaveStore::HoldsOtherThanInt(key)) {
        damaged = "\"" + key + "\" holds " + SavedText(key) + ", which is no whole level";
    } else if (!board->TemplatesOf(type)) {
        damaged = "\"" + std::string(Cell(type_, kType).Key()) + "\" holds " +
                  std::to_string(static_cast<int>(type)) + ", which names no kind of part";
    } else if (!board->HasTemplate(type, level)) {
        damaged = "\"" + std::string(Cell(level_, kLevelNumber).Key()) + "\" holds " +
                  std::to_string(level) + ", which is no level of " +
                  std::string(CategoryName(type));
    }
    // Only the occupied flag is cleared, which is enough: Start does not call this method for a
    // cell recorded as free.
    if (!damaged.empty()) {
        Log::Warning("GridPointData: cell " + std::to_string(rowIndex) + "," +
                     std::to_string(columnIndex) + ": " + damaged + "; the cell is stored free");
        SetIsOccupied(false);
        return;
    }
    // The cell itself serves as the spawn point, so a restored part does not come from the place
    // where bought parts appear.
    board->SpawnPartToReturn(this, type, level, &sceneObject(), kRestoreSeconds);
}

void GridPointData::OnEnable() {
    // The handler holds a Ref and not a bare pointer, so a call that arrives after the cell is
    // gone finds nothing and does no work. It refreshes the hint copy because Update returns early
    // while IsInterShowing holds and would miss a press or release.
    Ref<GridPointData> self(this);
    interShowing_ = BoardServices::ConnectInterShowing([self] {
        if (GridPointData* cell = self.Get())
            cell->characterPlacedHereForTutorial = cell->characterPlacedHere;
    });
}

void GridPointData::OnDisable() {
    interShowing_.Reset();
}

void GridPointData::Update() {
    if (BoardServices::IsInterShowing()) return;
    if (Input::PointerWentDown(0)) {
        // Each enabled cell takes this copy on a press, whether or not it was hit, and before
        // PressStep. Once a drag has cleared characterPlacedHere, the copy is what still links the
        // held part to its cell.
        characterPlacedHereForTutorial = characterPlacedHere;
        // Each cell casts its own ray and reacts only if the first thing hit is its own object, so
        // one press reaches at most one cell.
        Camera* camera = mainCamera ? mainCamera.Get() : Camera::current();
        RayHit hit;
        if (camera &&
            Physics::Raycast(camera->RayThroughScreenPoint(Input::mousePosition()), hit,
                             Physics::kInfinity, rayCastLayer) &&
            hit.sceneObject() == &sceneObject() && !EventSystem::Current().IsPointerOverWidget()) {
            // A press on a button or dialog over the cell is that widget's alone.
            PressStep();
        }
    }
    if (Input::PointerWentUp(0)) {
        characterPlacedHereForTutorial = characterPlacedHere;
        // A press that held nothing (the part was busy merging) still ends the sale look; a
        // drag's release ends it too, so either order is the same.
        if (showedSale_) {
            showedSale_ = false;
            GridController::OnSaleOffered.Invoke(false);
        }
    }
    RefreshUnlockDisplay();
}

// Handles the lock first and the pick-up second. The shake comes before the tutorial gate, so a
// locked cell answers a press even when the gate then stops everything else.
void GridPointData::PressStep() {
    GridController* board = GridController::Instance.Get();
    if (IsLockedInternal()) {
        if (auto* shake = FindComponent<TweenAnimation>()) shake->Restart();
    }
    if (BoardServices::TutorialStep() < unLockAfterTutorialIndex) return;
    // The board clamps its queue index, so the last queue cell stays current after it has been
    // unlocked. The lock test keeps that cell from being paid for again.
    if (board && board->CurrentUnlockingGridPointData() == this && IsLockedInternal()) {
        if (price <= CurrentCash()) {
            // A price of 0 or less is free: never pays the player for unlocking.
            if (CashManager* cash = CashManager::Instance.Get(); cash && price > 0)
                cash->RemoveCash(price);
            Unlock(board->CurrentGrindPointUnlockingQueueIndex());
        } else if (BoardServices::IsRewardedAdAvailable()) {
            // The reward may arrive after the cell or board is gone, so both are looked up again,
            // and the queue index is read at that moment and not at the press.
            Ref<GridPointData> self(this);
            BoardServices::ShowRewardedAd([self](bool rewarded) {
                GridPointData* cell = self.Get();
                GridController* b = GridController::Instance.Get();
                if (!rewarded || !cell || !b) return;
                cell->Unlock(b->CurrentGrindPointUnlockingQueueIndex());
            });
        }
    }
    if (!board) return;
    if (isOccupied()) {
        GridController::OnSaleOffered.Invoke(true);
        showedSale_ = true;
        // The record can say occupied while a merge is still running; then there is no live part
        // and nothing is picked up.
        if (CharacterControllerGrid* part = characterPlacedHere.Get()) {
            if (auto* jiggle = part->FindComponent<JiggleBone>()) jiggle->StartJiggle();
            board->currentSelectedCharacter = part;
            // The origin cell is stored along with the part because CheckForSwap sends the
            // displaced part there.
            board->currentSelectedGridPointData = this;
            part->SetInitialPosition(this);
        }
        return;
    }
    // Pressing an empty cell drops any earlier selection, so a later drag cannot move a part from
    // a previous press.
    board->currentSelectedCharacter = nullptr;
    board->currentSelectedGridPointData = nullptr;
}

// The reported position is the queue's before the increment.
void GridPointData::Unlock(int reportedQueueIndex) {
    // With the stored index at 2, the report says 2 and the store then holds 3, which makes the
    // following queue cell the current offer.
    BoardServices::ReportUnlockingMergeBlock(reportedQueueIndex);
    SetIsLockedInternal(false);
    SoundEffects::Play("unlock");
    if (GridController* board = GridController::Instance.Get()) {
        board->SetCurrentGrindPointUnlockingQueueIndex(
            board->CurrentGrindPointUnlockingQueueIndex() + 1);
    }
}

void GridPointData::RefreshUnlockDisplay() {
    GridController* board = GridController::Instance.Get();
    GridPointData* current = board ? board->CurrentUnlockingGridPointData() : nullptr;
    // With no board or an empty queue there is no current cell, and a locked cell then shows the
    // offer look instead of the plain lock.
    bool next = current == this || current == nullptr;
    if (!IsLockedInternal()) {
        SetShown(lockedImage, false);
        SetShown(lockedNoCashNoAd, false);
        SetShown(unLockImageWithAd, false);
        SetShown(unLockImageWithCash, false);
        return;
    }
    if (!next) {
        SetShown(lockedImage, true);
        SetShown(lockedNoCashNoAd, false);
        SetShown(unLockImageWithAd, false);
        SetShown(unLockImageWithCash, false);
        return;
    }
    // One of three looks results. For a price of 50: with 80 in cash the cash look, with 30 and an
    // advert ready the advert look, with 30 and no advert the look for neither.
    bool affordable = price <= CurrentCash();
    bool advert = BoardServices::IsRewardedAdAvailable();
    SetShown(lockedImage, false);
    SetShown(lockedNoCashNoAd, !affordable && !advert);
    SetShown(unLockImageWithAd, !affordable && advert);
    SetShown(unLockImageWithCash, affordable);
    // Follows the advert alone, so it can be on even when the cash look is chosen.
    SetShown(unLockImageWithAdImage, advert);
    if (price <= 0) {
        SetShown(freeImage, true);
        SetShown(priceText, false);
        return;
    }
    SetShown(freeImage, false);
    SetShown(priceText, true);
    const std::string& caption = priceCaption_.Of(price, true, "F2");
    // All three labels get the same caption, so the price is right whichever look is shown.
    SetCaption(priceText, caption);
    SetCaption(priceTextWithAd, caption);
    SetCaption(lockedNoCashNoAdText, caption);
}

// --- board operations

void GridPointData::SetIndex(int i, int j) {
    // The saved values need no reset here: Cell compares the address on each access and composes
    // new keys for the new one.
    rowIndex = i;
    columnIndex = j;
}

void GridPointData::SetToGrey() {
    if (MeshRenderer* mesh = myMesh.Get()) mesh->material = greyMaterial;
}

// Lifts along the cell's own up axis, so a part also rests correctly on a tilted board.
Vector3 GridPointData::RestPosition() const {
    return transform().position() + transform().up() * YOffset();
}

// True for a free cell or for the part already lying here. In the second case it also marks that
// part as held, so this is more than a query.
bool GridPointData::TryToPlaceHere(CharacterControllerGrid* characterController) {
    bool own = characterController && characterPlacedHere.Get() == characterController;
    if (own) isFoodInHand = true;
    return !isOccupied() || own;
}

// Clears the hover look and, if the cell is free or holds this very part, releases it. For the
// held part's origin this stores the cell as free and drops the live reference, so the origin then
// counts as an empty target.
void GridPointData::SetForAvailable(CharacterControllerGrid* characterControllerGrid) {
    SetToGrey();
    possilbleMerge = false;
    if (TryToPlaceHere(characterControllerGrid)) {
        SetIsOccupied(false);
        characterPlacedHere = nullptr;
    }
}

// Returns this cell if a drop would be accepted, otherwise null, and leaves the flags that
// CheckForMerge and CheckForSwap rely on. The two early returns change neither colour nor flags.
GridPointData* GridPointData::SetForWillBePlacedHere(
    CharacterControllerGrid* characterControllerGrid) {
    if (BoardServices::TutorialStep() < unLockAfterTutorialIndex) return nullptr;
    bool occupied = isOccupied();
    CharacterControllerGrid* lying = characterPlacedHere.Get();
    // An occupied cell whose part is mid-merge takes no drop: the new part is on its way.
    if (occupied && !lying) return nullptr;
    MeshRenderer* mesh = myMesh.Get();
    // A pair at the top level has no next template, so it fails this test and is offered as a swap
    // instead.
    if (occupied && characterControllerGrid &&
        CharacterControllerGrid::CanMerge(*characterControllerGrid, *lying) &&
        lying->NextLevelTemplate()) {
        if (mesh) mesh->material = greenMaterial;
        possilbleMerge = true;
        possibleSwap = false;
        return this;
    }
    if (IsLockedInternal()) {
        if (mesh) mesh->material = redMaterial;
        possilbleMerge = false;
        possibleSwap = false;
        return nullptr;
    }
    // What remains is an unlocked cell. If it is empty both flags end up false, which means a
    // plain placement; if it is taken the drop is a swap.
    if (mesh) mesh->material = greenMaterial;
    possilbleMerge = false;
    possibleSwap = occupied;
    return this;
}

// Trusts the hover's flag but checks the parts again, since either may have gone in the meantime.
// The record is written at once, while the new part appears only when the animation ends.
bool GridPointData::CheckForMerge(CharacterControllerGrid* characterControllerGrid) {
    if (!possilbleMerge) return false;
    CharacterControllerGrid* a = characterControllerGrid;
    CharacterControllerGrid* b = characterPlacedHere.Get();
    SceneObject* next = b ? b->NextLevelTemplate() : nullptr;
    if (!a || !b || a == b || !next) return false;

    BoardServices::CompleteTutorialStep(kMergeTutorialStep);
    SetIsOccupied(false);
    possilbleMerge = false;
    // Copied now because the part components are destroyed below, before the final report uses
    // these values.
    const types mergedType = b->myType;
    const int mergedLevel = b->characterLevelNumber;
    // The template's own level wins; a template without the component counts as one above the
    // merged pair.
    const int nextLevel = next->FindComponent<CharacterControllerGrid>()
                              ? next->FindComponent<CharacterControllerGrid>()->characterLevelNumber
                              : mergedLevel + 1;
    // The factor grows with the new level: level 3 gives 1.18, and from level 20 on it stays at
    // 2.2.
    SoundEffects::Play("merge", 1.0f + 0.06f * static_cast<float>(std::clamp(nextLevel, 0, 20)));

    // The save holds the merged part from the drop on, even if the game stops mid-animation.
    SetIsOccupied(true);
    // Has to follow SetIsOccupied(true), which records the lying part's old level: for two level 2
    // parts it writes 2, and this line replaces it with 3. Both have to come before the components
    // are destroyed, or there would be no live part to take the type from.
    Cell(level_, kLevelNumber).Set(nextLevel);

    SceneObject& objectA = a->sceneObject();
    SceneObject& objectB = b->sceneObject();
    // Without their components the two objects are mere visuals. The live reference then finds
    // nothing while the record says occupied, which is how hovers and presses recognise a merge in
    // progress.
    for (SceneObject* o : {&objectA, &objectB}) {
        if (auto* jiggle = o->FindComponent<JiggleBone>()) world().Destroy(jiggle);
        if (auto* part = o->FindComponent<CharacterControllerGrid>()) world().Destroy(part);
    }

    // Twice the rest height: with an offset of 0.25 the parts meet 0.5 above the cell, and the
    // merged part later settles down to 0.25.
    const Vector3 peak = transform().position() + transform().up() * (2 * YOffset());
    Tween spinA, spinB;
    for (SceneObject* o : {&objectA, &objectB}) {
        TweenMove(o->transform(), peak, kMergeRiseSeconds);
        // Repeats without end, so the handle is kept and the tween is killed when the merge
        // finishes.
        Tween spin = TweenRotate(o->transform(), Vector3(0, 180, 0), kMergeSpinSeconds,
                                 TurnMode::AddOnOwnAxes)
                         .Repeat(-1, RepeatKind::Accumulate);
        (o == &objectA ? spinA : spinB) = spin;
    }
    TweenScale(objectA.transform(), kMergeGrowScale, kMergeGrowSeconds);
    Ref<GridPointData> self(this);
    Ref<SceneObject> refA(&objectA), refB(&objectB), refNext(next);
    // Only the second object's tween carries the finish step, so it runs once for the pair.
    // Everything is captured by value, with objects held as Refs, because the method has long
    // returned by then.
    TweenScale(objectB.transform(), kMergeGrowScale, kMergeGrowSeconds).WhenDone([=]() mutable {
        spinA.Kill();
        spinB.Kill();
        World& w = World::Current();
        if (SceneObject* o = refA.Get()) w.Destroy(o);
        if (SceneObject* o = refB.Get()) w.Destroy(o);
        GridPointData* cell = self.Get();
        SceneObject* original = refNext.Get();
        // If the cell or template is gone, the old visuals are still removed but no part is made;
        // the record written at the drop already names the merged part.
        if (!cell || !original) return;
        SceneObject* merged = w.Instantiate(*original, peak, original->transform().rotation());
        auto* part = merged->FindComponent<CharacterControllerGrid>();
        // From here the live part and the record agree again, and the cell can be pressed or
        // receive drops.
        cell->characterPlacedHere = part;
        if (part) {
            part->lastGridPoint = cell;
            part->tempGridPoint = cell;
        }
        // Starts at half size and grows to the template's own scale while it sinks to its resting
        // place.
        merged->transform().relativeScale = Vector3(kMergedStartScale);
        TweenMove(merged->transform(), cell->RestPosition(), kMergedSettleSeconds)
            .Easing(Ease::OutBack);
        Ref<SceneObject> grown(merged);
        TweenScale(merged->transform(), original->transform().relativeScale, kMergedSettleSeconds)
            .Easing(Ease::OutBack)
            .WhenDone([grown] {
                if (SceneObject* o = grown.Get()) {
                    if (auto* jiggle = o->FindComponent<JiggleBone>()) jiggle->StartJiggle();
                }
            });
    });

    // Reports the level of the two parts that were merged, not the level of the new one.
    BoardServices::ReportUnlockingNewPart(mergedLevel, mergedType);
    return true;
}

// Exchanges the held part with the one lying here, using the origin cell stored at the press.
// Dropping a part on itself is refused.
bool GridPointData::CheckForSwap(CharacterControllerGrid* characterControllerGrid) {
    if (!possibleSwap) return false;
    GridController* board = GridController::Instance.Get();
    GridPointData* origin = board ? board->currentSelectedGridPointData.Get() : nullptr;
    CharacterControllerGrid* lying = characterPlacedHere.Get();
    if (!origin || !lying || !characterControllerGrid || lying == characterControllerGrid)
        return false;
    lying->lastGridPoint = origin;
    characterControllerGrid->lastGridPoint = this;
    origin->characterPlacedHere = lying;
    characterPlacedHere = characterControllerGrid;
    lying->isSelected = true;
    characterControllerGrid->isSelected = true;
    // Both cells and both parts are relinked before either call, so each part already has its new
    // cell in lastGridPoint: the displaced one the origin, the held one this cell.
    lying->ResetPosition(true);
    characterControllerGrid->ResetPosition(true);
    return true;
}

// --- hint queries: a held part still counts at the cell it came from

CharacterControllerGrid* GridPointData::EffectivePart() const {
    // A held part's origin reads as free, so the copy from the press stands in for it.
    return isOccupied() ? characterPlacedHere.Get() : characterPlacedHereForTutorial.Get();
}

// Compares live parts only when both cells are occupied. Otherwise both sides use the copies, so
// that the two are taken from the same kind of snapshot.
bool GridPointData::CheckForPossibleMerge(const GridPointData* gridPointData) const {
    if (!gridPointData) return false;
    const GridPointData& other = *gridPointData;
    if (isOccupied() && other.isOccupied()) {
        const CharacterControllerGrid* a = characterPlacedHere.Get();
        const CharacterControllerGrid* b = other.characterPlacedHere.Get();
        return a && b && CharacterControllerGrid::IsSameItem(*a, *b);
    }
    const CharacterControllerGrid* a = characterPlacedHereForTutorial.Get();
    const CharacterControllerGrid* b = other.characterPlacedHereForTutorial.Get();
    return a && b && CharacterControllerGrid::IsSameItem(*a, *b);
}

bool GridPointData::CheckForPlacingPossible(
    const CharacterLoadout* idleCarConfigureController) const {
    const CharacterControllerGrid* part = EffectivePart();
    if (!part) return false;
    // An equal level counts as a fit: with level 2 fitted, a level 2 part passes and a level 1
    // part does not. Without a loadout the limit is -1, which any level from 0 up meets.
    int fitted =
        idleCarConfigureController ? idleCarConfigureController->FittedLevel(part->myType) : -1;
    return part->characterLevelNumber >= fitted;
}

// An empty cell yields INT_MIN, so it ranks below any cell with a part when values are compared.
int GridPointData::GetValue() const {
    const CharacterControllerGrid* part = EffectivePart();
    return part ? part->characterLevelNumber : INT_MIN;
}

namespace {
// The initializer runs during static initialization, so the type is registered without an explicit
// call; the constant exists only to trigger it.
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<GridPointData> r("GridPointData");
    ReflectCellFields(r);
    return r.Register();
}();
}  // namespace

}  // namespace bt
