// A kept component answers what FindComponent answers as components come and go: the same one
// while it stays, the next one once it is being destroyed, and another object's when asked
// about another object.

#include <gtest/gtest.h>

#include "platform/runtime/KeptComponent.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

class Part : public Component {};

TEST(KeptComponentTest, AnswersWhatFindComponentAnswers) {
    World world;
    SceneObject* car = world.CreateObject("Car");
    SceneObject* other = world.CreateObject("Other");
    KeptComponent<Part> kept;
    EXPECT_EQ(kept.Of(*car), nullptr);  // none yet: asked again next time

    Part* first = car->AttachComponent<Part>();
    Part* second = car->AttachComponent<Part>();
    EXPECT_EQ(kept.Of(*car), first);
    EXPECT_EQ(kept.Of(*car), first);

    Part* elsewhere = other->AttachComponent<Part>();
    EXPECT_EQ(kept.Of(*other), elsewhere);
    EXPECT_EQ(kept.Of(*car), first);

    world.Destroy(first);  // queued: FindComponent already skips it
    EXPECT_EQ(kept.Of(*car), second);
    world.Step(1.0f / 60);
    EXPECT_EQ(kept.Of(*car), second);

    world.Destroy(second);
    world.Step(1.0f / 60);
    EXPECT_EQ(kept.Of(*car), car->FindComponent<Part>());
    EXPECT_EQ(kept.Of(*car), nullptr);
}

}  // namespace
}  // namespace bt
