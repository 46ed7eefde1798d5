// Console words for the merge board: `cell R C`, `character` and `bin` name targets; `drag FROM
// TO` drags through the player's own pointer path; `board` prints every cell and the loadout.

#include <charconv>
#include <string>
#include <vector>

#include "merge/CharacterLoadout.h"
#include "merge/DustBin.h"
#include "merge/GridController.h"
#include "merge/GridPointData.h"
#include "merge/IdleCarConfigureComunicator.h"
#include "platform/camera/Camera.h"
#include "platform/console/ConsoleRegistry.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

constexpr int kDragMoveFrames = 8;  // frames the pointer takes from FROM to TO
constexpr int kDragHoldFrames = 4;  // frames held over TO, so a hover step sees it

// Accepts the text only if all of it is one number that fits an int: "12" passes, while "", "3x"
// and an overflowing value fail. On "3x" out has already become 3, so callers must look at the
// result before using it.
bool ParseInt(const std::string& text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size();
}

GridController* Board(std::string& error) {
    GridController* board = GridController::Instance.Get();
    if (!board) error = "no GridController in the loaded scenes";
    return board;
}

// Finds the scene object that carries a T. If there are several, the first one found is taken
// without a message; if there is none, error names what was looked for.
template <class T>
SceneObject* Single(ConsoleContext& ctx, const char* what, std::string& error) {
    auto found = ctx.world().FindAll<T>();
    if (found.empty()) {
        error = std::string("no ") + what + " in the loaded scenes";
        return nullptr;
    }
    return &found.front()->sceneObject();
}

// Where the pointer must be to point at an object: its collider's centre on screen.
bool ScreenPointOf(SceneObject& object, Vector2& out, std::string& error) {
    Camera* camera = Camera::current();
    if (!camera) {
        error = "no view camera to drag with";
        return false;
    }
    // The transform's position is the fallback for an object without a collider; pointing at the
    // collider's centre makes the pointer's ray meet the shape even when the object's origin lies
    // outside it.
    Vector3 world = object.transform().position();
    if (auto* collider = object.FindComponent<Collider>()) world = collider->worldCenter();
    Vector3 screen = camera->WorldToScreenPoint(world);
    // A point behind the camera still projects to some x and y, which would send the pointer to a
    // wrong place, so depth is checked before they are used.
    if (screen.z <= 0) {
        error = "'" + object.name + "' is behind the camera";
        return false;
    }
    out = Vector2(screen.x, screen.y);
    return true;
}

// Resolves and checks both ends first, then plays move, press, glide, hold and release as queued
// pointer input, running frames between them so the game handles each stage as it would a
// player's. True means the gesture was played, not that the board accepted the drop.
bool Drag(ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
    const char* usage = "usage: drag cell R C cell R C|character|bin";
    size_t index = 0;
    SceneObject* from = nullptr;
    SceneObject* to = nullptr;
    Component* component = nullptr;
    // Checked by word, because ResolveTarget would also accept the other registered targets as a
    // starting point.
    if (args.empty() || args[0] != "cell") {
        error = std::string("drag: FROM must be a cell; ") + usage;
        return false;
    }
    // The index is shared by both calls, so the second one reads on from the word where the first
    // stopped.
    if (!ctx.ResolveTarget(args, index, from, component, error)) return false;
    if (!ctx.ResolveTarget(args, index, to, component, error)) {
        // A TO that is simply absent gets the plain usage line; a TO that was given but failed
        // keeps its own reason in front of it.
        error = error.empty() || error == "a target is missing"
                    ? usage
                    : "drag: TO: " + error + "; " + usage;
        return false;
    }
    // Words left over after TO are refused rather than ignored.
    if (index != args.size()) {
        error = usage;
        return false;
    }
    // The character zone is a GridPointData too, so one component test covers the kinds of drop
    // target.
    auto* target = to->FindComponent<GridPointData>();
    if (!target) {
        error = "drag: TO must be a cell, character or bin, not '" + to->name + "'";
        return false;
    }
    Vector2 a, b;
    // Both points are fixed before any input is queued, so a failure here cannot leave the pointer
    // pressed. They are not measured again while the frames run.
    if (!ScreenPointOf(*from, a, error) || !ScreenPointOf(*to, b, error)) return false;
    InputState& input = ctx.world().Service<InputState>();
    // The pointer rests on FROM for one frame before the press, so the press does not arrive
    // together with a jump.
    input.QueuePointerMove(a);
    ctx.RunFrames(1);
    input.QueuePointer(true, a);
    ctx.RunFrames(1);
    for (int i = 1; i <= kDragMoveFrames; ++i) {
        // Starting at 1 skips the point already pressed: t runs 0.125, 0.25 and so on up to 1,
        // which places the last move on TO.
        float t = static_cast<float>(i) / kDragMoveFrames;
        input.QueuePointerMove(a + (b - a) * t);
        ctx.RunFrames(1);
    }
    ctx.RunFrames(kDragHoldFrames);
    input.QueuePointer(false, b);
    ctx.RunFrames(1);
    return true;
}

bool PrintBoard(ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
    if (!args.empty()) {
        error = "usage: board";
        return false;
    }
    GridController* board = Board(error);
    if (!board) return false;
    for (GridPointData* cell : board->AllCells()) {
        std::string line =
            std::to_string(cell->rowIndex) + "," + std::to_string(cell->columnIndex) + " ";
        // The lock is tested first, so a locked cell prints as locked even if it holds something.
        // A free cell in row 0, column 2 prints "0,2 free".
        if (cell->IsLockedInternal())
            line += "locked";
        else if (!cell->isOccupied())
            line += "free";
        else
            line += std::string(CategoryName(cell->StoredType())) + " " +
                    std::to_string(cell->StoredLevel());
        ctx.Print(line);
    }
    auto loadouts = ctx.world().FindAll<CharacterLoadout>();
    const CharacterLoadout* loadout = loadouts.empty() ? nullptr : loadouts.front();
    // Without a loadout in the scenes the line is still printed, with -1 for each part.
    auto level = [&](types t) { return std::to_string(loadout ? loadout->FittedLevel(t) : -1); };
    ctx.Print("loadout Cap " + level(types::CAP) + " DumbBell " + level(types::DUMBBELL) +
              " TreadMill " + level(types::TREDMILL));
    return true;
}

// The 2 is the number of words that follow the name; the function reads words[0] and words[1] on
// the strength of it.
[[maybe_unused]] const bool kCell = ConsoleRegistry::AddTarget(
    "cell", 2,
    [](ConsoleContext&, const std::vector<std::string>& words, std::string& error) -> SceneObject* {
        int row = 0, column = 0;
        if (!ParseInt(words[0], row) || !ParseInt(words[1], column)) {
            error = "cell wants a row and a column, not '" + words[0] + " " + words[1] + "'";
            return nullptr;
        }
        GridController* board = Board(error);
        if (!board) return nullptr;
        GridPointData* cell = board->CellAt(row, column);
        if (!cell) {
            error = "no cell " + words[0] + "," + words[1] + " on the board";
            return nullptr;
        }
        return &cell->sceneObject();
    });
// No words follow this name or "bin", so their functions leave the word list unnamed.
[[maybe_unused]] const bool kCharacter = ConsoleRegistry::AddTarget(
    "character", 0, [](ConsoleContext& ctx, const std::vector<std::string>&, std::string& error) {
        return Single<IdleCarConfigureComunicator>(ctx, "character drop zone", error);
    });
[[maybe_unused]] const bool kBin = ConsoleRegistry::AddTarget(
    "bin", 0, [](ConsoleContext& ctx, const std::vector<std::string>&, std::string& error) {
        return Single<DustBin>(ctx, "DustBin", error);
    });
[[maybe_unused]] const bool kDrag =
    ConsoleRegistry::AddCommand("drag", "drag cell R C cell R C|character|bin", Drag);
[[maybe_unused]] const bool kBoard = ConsoleRegistry::AddCommand("board", "board", PrintBoard);

}  // namespace
}  // namespace bt
