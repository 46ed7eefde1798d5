// The chase view moves in when another car comes between it and the player's car, so that car
// never fills the screen, and eases back out once the way is clear.

#include "platform/racing/Vehicle.h"
#include "platform/runtime/Transform.h"
#include "racekit/CameraPullIn.h"
#include "racekit/RaceFixture.h"

namespace bt::test {
namespace {

using CameraPullInTest = RaceTest;

TEST_F(CameraPullInTest, ACarInTheWayPullsTheViewInAndItEasesOutOnceClear) {
    EnterQuickRace(1);
    CameraPullIn* view = world.FindFirst<CameraPullIn>();
    ASSERT_NE(view, nullptr);
    Vehicle* player = GameController::PlayerCar();
    Vehicle* other = nullptr;
    for (const auto& car : GameController::AllCars()) {
        if (car.Get() != player) other = car.Get();
    }
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    const Vector3 behind = player->transform().position() - player->transform().forward() * 50.0f;
    auto placeOther = [&](Vector3 at) {
        other->transform().SetPosition(at);
        other->transform().SetRotation(player->transform().rotation());
    };
    placeOther(behind);
    StepFrames(2);
    ASSERT_EQ(view->Place(), 0) << "nothing in the way";

    // Halfway between the view's own place and the player's car.
    StepFrames(1);
    const Vector3 car = player->transform().position();
    const Vector3 eye = view->transform().position();
    placeOther({(car.x + eye.x) * 0.5f, car.y, (car.z + eye.z) * 0.5f});
    StepFrames(1);
    EXPECT_GT(view->Place(), 0) << "the car in the way would cover the view";

    placeOther(behind);
    StepSeconds(10);
    EXPECT_EQ(view->Place(), 0) << "the way is clear again";
}

}  // namespace
}  // namespace bt::test
