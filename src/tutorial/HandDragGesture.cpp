/*
 * Searches each frame for the drag to demonstrate, puts the two markers over its ends and lets a
 * timer swap which marker is switched on. Marker and hand meet in
 * HandPointGraphicController::HandPoint: enabling a marker claims it and disabling one clears it,
 * so Show takes care over the order of switching. The cells found by the latest search also feed
 * ConsoleLine.
 */
#include "tutorial/HandDragGesture.h"

#include "merge/GridController.h"
#include "merge/GridPointData.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/WidgetRect.h"
#include "platform/ui/RectLayout.h"
#include "tutorial/HandPointGraphicController.h"

namespace bt {
namespace {

std::string CellWords(const GridPointData& cell) {
    return "cell " + std::to_string(cell.rowIndex) + " " + std::to_string(cell.columnIndex);
}

// Puts a canvas marker over a scene point as the view camera sees it.
bool PlaceOver(SceneObject& marker, Vector3 world) {
    Camera* camera = Camera::current();
    WidgetRect* rect = marker.widgetRect();
    Transform* parent = marker.transform().parent();
    if (!camera || !rect || !parent) return false;
    Vector3 screen = camera->WorldToScreenPoint(world);
    auto area = RectLayout::CanvasRectOf(parent->sceneObject());
    // A depth of zero or less means the point is not in front of the camera, where its screen
    // position is meaningless.
    if (screen.z <= 0 || !area) return false;
    // The offset counts from the anchor inside the parent's area. With an area at x 100, width 800
    // and anchorMin.x 0.5 the anchor lies at 500, so a screen x of 620 gives an offset of 120.
    Vector2 anchor(area->x + area->width * rect->anchorMin.x,
                   area->y + area->height * rect->anchorMin.y);
    rect->anchorOffset = Vector2(screen.x, screen.y) - anchor;
    return true;
}

Vector3 PointOf(SceneObject& object) {
    if (auto* collider = object.FindComponent<Collider>()) return collider->worldCenter();
    return object.transform().position();
}

}  // namespace

bool HandDragGesture::FindCells() {
    // Cleared first, so that a failed search does not leave an earlier drag behind.
    fromCell = nullptr;
    toCell = nullptr;
    GridController* board = GridController::Instance.Get();
    if (!board) return false;
    if (toEqualPart) {
        GridPointData* a = nullptr;
        GridPointData* b = nullptr;
        if (!board->IsMergePossible(a, b)) return false;
        fromCell = a;
        toCell = b;
        return true;
    }
    GridPointData* best = nullptr;
    for (GridPointData* cell : board->AllCells()) {
        if (cell->IsLockedInternal() || !cell->isOccupied()) continue;
        if (partType >= 0 && static_cast<int>(cell->StoredType()) != partType) continue;
        if (partLevel >= 0 && cell->StoredLevel() != partLevel) continue;
        // The strict comparison keeps the first cell on a tie: levels 2, 4, 4 select the second
        // cell.
        if (!best || cell->StoredLevel() > best->StoredLevel()) best = cell;
    }
    fromCell = best;
    return best != nullptr && dropTarget;
}

std::string HandDragGesture::ConsoleLine() const {
    // The cells keep their last values when the object is switched off, so activity is tested
    // before they are read.
    if (!sceneObject().liveInTree() || !enabled()) return "";
    const GridPointData* from = fromCell.Get();
    if (!from) return "";
    if (toEqualPart) {
        const GridPointData* to = toCell.Get();
        return to ? "drag " + CellWords(*from) + " " + CellWords(*to) : "";
    }
    return "drag " + CellWords(*from) + " " + dropTargetWord;
}

// Leaves phaseTimer and atTarget alone, so a drag that becomes possible again resumes at the same
// end.
void HandDragGesture::HideBoth() {
    if (SceneObject* m = toMarker.Get()) m->SetLive(false);
    if (SceneObject* m = fromMarker.Get()) m->SetLive(false);
}

void HandDragGesture::Show(bool target) {
    SceneObject* on = (target ? toMarker : fromMarker).Get();
    SceneObject* off = (target ? fromMarker : toMarker).Get();
    // The marker switched off last clears the hand, so switch off before switching on.
    if (off) off->SetLive(false);
    if (!on) return;
    // A marker can be live without being the hand's target, for instance after another marker's
    // disabling cleared it. Switching it off and on runs its OnEnable again, which claims the
    // hand.
    if (on->liveSelf() && HandPointGraphicController::HandPoint.Get() != on) on->SetLive(false);
    on->SetLive(true);
    atTarget = target;
}

// An unwired marker does not count as a failure, only one that cannot be placed. The &= evaluates
// its right side regardless, so the second marker is placed even if the first fails.
bool HandDragGesture::PlaceMarkers() {
    GridPointData* from = fromCell.Get();
    SceneObject* to = toEqualPart ? (toCell ? &toCell->sceneObject() : nullptr) : dropTarget.Get();
    if (!from || !to) return false;
    bool placed = true;
    if (SceneObject* m = fromMarker.Get())
        placed &= PlaceOver(*m, from->RestPosition() + cellPointOffset);
    if (SceneObject* m = toMarker.Get())
        placed &= PlaceOver(*m, toEqualPart ? toCell->RestPosition() + cellPointOffset
                                            : PointOf(*to) + dropPointOffset);
    return placed;
}

void HandDragGesture::OnEnable() {
    phaseTimer = 0;
    atTarget = false;
}

void HandDragGesture::Update() {
    // PlaceMarkers reads the cells FindCells has just set, so the order matters; when no drag is
    // found it is skipped.
    if (!FindCells() || !PlaceMarkers()) {
        HideBoth();
        return;
    }
    phaseTimer += Time::frameSeconds();
    SceneObject* current = (atTarget ? toMarker : fromMarker).Get();
    // With holdSeconds 0.9 and frames of 0.25 s the timer reaches 1.0 on the fourth frame, swaps
    // ends and restarts from 0; the extra 0.1 is dropped.
    if (phaseTimer >= holdSeconds) {
        phaseTimer = 0;
        Show(!atTarget);
    } else if (current &&
               (!current->liveSelf() || HandPointGraphicController::HandPoint.Get() != current)) {
        // Restores the current end without swapping: on the first frame after enabling, after
        // HideBoth, or when another marker took or cleared the target.
        Show(atTarget);
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<HandDragGesture>("HandDragGesture")
        .Field("partType", &HandDragGesture::partType)
        .Field("partLevel", &HandDragGesture::partLevel)
        .Field("toEqualPart", &HandDragGesture::toEqualPart)
        .Field("dropTarget", &HandDragGesture::dropTarget)
        .Field("dropTargetWord", &HandDragGesture::dropTargetWord)
        .Field("dropPointOffset", &HandDragGesture::dropPointOffset)
        .Field("cellPointOffset", &HandDragGesture::cellPointOffset)
        .Field("fromMarker", &HandDragGesture::fromMarker)
        .Field("toMarker", &HandDragGesture::toMarker)
        .Field("holdSeconds", &HandDragGesture::holdSeconds)
        .Field("fromCell", &HandDragGesture::fromCell)
        .Field("toCell", &HandDragGesture::toCell)
        .Property("ConsoleLine", [](const HandDragGesture& g) { return g.ConsoleLine(); })
        .Register();
}  // namespace

}  // namespace bt
