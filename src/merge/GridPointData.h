#pragma once
// One cell of the merge board. It holds at most one part, remembers across launches whether it
// is locked and which part lies in it (the store is the truth; `characterPlacedHere` is the live
// object that goes with it), offers itself for unlocking when it is next in the board's queue,
// starts a drag when its part is pressed, colours itself while a held part hovers over it, and
// carries out a merge or a swap when the part is dropped on it.
//
// The bin and the character's drop zone are cells too; they replace the first-frame and
// per-frame steps with nothing and use only the fields and the tutorial gate.

#include <optional>
#include <string>
#include <vector>

#include "foundation/CashCaption.h"
#include "foundation/ItemCategory.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/signal/SignalConnection.h"
#include "platform/store/SavedValue.h"
#include "platform/ui/Text.h"
#include "platform/visual/Material.h"
#include "platform/visual/MeshRenderer.h"

namespace bt {

class CharacterControllerGrid;
class CharacterLoadout;

class GridPointData : public Component {
  public:
    // --- scene-file fields: press ray and hover look
    Ref<Camera> mainCamera;    // none: the view camera
    int rayCastLayer = 0;      // layers the press ray can hit
    Ref<MeshRenderer> myMesh;  // the cell surface
    Material greyMaterial;     // neutral
    Material redMaterial;      // hover over a locked cell
    Material greenMaterial;    // hover where a drop is accepted

    // --- scene-file fields: lock and unlock offer
    bool isLocked = false;  // false: unlocked from the start
    double price = 0;       // unlock price; 0 or less is free
    Ref<SceneObject> lockedImage;
    Ref<SceneObject> lockedNoCashNoAd;
    Ref<Text> lockedNoCashNoAdText;
    Ref<SceneObject> unLockImageWithCash;
    Ref<SceneObject> unLockImageWithAd;
    Ref<SceneObject> unLockImageWithAdImage;
    Ref<Text> priceText;
    Ref<Text> priceTextWithAd;
    Ref<SceneObject> freeImage;

    // --- address (written by the board when it is created) and scene-file extras
    int rowIndex = 0;
    int columnIndex = 0;
    Ref<SceneObject> gridPointGraphics;  // the cell's visual object; no step reads it
    int unLockAfterTutorialIndex = 0;    // tutorial step from which the cell reacts at all
    int blockIndex = 0;                  // no step reads it

    // --- runtime
    bool isFoodInHand = false;  // the part that lay here is the one being held
    Ref<CharacterControllerGrid> characterPlacedHere;
    Ref<CharacterControllerGrid> characterPlacedHereForTutorial;  // copy at last press/release
    bool possilbleMerge = false;  // the last hover found that a drop here merges
    bool possibleSwap = false;    // the last hover found that a drop here swaps

    // --- persisted: the cell's own values, under keys made from its row and column
    // (writing isOccupied true also writes the part's record)
    static constexpr SavedFlagPattern kIsOccupied{"isOccupied{0},{1}", false};
    static constexpr SavedIntPattern kType{"type{0},{1}", 0};  // the part's `types` value
    static constexpr SavedIntPattern kLevelNumber{"levelNumber{0},{1}", 0};
    // A cell never written is locked.
    static constexpr SavedFlagPattern kIsLockedInternal{"isLockedInternal{0},{1}", true};
    [[nodiscard]] bool isOccupied() const;
    void SetIsOccupied(bool value);  // set characterPlacedHere first
    [[nodiscard]] bool IsLockedInternal() const;
    void SetIsLockedInternal(bool value);
    // Stores a part as lying in the cell at that address (the cell object may be gone).
    static void StoreOccupant(int row, int column, types type, int level);
    [[nodiscard]] types StoredType() const;
    [[nodiscard]] int StoredLevel() const;

    // --- board operations
    void SetIndex(int i, int j);
    void SetToGrey();
    void SetForAvailable(CharacterControllerGrid* characterControllerGrid);
    [[nodiscard]] GridPointData* SetForWillBePlacedHere(
        CharacterControllerGrid* characterControllerGrid);
    bool TryToPlaceHere(CharacterControllerGrid* characterController);
    bool CheckForMerge(CharacterControllerGrid* characterControllerGrid);
    bool CheckForSwap(CharacterControllerGrid* characterControllerGrid);
    [[nodiscard]] bool CheckForPossibleMerge(const GridPointData* gridPointData) const;
    [[nodiscard]] bool CheckForPlacingPossible(
        const CharacterLoadout* idleCarConfigureController) const;
    [[nodiscard]] int GetValue() const;
    [[nodiscard]] Vector3 RestPosition() const;  // position + up × the board's yOffset

    // --- lifecycle (the bin and the drop zone replace these with nothing)
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // A cell value's composed key and where its entry is in the save: the keys are read every
    // frame, so each is composed once per address (reads stay fresh).
    template <class Kind>
    struct CellValue {
        int row = 0, column = 0;
        std::optional<Saved<Kind, std::string>> value;
        KeyLookup lookup;
    };
    mutable CellValue<FlagEntry> occupied_, locked_;
    mutable CellValue<IntEntry> type_, level_;
    bool showedSale_ = false;  // this press showed the sell area's ready look
    template <class Kind>
    [[nodiscard]] const Saved<Kind, std::string>& Cell(CellValue<Kind>& cell,
                                                       const SavedPattern<Kind>& pattern) const;
    template <class Kind>
    [[nodiscard]] typename Kind::Value ReadCell(CellValue<Kind>& cell,
                                                const SavedPattern<Kind>& pattern) const;

    CashCaption priceCaption_;  // the unlock price, shown every frame

    void PressStep();
    void RestorePart();  // the first frame's part from the store, or the record freed
    void Unlock(int reportedQueueIndex);
    void RefreshUnlockDisplay();
    [[nodiscard]] CharacterControllerGrid* EffectivePart() const;

    SignalConnection interShowing_;
};

// Registers the fields every cell shares; the bin and the drop zone call it on their own Reflect.
template <class R>
R& ReflectCellFields(R& r) {
    return r.Field("mainCamera", &GridPointData::mainCamera)
        .Field("rayCastLayer", &GridPointData::rayCastLayer)
        .Field("myMesh", &GridPointData::myMesh)
        .Field("greyMaterial", &GridPointData::greyMaterial)
        .Field("redMaterial", &GridPointData::redMaterial)
        .Field("greenMaterial", &GridPointData::greenMaterial)
        .Field("isLocked", &GridPointData::isLocked)
        .Field("price", &GridPointData::price)
        .Field("lockedImage", &GridPointData::lockedImage)
        .Field("lockedNoCashNoAd", &GridPointData::lockedNoCashNoAd)
        .Field("lockedNoCashNoAdText", &GridPointData::lockedNoCashNoAdText)
        .Field("unLockImageWithCash", &GridPointData::unLockImageWithCash)
        .Field("unLockImageWithAd", &GridPointData::unLockImageWithAd)
        .Field("unLockImageWithAdImage", &GridPointData::unLockImageWithAdImage)
        .Field("priceText", &GridPointData::priceText)
        .Field("priceTextWithAd", &GridPointData::priceTextWithAd)
        .Field("freeImage", &GridPointData::freeImage)
        .Field("rowIndex", &GridPointData::rowIndex)
        .Field("columnIndex", &GridPointData::columnIndex)
        .Field("gridPointGraphics", &GridPointData::gridPointGraphics)
        .Field("unLockAfterTutorialIndex", &GridPointData::unLockAfterTutorialIndex)
        .Field("blockIndex", &GridPointData::blockIndex)
        .Field("isFoodInHand", &GridPointData::isFoodInHand)
        .Field("characterPlacedHere", &GridPointData::characterPlacedHere)
        .Field("characterPlacedHereForTutorial", &GridPointData::characterPlacedHereForTutorial)
        .Field("possilbleMerge", &GridPointData::possilbleMerge)
        .Field("possibleSwap", &GridPointData::possibleSwap)
        .Property("isOccupied", &GridPointData::isOccupied, &GridPointData::SetIsOccupied)
        .Property("IsLockedInternal", &GridPointData::IsLockedInternal,
                  &GridPointData::SetIsLockedInternal)
        .Method("SetToGrey", &GridPointData::SetToGrey)
        .Method("GetValue", &GridPointData::GetValue);
}

}  // namespace bt
