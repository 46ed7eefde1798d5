/*
 * Counts the time since the last input and, once idleSeconds have passed with the tutorial
 * completed, shows the one suggestion NextStep picks. The text is chosen at the moment of showing
 * and stays until input hides it, even if the board changes meanwhile.
 */
#include "tutorial/IdleCaption.h"

#include <algorithm>
#include <array>

#include "foundation/BoardServices.h"
#include "loadout/IdleCarConfigureController.h"
#include "merge/GridController.h"
#include "merge/GridPointData.h"
#include "platform/input/Input.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bt {

void IdleCaption::Show(bool shown) {
    shown_ = shown;
    if (SceneObject* p = panel.Get()) p->SetLive(shown);
}

void IdleCaption::Start() {
    // Room for the longest line up front: showing the caption mid-play allocates nothing.
    if (Text* label = caption.Get()) label->text.reserve(64);
}

void IdleCaption::Update() {
    if (Input::PointerWentDown(0) || Input::touchCount() > 0 || Input::anyKeyDown()) {
        idle_ = 0;
        if (shown_) Show(false);
        return;
    }
    if (shown_) return;
    idle_ += Time::realFrameSeconds();
    // idle_ goes on growing while the tutorial is unfinished, so the caption may appear as soon as
    // it completes.
    if (idle_ < idleSeconds || !BoardServices::IsTutorialCompleted()) return;
    const char* next = NextStep();
    if (*next == '\0') return;
    if (Text* label = caption.Get()) label->text = next;
    Show(true);
}

// The order of the tests is the priority: merge, fit, fight, buy, then the general tap line.
const char* IdleCaption::NextStep() const {
    // The best level of each family on the board, and whether two equal parts lie there.
    std::array<int, 3> best{-1, -1, -1};
    std::array<std::array<int, 32>, 3> count{};
    bool pair = false;
    if (GridController* board = GridController::Instance.Get()) {
        board->ForEachCell([&](GridPointData& cell) {
            if (!cell.isOccupied() || cell.IsLockedInternal()) return;
            auto type = static_cast<size_t>(cell.StoredType());
            int level = cell.StoredLevel();
            // The cast turns a negative type into a huge value, so one comparison rejects both
            // ends of the range.
            if (type >= best.size() || level < 0) return;
            best[type] = std::max(best[type], level);
            // Levels from 32 up count towards best but not towards pairs, as count has 32 slots.
            // Two parts of type 1 at level 3 bring count[1][3] to 2.
            if (level < 32 && ++count[type][static_cast<size_t>(level)] >= 2) pair = true;
        });
    }
    if (pair) return kMerge;
    if (auto* loadout = world().FindFirst<IdleCarConfigureController>()) {
        // Entry t is compared with best[t], so this order has to follow the numeric values of the
        // part types.
        std::array<int, 3> fitted{loadout->CapPartToIndex(), loadout->DumbBellsPartToIndex(),
                                  loadout->TreadMillsPartToIndex()};
        for (size_t t = 0; t < fitted.size(); ++t) {
            // A best level of 4 beats a fitted index of 3; equal values do not.
            if (best[t] > fitted[t]) return kFit;
        }
    }
    // FIGHT counting down its cooldown is no next step yet.
    if (SceneObject* fight = fightButton.Get(); fight && fight->liveInTree()) {
        const Button* button = fight->FindComponent<Button>();
        // A fight object without a Button counts as ready.
        if (!button || button->IsInteractable()) return kFight;
    }
    if (Button* buy = buyButton.Get(); buy && buy->IsInteractable()) return kBuy;
    return kTap;
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<IdleCaption>("IdleCaption")
                                              .Field("panel", &IdleCaption::panel)
                                              .Field("caption", &IdleCaption::caption)
                                              .Field("buyButton", &IdleCaption::buyButton)
                                              .Field("fightButton", &IdleCaption::fightButton)
                                              .Field("idleSeconds", &IdleCaption::idleSeconds)
                                              .Method("NextStep", &IdleCaption::NextStep)
                                              .Register();
}  // namespace

}  // namespace bt
