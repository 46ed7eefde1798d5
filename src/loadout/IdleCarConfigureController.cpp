/*
 * Fits dropped parts into the character's three slots and shows the outcome. UpdateCarParts picks
 * the slot by the part's type, UpdateCarPart works out the new level and pops in its display, the
 * setter stores that level, and UpdateUI then reads all three slots back for the labels and the
 * board's spawn level. Slot levels are read through the getters each time they are needed.
 * OnEnable rebuilds the same picture from the stored levels, without the fitting particles and
 * without completing a tutorial step.
 */
#include "loadout/IdleCarConfigureController.h"

#include <algorithm>

#include "foundation/BoardServices.h"
#include "foundation/BoardSpawn.h"
#include "foundation/TutorialSteps.h"
#include "merge/CharacterControllerGrid.h"
#include "merge/GridController.h"
#include "merge/GridPointData.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/visual/ParticleSystem.h"

namespace bt {
namespace {

constexpr float kPopInSeconds = 0.2f;
constexpr float kReturnFlightSeconds = 0.5f;
constexpr int kTreadMillTutorialStep = TutorialSteps::kFitTreadMill;
constexpr int kDumbBellTutorialStep = TutorialSteps::kFitDumbBell;

// An unset reference is skipped, so a gap in a display list does no harm.
void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetLive(shown);
}
void Play(ParticleSystem* particles) {
    if (particles) particles->Play();
}
void Tint(const Ref<Text>& label, Color color) {
    if (Text* t = label.Get()) t->color = color;
}

}  // namespace

// --- persisted

int IdleCarConfigureController::ReadSlot(const SavedIntPattern& slot) const {
    // The three getters differ only in the key pattern they pass here. Other components call them
    // every frame, as BoyAnimationController does, so this path should stay cheap.
    SlotKey& k = Slot(slot);
    return k.value.Get(k.lookup);
}

int IdleCarConfigureController::CapPartToIndex() const {
    return ReadSlot(LoadoutSlots::kCapPartToIndex);
}
void IdleCarConfigureController::SetCapPartToIndex(int value) {
    WriteSlot(LoadoutSlots::kCapPartToIndex, value);
}
int IdleCarConfigureController::DumbBellsPartToIndex() const {
    return ReadSlot(LoadoutSlots::kDumbBellsPartToIndex);
}
void IdleCarConfigureController::SetDumbBellsPartToIndex(int value) {
    WriteSlot(LoadoutSlots::kDumbBellsPartToIndex, value);
}
int IdleCarConfigureController::TreadMillsPartToIndex() const {
    return ReadSlot(LoadoutSlots::kTreadMillsPartToIndex);
}
void IdleCarConfigureController::SetTreadMillsPartToIndex(int value) {
    WriteSlot(LoadoutSlots::kTreadMillsPartToIndex, value);
}

int IdleCarConfigureController::FittedLevel(types category) const {
    switch (category) {
        case types::CAP:
            return CapPartToIndex();
        case types::DUMBBELL:
            return DumbBellsPartToIndex();
        case types::TREDMILL:
            return TreadMillsPartToIndex();
    }
    // A value outside the three categories reads as an empty slot.
    return kEmptySlot;
}

// --- fitting

void IdleCarConfigureController::UpdateCarParts(CharacterControllerGrid* bodyPart) {
    // The part is kept in the field because the overload without arguments, which is also
    // registered by name, takes its input from there.
    bodyPartToAdd = bodyPart;
    UpdateCarParts();
}

void IdleCarConfigureController::UpdateCarParts() {
    CharacterControllerGrid* part = bodyPartToAdd.Get();
    if (!part) return;
    switch (part->myType) {
        case types::TREDMILL:
            BoardServices::CompleteTutorialStep(kTreadMillTutorialStep);
            SetShown(pushDriver, false);
            SetShown(carDriver, true);
            // The old level is read as an argument before the setter runs, and UpdateCarPart
            // returns what to store, even when nothing changes.
            SetTreadMillsPartToIndex(UpdateCarPart(allTreadMills, TreadMillsPartToIndex(),
                                                   treadMillUpdateParticles.Get()));
            break;
        case types::DUMBBELL:
            BoardServices::CompleteTutorialStep(kDumbBellTutorialStep);
            SetDumbBellsPartToIndex(UpdateCarPart(allDumbBells, DumbBellsPartToIndex(),
                                                  dumbBell1UpdateParticles.Get()));
            // A dumbbell fitting has two bursts: UpdateCarPart plays the first and this is the
            // second.
            Play(dumbBell2UpdateParticles.Get());
            break;
        case types::CAP:
            SetShown(pushDriver, false);
            SetShown(carDriver, true);
            SetCapPartToIndex(UpdateCarPart(allCaps, CapPartToIndex(), capUpdateParticles.Get()));
            SetShown(initialCap, false);
            break;
    }
    // Must come after the setters, since it reads the levels from the slots and not from the
    // dropped part.
    UpdateUI();
}

// Returns the level the slot should hold afterwards. An empty slot takes the dropped level. An
// equal level merges, so 3 onto 3 gives 4. Any other level swaps: with 3 fitted, a dropped 5 gives
// 5 and a level 3 part goes back to the board. A lower part swaps as well, so 2 dropped on 5 gives
// 2.
int IdleCarConfigureController::UpdateCarPart(const std::vector<Ref<SceneObject>>& partsListToUse,
                                              int currentBodyPart,
                                              ParticleSystem* particleSystemToPlay) {
    CharacterControllerGrid* part = bodyPartToAdd.Get();
    // Without a part or displays the current level goes back to the caller, which stores it
    // unchanged.
    if (!part || partsListToUse.empty()) return currentBodyPart;
    const int last = static_cast<int>(partsListToUse.size()) - 1;
    const int level = part->characterLevelNumber;
    // Everything is hidden first, so only the one display popped in below stays visible.
    for (const auto& display : partsListToUse) SetShown(display, false);
    if (currentBodyPart != kEmptySlot) {
        if (currentBodyPart == level) {
            // At the last level the slot stays and the dropped part is still used up.
            int raised = std::min(currentBodyPart + 1, last);
            DoScaleUpAnimation(partsListToUse[static_cast<size_t>(raised)].Get());
            Play(particleSystemToPlay);
            return raised;
        }
        // Hands the replaced level to the board, with the dropped part's type and its last grid
        // point.
        if (GridController* board = GridController::Instance.Get()) {
            board->SpawnPartToReturn(part->lastGridPoint.Get(), part->myType, currentBodyPart,
                                     &part->sceneObject(), kReturnFlightSeconds);
        }
    }
    // Keeps the index inside the list: level 12 against ten displays shows the one at index 9.
    int shown = std::clamp(level, 0, last);
    DoScaleUpAnimation(partsListToUse[static_cast<size_t>(shown)].Get());
    Play(particleSystemToPlay);
    return level;
}

// --- display

void IdleCarConfigureController::OnEnable() {
    // Starts from the look of an unequipped character; ShowInitialCarParts swaps the drivers back
    // only if a cap or a treadmill is fitted.
    SetShown(pushDriver, true);
    SetShown(carDriver, false);
    ShowInitialCarParts();
}

void IdleCarConfigureController::ShowInitialCarParts() {
    // Empty slots are passed over, so their displays and the initial cap stay as the scene has
    // them.
    if (CapPartToIndex() != kEmptySlot) {
        SetShown(initialCap, false);
        SetShown(pushDriver, false);
        SetShown(carDriver, true);
        ShowInitialCarPart(allCaps, CapPartToIndex());
    }
    // A dumbbell alone does not swap the drivers, just as in UpdateCarParts.
    if (DumbBellsPartToIndex() != kEmptySlot)
        ShowInitialCarPart(allDumbBells, DumbBellsPartToIndex());
    if (TreadMillsPartToIndex() != kEmptySlot) {
        SetShown(pushDriver, false);
        SetShown(carDriver, true);
        ShowInitialCarPart(allTreadMills, TreadMillsPartToIndex());
    }
    UpdateUI();
}

void IdleCarConfigureController::ShowInitialCarPart(
    const std::vector<Ref<SceneObject>>& partsListToUse, int currentBodyPart) {
    for (const auto& display : partsListToUse) SetShown(display, false);
    if (currentBodyPart == kEmptySlot || partsListToUse.empty()) return;
    // The stored level may lie beyond this list, so it is clamped before it is used as an index.
    int level = std::clamp(currentBodyPart, 0, static_cast<int>(partsListToUse.size()) - 1);
    DoScaleUpAnimation(partsListToUse[static_cast<size_t>(level)].Get());
}

void IdleCarConfigureController::UpdateUI() {
    const int cap = CapPartToIndex();
    const int dumbBell = DumbBellsPartToIndex();
    const int treadMill = TreadMillsPartToIndex();
    // The references point at members and at locals of this call, so a Slot must not outlive the
    // loop.
    struct Slot {
        const Ref<Text>& name;
        const Ref<Text>& tier;
        int level;
        const std::vector<Ref<SceneObject>>& list;
    };
    // The body, wheel and engine labels belong to the cap, dumbbell and treadmill slots, in that
    // order.
    for (const Slot& s : {Slot{bodyText, bodyTierText, cap, allCaps},
                          Slot{wheelText, wheelTierText, dumbBell, allDumbBells},
                          Slot{engineText, engineTierText, treadMill, allTreadMills}}) {
        Color c = FilterColor(s.level, s.list);
        Tint(s.name, c);
        Tint(s.tier, c);
        if (Text* t = s.tier.Get()) t->SetText(FilterTier(s.level, s.list));
    }

    // Each condition overrides the one before; none holding keeps the stored spawn level.
    int spawnLevel = -1;
    // Levels count from 0, so this asks for tier 3 or better in every slot. The call is repeated
    // on each refresh while that holds.
    if (cap > 1 && dumbBell > 1 && treadMill > 1) {
        BoardServices::ShowRaceTutorial();
        spawnLevel = 1;
    }
    // From here the best slot alone decides. Levels 8, 2 and 2 pass through 1 and 2 and end at 3,
    // since 8 is above 7 but not above 9. A single level 6 part with the other slots empty gives
    // 2.
    int highest = std::max({cap, dumbBell, treadMill});
    if (highest > 5) spawnLevel = 2;
    if (highest > 7) spawnLevel = 3;
    if (highest > 9) spawnLevel = 4;
    if (spawnLevel >= 0) BoardSpawn::kPartsToSpawnIndex.Set(spawnLevel);
}

Color IdleCarConfigureController::FilterColor(
    int currentBodyRef, const std::vector<Ref<SceneObject>>& partsToCheck) const {
    // Tested first, because with an empty list -1 + 1 equals the size and would pass for the
    // maximum.
    if (currentBodyRef == kEmptySlot) return levelZeroColor;
    if (currentBodyRef + 1 == static_cast<int>(partsToCheck.size())) return levelMaxColor;
    return levelMidColor;
}

std::string IdleCarConfigureController::FilterTier(
    int currentBodyRef, const std::vector<Ref<SceneObject>>& partsToCheck) const {
    // The last index of the list is the top tier: with 19 displays, level 18 reads "MAX". Below
    // that the number shown is one above the level, so level 0 shows 1 after the prefix.
    if (static_cast<int>(partsToCheck.size()) == currentBodyRef + 1) return "MAX";
    return prefixForTier + std::to_string(currentBodyRef + 1);
}

void IdleCarConfigureController::DoScaleUpAnimation(SceneObject* partToUse) {
    if (!partToUse) return;
    // A pop-in still running would hand us its shrunken scale: finish it first.
    StopTweens(*partToUse, true);
    // The piece's own scale is the target, so it has to be read before it is set to zero. Zeroing
    // before SetLive keeps the piece from appearing at full size ahead of the tween.
    Vector3 scale = partToUse->transform().relativeScale;
    partToUse->transform().relativeScale = Vector3(0);
    partToUse->SetLive(true);
    // OutBack runs a little past the target and settles on it, so the piece ends at the scale it
    // had before.
    TweenScale(partToUse->transform(), scale, kPopInSeconds).Easing(Ease::OutBack);
}

namespace {
// Ties the members to the names they are looked up by, so a name string has to stay as it is even
// if its member is renamed. UpdateCarParts is overloaded, and the cast picks the version without
// arguments.
[[maybe_unused]] const bool kRegistered =
    Reflect<IdleCarConfigureController>("IdleCarConfigureController")
        .Field("playerType", &IdleCarConfigureController::playerType)
        .Field("allCaps", &IdleCarConfigureController::allCaps)
        .Field("capUpdateParticles", &IdleCarConfigureController::capUpdateParticles)
        .Field("initialCap", &IdleCarConfigureController::initialCap)
        .Field("allDumbBells", &IdleCarConfigureController::allDumbBells)
        .Field("dumbBell1UpdateParticles", &IdleCarConfigureController::dumbBell1UpdateParticles)
        .Field("dumbBell2UpdateParticles", &IdleCarConfigureController::dumbBell2UpdateParticles)
        .Field("allTreadMills", &IdleCarConfigureController::allTreadMills)
        .Field("treadMillUpdateParticles", &IdleCarConfigureController::treadMillUpdateParticles)
        .Field("carDriver", &IdleCarConfigureController::carDriver)
        .Field("pushDriver", &IdleCarConfigureController::pushDriver)
        .Field("bodyText", &IdleCarConfigureController::bodyText)
        .Field("bodyTierText", &IdleCarConfigureController::bodyTierText)
        .Field("wheelText", &IdleCarConfigureController::wheelText)
        .Field("wheelTierText", &IdleCarConfigureController::wheelTierText)
        .Field("engineText", &IdleCarConfigureController::engineText)
        .Field("engineTierText", &IdleCarConfigureController::engineTierText)
        .Field("levelZeroColor", &IdleCarConfigureController::levelZeroColor)
        .Field("levelMidColor", &IdleCarConfigureController::levelMidColor)
        .Field("levelMaxColor", &IdleCarConfigureController::levelMaxColor)
        .Field("prefixForTier", &IdleCarConfigureController::prefixForTier)
        .Field("bodyPartToAdd", &IdleCarConfigureController::bodyPartToAdd)
        .Property("CapPartToIndex", &IdleCarConfigureController::CapPartToIndex,
                  &IdleCarConfigureController::SetCapPartToIndex)
        .Property("DumbBellsPartToIndex", &IdleCarConfigureController::DumbBellsPartToIndex,
                  &IdleCarConfigureController::SetDumbBellsPartToIndex)
        .Property("TreadMillsPartToIndex", &IdleCarConfigureController::TreadMillsPartToIndex,
                  &IdleCarConfigureController::SetTreadMillsPartToIndex)
        .Method("UpdateCarParts", static_cast<void (IdleCarConfigureController::*)()>(
                                      &IdleCarConfigureController::UpdateCarParts))
        .Method("ShowInitialCarParts", &IdleCarConfigureController::ShowInitialCarParts)
        .Method("UpdateUI", &IdleCarConfigureController::UpdateUI)
        .Register();
}  // namespace

}  // namespace bt
