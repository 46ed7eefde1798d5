#pragma once
// The real merge scene, loaded from its file into a test world, with a pointer that drags like
// the player's: press over a cell, move over several frames, release over the target.

#include <gtest/gtest.h>

#include <string>

#include "economy/IdleMoneyGenerator.h"
#include "foundation/CashManager.h"
#include "loadout/IdleCarConfigureController.h"
#include "merge/CharacterControllerGrid.h"
#include "merge/DustBin.h"
#include "merge/GridController.h"
#include "merge/GridPointData.h"
#include "merge/IdleCarConfigureComunicator.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/SaveStore.h"

namespace bt::test {

class MergeSceneTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        Random::Reseed(7);
        // The board's own rules, past the tutorial's gates (the tutorial has tests of its own).
        SaveStore::SetInt("IsTutorialCompleted", 1);
        SaveStore::SetInt("CurrentStep", 20);
        ASSERT_TRUE(world.OpenSceneNow("Merge")) << world.lastSceneError();
        // No income either: these tests count every coin the board moves.
        if (auto* income = world.FindFirst<IdleMoneyGenerator>()) income->SetEnabled(false);
        Step(2);
        ASSERT_NE(GridController::Instance.Get(), nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame) + 1); }

    GridController& board() { return *GridController::Instance.Get(); }
    GridPointData& cell(int r, int c) {
        GridPointData* found = board().CellAt(r, c);
        EXPECT_NE(found, nullptr) << r << "," << c;
        return *found;
    }
    IdleCarConfigureController& loadout() { return *world.FindFirst<IdleCarConfigureController>(); }
    SceneObject& character() {
        return world.FindFirst<IdleCarConfigureComunicator>()->sceneObject();
    }
    SceneObject& bin() { return world.FindFirst<DustBin>()->sceneObject(); }

    // A part of that category and level in that cell, settled.
    CharacterControllerGrid* Put(int r, int c, types type, int level) {
        board().SpawnPartToReturn(&cell(r, c), type, level, &cell(r, c).sceneObject(), 0.1f);
        Wait(0.2f);
        return cell(r, c).characterPlacedHere.Get();
    }

    Vector2 ScreenOf(SceneObject& object) {
        Vector3 at = object.transform().position();
        if (auto* collider = object.FindComponent<Collider>()) at = collider->worldCenter();
        Vector3 s = Camera::current()->WorldToScreenPoint(at);
        return {s.x, s.y};
    }

    // Press over FROM, move to TO over several frames, hold, and (unless told not to) release.
    void Drag(SceneObject& from, SceneObject& to, bool release = true) {
        InputState& input = world.Service<InputState>();
        Vector2 a = ScreenOf(from), b = ScreenOf(to);
        input.QueuePointerMove(a);
        Step();
        input.QueuePointer(true, a);
        Step();
        for (int i = 1; i <= 8; ++i) {
            input.QueuePointerMove(a + (b - a) * (static_cast<float>(i) / 8));
            Step();
        }
        Step(4);
        if (release) Release(b);
    }
    void Release(Vector2 at) {
        world.Service<InputState>().QueuePointer(false, at);
        Step();
    }
    void Drag(int r0, int c0, int r1, int c1) {
        Drag(cell(r0, c0).sceneObject(), cell(r1, c1).sceneObject());
    }

    // "R,C TYPE LEVEL" / "free" / "locked", as the store has it.
    std::string Stored(int r, int c) {
        GridPointData& g = cell(r, c);
        if (g.IsLockedInternal()) return "locked";
        if (!g.isOccupied()) return "free";
        return std::string(CategoryName(g.StoredType())) + " " + std::to_string(g.StoredLevel());
    }

    // Live parts lying in cells (not templates, not mid-merge), by category and level.
    int LiveParts(types type, int level) {
        int n = 0;
        for (auto* p : world.FindAll<CharacterControllerGrid>()) {
            if (p->myType == type && p->characterLevelNumber == level) ++n;
        }
        return n;
    }

    void SetCash(double cash) { CashManager::Instance->SetCurrentCash(cash); }

    LogCapture log;
    World world;
};

}  // namespace bt::test
