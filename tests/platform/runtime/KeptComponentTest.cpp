// A kept component answers what GetComponent answers as components come and go: the same one
// while it stays, the next one once it is being destroyed, and another object's when asked
// about another object.

#include <gtest/gtest.h>

#include "platform/runtime/KeptComponent.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

class Part : public Component {};

TEST(KeptComponentTest, AnswersWhatGetComponentAnswers) {
    World world;
    GameObject* car = world.CreateObject("Car");
    GameObject* other = world.CreateObject("Other");
    KeptComponent<Part> kept;
    EXPECT_EQ(kept.Of(*car), nullptr);  // none yet: asked again next time

    Part* first = car->AddComponent<Part>();
    Part* second = car->AddComponent<Part>();
    EXPECT_EQ(kept.Of(*car), first);
    EXPECT_EQ(kept.Of(*car), first);

    Part* elsewhere = other->AddComponent<Part>();
    EXPECT_EQ(kept.Of(*other), elsewhere);
    EXPECT_EQ(kept.Of(*car), first);

    world.Destroy(first);  // queued: GetComponent already skips it
    EXPECT_EQ(kept.Of(*car), second);
    world.Step(1.0f / 60);
    EXPECT_EQ(kept.Of(*car), second);

    world.Destroy(second);
    world.Step(1.0f / 60);
    EXPECT_EQ(kept.Of(*car), car->GetComponent<Part>());
    EXPECT_EQ(kept.Of(*car), nullptr);
}

}  // namespace
}  // namespace bt
