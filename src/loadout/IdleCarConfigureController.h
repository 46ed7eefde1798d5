#pragma once
// The character's loadout: per category the level of the fitted part, shown on the character
// with a pop-in and a particle burst, each slot's tier coloured and labelled. An equal level
// raises the slot by one; any other level replaces the fitted part, which flies back to the
// board. The fitted levels also set the level of bought parts and start the fight tutorial.

#include <string>
#include <vector>

#include "foundation/ItemCategory.h"
#include "foundation/LoadoutSlots.h"
#include "merge/CharacterLoadout.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class CharacterControllerGrid;
class ParticleSystem;
class Text;

class IdleCarConfigureController : public CharacterLoadout {
  public:
    // --- scene-file fields
    std::string playerType = LoadoutSlots::kPlayer;  // prefix of the three keys
    std::vector<Ref<SceneObject>> allCaps;           // display object per level, index = level
    Ref<ParticleSystem> capUpdateParticles;
    Ref<SceneObject> initialCap;  // shown until the first cap is fitted
    std::vector<Ref<SceneObject>> allDumbBells;
    Ref<ParticleSystem> dumbBell1UpdateParticles;
    Ref<ParticleSystem> dumbBell2UpdateParticles;
    std::vector<Ref<SceneObject>> allTreadMills;
    Ref<ParticleSystem> treadMillUpdateParticles;
    Ref<SceneObject> carDriver;   // the figure once a cap or a treadmill is fitted
    Ref<SceneObject> pushDriver;  // the figure before that
    Ref<Text> bodyText, bodyTierText;
    Ref<Text> wheelText, wheelTierText;
    Ref<Text> engineText, engineTierText;
    Color levelZeroColor{0.6f, 0.6f, 0.6f, 1};
    Color levelMidColor{1, 1, 1, 1};
    Color levelMaxColor{1, 0.8f, 0.1f, 1};
    std::string prefixForTier = "TIER";

    // --- runtime
    Ref<CharacterControllerGrid> bodyPartToAdd;  // the part being fitted

    // --- persisted (LoadoutSlots): playerType + the slot's key, -1 for an empty slot
    static constexpr int kEmptySlot = LoadoutSlots::kEmptySlot;
    [[nodiscard]] int CapPartToIndex() const;
    void SetCapPartToIndex(int value);
    [[nodiscard]] int DumbBellsPartToIndex() const;
    void SetDumbBellsPartToIndex(int value);
    [[nodiscard]] int TreadMillsPartToIndex() const;
    void SetTreadMillsPartToIndex(int value);
    [[nodiscard]] int FittedLevel(types category) const override;  // -1 for another value

    // --- fitting
    void UpdateCarParts(CharacterControllerGrid* bodyPart) override;
    void UpdateCarParts();
    int UpdateCarPart(const std::vector<Ref<SceneObject>>& partsListToUse, int currentBodyPart,
                      ParticleSystem* particleSystemToPlay);

    // --- display
    void ShowInitialCarParts();
    void ShowInitialCarPart(const std::vector<Ref<SceneObject>>& partsListToUse,
                            int currentBodyPart);
    void UpdateUI();
    [[nodiscard]] Color FilterColor(int currentBodyRef,
                                    const std::vector<Ref<SceneObject>>& partsToCheck) const;
    [[nodiscard]] std::string FilterTier(int currentBodyRef,
                                         const std::vector<Ref<SceneObject>>& partsToCheck) const;
    static void DoScaleUpAnimation(SceneObject* partToUse);

    // --- lifecycle
    void OnEnable() override;

  private:
    // playerType + name, composed once per name, and where it sits in the store: the slots
    // are read every frame.
    struct SlotKey {
        const SavedIntPattern* slot;
        std::string type;
        SavedIntPattern::Entry value;
        KeyLookup lookup;
    };
    [[nodiscard]] SlotKey& Slot(const SavedIntPattern& slot) const {
        for (SlotKey& k : keyCache_) {
            if (k.slot == &slot && k.type == playerType) return k;
        }
        keyCache_.push_back({&slot, playerType, slot.At(playerType), {}});
        return keyCache_.back();
    }
    [[nodiscard]] int ReadSlot(const SavedIntPattern& slot) const;
    void WriteSlot(const SavedIntPattern& slot, int value) { Slot(slot).value.Set(value); }

  private:
    mutable std::vector<SlotKey> keyCache_;
};

}  // namespace bt
