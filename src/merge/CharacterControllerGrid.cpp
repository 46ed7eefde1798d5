/*
 * Carries one part through a drag: SetInitialPosition picks it up and starts a routine that asks
 * the board for the drop target at each fixed step, and a release resolves the drop. OnRelease
 * sells, fits, merges, swaps or homes the part; OnForcedRelease only homes it. Both run EndHover
 * first and EndDrag last, with releasing_ set in between to block a second release. isSelected
 * marks the hold, and OnDestroy reads it to decide whether the store must get the part back.
 */
#include "merge/CharacterControllerGrid.h"

#include "foundation/BoardServices.h"
#include "merge/CharacterLoadout.h"
#include "merge/DustBin.h"
#include "merge/GridController.h"
#include "merge/GridPointData.h"
#include "merge/IdleCarConfigureComunicator.h"
#include "platform/audio/SoundEffects.h"
#include "platform/input/Input.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Random.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tweens.h"
#include "platform/visual/Renderer.h"

namespace bt {
namespace {
constexpr float kSlowHomingMinSeconds = 0.3f;
constexpr float kSlowHomingMaxSeconds = 0.5f;

// What selling puts back into the spawn bag: 1 for a level-0 part, 2 × level otherwise.
int BagReturn(int level) {
    // Level 0 needs its own case, since 2 × 0 would give nothing back; level 3 gives 6.
    return level == 0 ? 1 : 2 * level;
}
}  // namespace

// Home cell, hover target, selection, connection and commit hold are left at their defaults, so a
// copy made from a held part never releases a hold it did not take.
CharacterControllerGrid::CharacterControllerGrid(const CharacterControllerGrid& other)
    : Component(other),
      myType(other.myType),
      characterLevelNumber(other.characterLevelNumber),
      nextUpgrade(other.nextUpgrade),
      _mDefaultPosition(other._mDefaultPosition),
      rayCastLayer(other.rayCastLayer) {}

bool CharacterControllerGrid::IsSameItem(const CharacterControllerGrid& a,
                                         const CharacterControllerGrid& b) {
    return ItemCode(&a) == ItemCode(&b);
}

// Puts the level above the low eight bits and the category in them: level 2 gives 512 plus the
// category's value. This needs category values from 0 to 255; with levels of 0 or more the code is
// never negative and cannot equal kNoItem.
long long CharacterControllerGrid::ItemCode(const CharacterControllerGrid* part) {
    if (!part) return kNoItem;
    return (static_cast<long long>(part->characterLevelNumber) << 8) |
           static_cast<long long>(part->myType);
}

bool CharacterControllerGrid::CanMerge(const CharacterControllerGrid& held,
                                       const CharacterControllerGrid& lying) {
    // The levels are equal by now, so testing the held part's level covers both.
    return IsSameItem(held, lying) &&
           held.characterLevelNumber <= HighestMergeableLevel(held.myType);
}

SceneObject* CharacterControllerGrid::NextLevelTemplate() const {
    const NextReferenceScriptable* next = nextUpgrade.Get();
    return next ? next->nextUpgrade.Get() : nullptr;
}

// --- drag

void CharacterControllerGrid::SetInitialPosition(GridPointData* gridPointData) {
    lastGridPoint = gridPointData;
    if (gridPointData) {
        homeRow_ = gridPointData->rowIndex;
        homeColumn_ = gridPointData->columnIndex;
    }
    isSelected = true;
    HoldCommits();
    // A part still flying in or settling after a merge lands first: right size, its jiggle
    // started and its rest taken; then it follows the pointer.
    StopTweens(transform(), /*complete=*/true);
    StopAllRoutines();
    StartRoutine(StartMoving());
}

void CharacterControllerGrid::SetPosition(Vector3 newPosition) {
    transform().SetPosition(newPosition);
}

// Never finishes by itself; StopAllRoutines in ResetPosition or EndDrag ends it.
Routine CharacterControllerGrid::StartMoving() {
    for (;;) {
        HoverStep();
        co_await NextFixedStep();
    }
}

void CharacterControllerGrid::HoverStep() {
    GridController* board = GridController::Instance.Get();
    tempGridPoint = board ? board->OnCharacterIsMoving(rayCastLayer) : nullptr;
}

// Binds the part to lastGridPoint, which OnRelease may have just changed to the drop target, and
// moves it there only if it was held. With no home cell left it stays where it is, but the drag
// still ends.
void CharacterControllerGrid::ResetPosition(bool showedSlowlyTransition) {
    if (GridPointData* home = lastGridPoint.Get()) {
        _mDefaultPosition = home->RestPosition();
        home->characterPlacedHere = this;
        home->isFoodInHand = false;
        home->SetIsOccupied(true);
        if (isSelected) {
            if (showedSlowlyTransition) {
                TweenMove(transform(), _mDefaultPosition,
                          Random::Range(kSlowHomingMinSeconds, kSlowHomingMaxSeconds));
            } else {
                SetPosition(_mDefaultPosition);
            }
        }
    }
    isSelected = false;
    StopAllRoutines();
}

void CharacterControllerGrid::OnRelease() {
    if (!isSelected || releasing_) return;
    releasing_ = true;
    GridController* board = GridController::Instance.Get();
    // Clears the hover marks on the cells but leaves tempGridPoint, which the next step reads.
    EndHover(board);

    GridPointData* target = tempGridPoint.Get();
    CharacterLoadout* loadout = dynamic_cast<IdleCarConfigureComunicator*>(target)
                                    ? target->FindComponent<CharacterLoadout>()
                                    : nullptr;
    if (dynamic_cast<DustBin*>(target)) {
        GridController::OnPartSold.Invoke();
        // The sale signal fires during the race tutorial too, but the bag gets parts back only
        // outside it. A level-2 TREDMILL part adds 4 to the engine count.
        if (board && !BoardServices::IsRaceTutorialReadyToShow()) {
            int back = BagReturn(characterLevelNumber);
            switch (myType) {
                case types::TREDMILL:
                    board->SetEnginePartsForRace(board->EnginePartsForRace() + back);
                    break;
                case types::DUMBBELL:
                    board->SetWheelPartsForRace(board->WheelPartsForRace() + back);
                    break;
                case types::CAP:
                    board->SetFramePartsForRace(board->FramePartsForRace() + back);
                    break;
            }
        }
        // Cleared before the destroy: EndDrag resets releasing_, so an OnDestroy that runs after
        // it would otherwise store the sold part in its old cell again.
        isSelected = false;
        world().Destroy(&sceneObject());
    } else if (loadout) {
        // Fitted before the destroy, while the part still exists.
        loadout->UpdateCarParts(this);
        SoundEffects::Play("fit");
        isSelected = false;
        world().Destroy(&sceneObject());
    } else {
        // A drop zone without a loadout on its object is no target: the part goes home.
        if (target && !dynamic_cast<IdleCarConfigureComunicator*>(target)) lastGridPoint = target;
        GridPointData* home = lastGridPoint.Get();
        // A merge is tried first and a swap only if it fails; if both refuse, ResetPosition binds
        // the part to home, which by now is the cell under the pointer if there was one.
        bool resolved = home && (home->CheckForMerge(this) || home->CheckForSwap(this));
        if (!resolved) ResetPosition(false);
        isSelected = false;  // a merge consumed the part
    }
    EndDrag(board);
}

void CharacterControllerGrid::OnForcedRelease() {
    // Several events can end one hold, such as a pause followed by focus loss; after the first,
    // isSelected is false and the others do nothing.
    if (!isSelected || releasing_) return;
    releasing_ = true;
    GridController* board = GridController::Instance.Get();
    EndHover(board);
    // Not the player's drop: whatever it hovers over, the part goes back to its cell.
    ResetPosition(false);
    EndDrag(board);
}

void CharacterControllerGrid::EndHover(GridController* board) {
    GridController::OnSaleOffered.Invoke(false);
    if (board) board->OnCharacterIsMoved();
}

// Releases the commits last, after the drop has changed the store, so that a save cannot catch the
// drop half done.
void CharacterControllerGrid::EndDrag(GridController* board) {
    if (board) {
        board->currentSelectedCharacter = nullptr;
        board->currentSelectedGridPointData = nullptr;
    }
    StopAllRoutines();
    releasing_ = false;
    ReleaseCommits();
}

// --- the store's commits while in the hand

void CharacterControllerGrid::HoldCommits() {
    // The flag pairs each hold with one release, since EndDrag and OnDestroy both call
    // ReleaseCommits.
    if (holdsCommits_) return;
    holdsCommits_ = true;
    SaveStore::HoldCommits();
}

void CharacterControllerGrid::ReleaseCommits() {
    if (!holdsCommits_) return;
    holdsCommits_ = false;
    SaveStore::ReleaseCommits();
}

// --- lifecycle

void CharacterControllerGrid::OnEnable() {
    Ref<CharacterControllerGrid> self(this);
    interShowing_ = BoardServices::ConnectInterShowing([self] {
        if (CharacterControllerGrid* part = self.Get()) part->OnForcedRelease();
    });
}

void CharacterControllerGrid::OnDisable() {
    interShowing_.Reset();
}

void CharacterControllerGrid::Update() {
    if (!BoardServices::IsInterShowing() && Input::PointerWentUp(0)) OnRelease();
    // Walks the renderers only when the held state changes, not on each frame.
    if (isSelected != inFront_) ShowInFront(isSelected);
}

// The part in the hand is drawn over the runner and the board it passes.
void CharacterControllerGrid::ShowInFront(bool inFront) {
    inFront_ = inFront;
    for (Renderer* r : sceneObject().FindComponentsInChildren<Renderer>(true)) r->inFront = inFront;
}

void CharacterControllerGrid::OnDestroy() {
    // Taken away while held (a scene change): the store gets the part back in its home cell.
    if (isSelected && !releasing_) {
        GridPointData::StoreOccupant(homeRow_, homeColumn_, myType, characterLevelNumber);
        isSelected = false;
    }
    // Needed for a part destroyed mid-drag: without it the store's commits would stay held.
    ReleaseCommits();
}

void CharacterControllerGrid::OnAppPause(bool paused) {
    if (paused) OnForcedRelease();
}

void CharacterControllerGrid::OnAppFocus(bool focused) {
    if (!focused) OnForcedRelease();
}

void CharacterControllerGrid::OnAppQuit() {
    OnForcedRelease();
}

namespace {
[[maybe_unused]] const bool kNextRegistered =
    Reflect<NextReferenceScriptable>("NextReferenceScriptable")
        .Field("nextUpgrade", &NextReferenceScriptable::nextUpgrade)
        .Register();
[[maybe_unused]] const bool kRegistered =
    Reflect<CharacterControllerGrid>("CharacterControllerGrid")
        .Field("myType", &CharacterControllerGrid::myType)
        .Field("characterLevelNumber", &CharacterControllerGrid::characterLevelNumber)
        .Field("nextUpgrade", &CharacterControllerGrid::nextUpgrade)
        .Field("_mDefaultPosition", &CharacterControllerGrid::_mDefaultPosition)
        .Field("isSelected", &CharacterControllerGrid::isSelected)
        .Field("rayCastLayer", &CharacterControllerGrid::rayCastLayer)
        .Field("lastGridPoint", &CharacterControllerGrid::lastGridPoint)
        .Field("tempGridPoint", &CharacterControllerGrid::tempGridPoint)
        .Method("OnRelease", &CharacterControllerGrid::OnRelease)
        .Method("OnForcedRelease", &CharacterControllerGrid::OnForcedRelease)
        .Register();
}  // namespace

}  // namespace bt
