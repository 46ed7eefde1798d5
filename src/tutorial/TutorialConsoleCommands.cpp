// Console command `hint`: what the tutorial's pointers show the player to do next, as one
// console line to run: `tap X Y` while the hand rests on a control (the fight tutorial's hand
// on FIGHT included), `drag FROM TO` while the hand shows a drag or a hint line is drawn,
// nothing while no pointer shows. The target is printed, not where the hand is on its way.

#include <cmath>
#include <string>
#include <vector>

#include "merge/GridPointData.h"
#include "platform/console/ConsoleRegistry.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "tutorial/HandDragGesture.h"
#include "tutorial/HandPointGraphicController.h"
#include "tutorial/MergeTutorialArrowPartToCar.h"
#include "tutorial/MergeTutorialArrowPartToPart.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPathController.h"

namespace bt {
namespace {

std::string CellWords(const GridPointData& cell) {
    return "cell " + std::to_string(cell.rowIndex) + " " + std::to_string(cell.columnIndex);
}

bool LineShown(const Ref<TutorialPathController>& path) {
    return path && path->IsShown();
}

std::string TapAt(const SceneObject& object) {
    auto rect = RectLayout::ScreenRectOf(object);
    if (!rect) return "";
    Vector2 c = rect->Center();
    return "tap " + std::to_string(std::lround(c.x)) + " " + std::to_string(std::lround(c.y));
}

// The shown button bound to METHOD of RaceManager.
const Button* FightControl(World& world, std::string_view method) {
    for (Button* button : world.FindAll<Button>()) {
        for (const ClickBinding& b : button->onClick) {
            if (b.component == "RaceManager" && b.method == method) return button;
        }
    }
    return nullptr;
}

// While the fight tutorial's pointer shows: FIGHT, and once its panel is open, the panel's
// accept (the pointer stays on FIGHT, under the panel).
std::string FightTutorialLine(World& world) {
    TutorialManager* tutorial = TutorialManager::Instance.Get();
    if (!tutorial || !tutorial->raceTutorial || !tutorial->raceTutorial->liveInTree()) return "";
    if (const Button* accept = FightControl(world, "OnClickAcceptButton"))
        return TapAt(accept->sceneObject());
    if (const Button* fight = FightControl(world, "OnClickRaceButton"))
        return TapAt(fight->sceneObject());
    return "";
}

std::string HintLine(World& world) {
    for (HandDragGesture* gesture : world.FindAll<HandDragGesture>()) {
        std::string line = gesture->ConsoleLine();
        if (!line.empty()) return line;
    }
    if (SceneObject* marker = HandPointGraphicController::HandPoint.Get()) {
        if (std::string line = TapAt(*marker); !line.empty()) return line;
    }
    for (MergeTutorialArrowPartToCar* hint : world.FindAll<MergeTutorialArrowPartToCar>()) {
        if (hint->isPlacingPossible && hint->p0Grid && LineShown(hint->tutorialPathController))
            return "drag " + CellWords(*hint->p0Grid.Get()) + " character";
    }
    for (MergeTutorialArrowPartToPart* hint : world.FindAll<MergeTutorialArrowPartToPart>()) {
        if (hint->isMergePossible && hint->p0Grid && hint->p1Grid &&
            LineShown(hint->tutorialPathController))
            return "drag " + CellWords(*hint->p0Grid.Get()) + " " + CellWords(*hint->p1Grid.Get());
    }
    return FightTutorialLine(world);
}

[[maybe_unused]] const bool kHint = ConsoleRegistry::AddCommand(
    "hint", "hint",
    [](ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "usage: hint";
            return false;
        }
        std::string line = HintLine(ctx.world());
        if (!line.empty()) ctx.Print(line);
        return true;
    });

}  // namespace
}  // namespace bt
