// The nickname prompt on a first start, and what apply and cancel leave stored.

#include <gtest/gtest.h>

#include <regex>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/World.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "racekit/ChangeNickName.h"

namespace bt {
namespace {

class ChangeNickNameTest : public ::testing::Test {
  protected:
    // Returns a prompt that has already woken and decided whether to show itself, so what is
    // stored under the nickname beforehand settles the result.
    ChangeNickName* MakePrompt() {
        SceneObject* root = world.CreateObject("NickName");
        // Off until every part is wired, because waking already uses the holder and the field.
        root->SetLive(false);
        auto* prompt = root->AttachComponent<ChangeNickName>();
        prompt->Holder = world.CreateObject("Holder", &root->transform());
        prompt->ApplyButton =
            world.CreateObject("Apply", &root->transform())->AttachComponent<Button>();
        prompt->CancelButton =
            world.CreateObject("Cancel", &root->transform())->AttachComponent<Button>();
        prompt->InputField =
            world.CreateObject("Field", &root->transform())->AttachComponent<InputField>();
        root->SetLive(true);
        return prompt;
    }

    World world;
};

TEST_F(ChangeNickNameTest, FirstStartShowsAGeneratedNameAndCancelKeepsIt) {
    ChangeNickName* prompt = MakePrompt();
    EXPECT_TRUE(prompt->Holder->liveSelf());
    const std::string name = prompt->InputField->text;
    // The whole text must match, so "Player 7" passes and a sixth digit fails.
    EXPECT_TRUE(std::regex_match(name, std::regex("Player [0-9]{1,5}"))) << name;
    prompt->CancelButton->Click();
    EXPECT_FALSE(prompt->Holder->liveSelf());
    // Read from the store itself, with an empty default, so a name that was only shown and never
    // saved fails here.
    EXPECT_EQ(SaveStore::GetString("nn", ""), name);

    // The next visit of the menu: stored, so no prompt.
    world.Destroy(&prompt->sceneObject());
    // Lets the destroyed prompt go first; otherwise the next one could remove itself as a second
    // prompt.
    world.Step(0.05f);
    ChangeNickName* again = MakePrompt();
    EXPECT_FALSE(again->Holder->liveSelf());
}

TEST_F(ChangeNickNameTest, ApplyStoresTheTypedNameButNotAnEmptyOne) {
    ChangeNickName* prompt = MakePrompt();
    prompt->InputField->SetText("Ace");
    prompt->ApplyButton->Click();
    EXPECT_EQ(PlayerProfile::NickName(), "Ace");
    EXPECT_FALSE(prompt->Holder->liveSelf());

    // Opening it again must fill the field from the stored name.
    prompt->Show();
    EXPECT_EQ(prompt->InputField->text, "Ace");
    prompt->InputField->SetText("");
    // Applying an empty field leaves the stored "Ace" alone.
    prompt->ApplyButton->Click();
    EXPECT_EQ(PlayerProfile::NickName(), "Ace");
}

TEST_F(ChangeNickNameTest, SecondPromptRemovesItself) {
    ChangeNickName* first = MakePrompt();
    SceneObject* other = world.CreateObject("Other");
    // Nothing is wired on this one, so a second prompt has to give way before it uses its holder,
    // buttons or field.
    other->AttachComponent<ChangeNickName>();
    world.Step(0.05f);
    EXPECT_EQ(ChangeNickName::Instance(), first);
    EXPECT_EQ(other->FindComponent<ChangeNickName>(), nullptr);
}

}  // namespace
}  // namespace bt
