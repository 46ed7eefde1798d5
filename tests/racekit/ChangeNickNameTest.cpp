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

// Runs the nickname prompt through its first start, typed names and a second copy in the same
// world. Waking decides whether the holder is shown: with no stored name it opens with a generated
// one, otherwise it stays closed. Apply and cancel act at once when clicked and both close the
// holder, and the tests then read the name back from the store.
class ChangeNickNameTest : public ::testing::Test {
  protected:
    // The root is inactive while the holder, buttons and field are wired, because the component
    // uses them as soon as it wakes.
    ChangeNickName* MakePrompt() {
        GameObject* root = world.CreateObject("NickName");
        root->SetActive(false);
        auto* prompt = root->AddComponent<ChangeNickName>();
        prompt->Holder = world.CreateObject("Holder", &root->transform());
        prompt->ApplyButton =
            world.CreateObject("Apply", &root->transform())->AddComponent<Button>();
        prompt->CancelButton =
            world.CreateObject("Cancel", &root->transform())->AddComponent<Button>();
        prompt->InputField =
            world.CreateObject("Field", &root->transform())->AddComponent<InputField>();
        root->SetActive(true);
        return prompt;
    }

    World world;
};

TEST_F(ChangeNickNameTest, FirstStartShowsAGeneratedNameAndCancelKeepsIt) {
    ChangeNickName* prompt = MakePrompt();
    EXPECT_TRUE(prompt->Holder->activeSelf());
    const std::string name = prompt->InputField->text;
    // The generated name ends in one to five digits, so the pattern fixes its form and leaves the
    // number open.
    EXPECT_TRUE(std::regex_match(name, std::regex("Player [0-9]{1,5}"))) << name;
    prompt->CancelButton->Click();
    EXPECT_FALSE(prompt->Holder->activeSelf());
    EXPECT_EQ(SaveStore::GetString("nn", ""), name);

    // The next visit of the menu: stored, so no prompt.
    world.Destroy(&prompt->gameObject());
    // The Step lets the first prompt go before the second is made; while one is still alive, a
    // newcomer removes itself.
    world.Step(0.05f);
    ChangeNickName* again = MakePrompt();
    EXPECT_FALSE(again->Holder->activeSelf());
}

TEST_F(ChangeNickNameTest, ApplyStoresTheTypedNameButNotAnEmptyOne) {
    ChangeNickName* prompt = MakePrompt();
    prompt->InputField->SetText("Ace");
    prompt->ApplyButton->Click();
    EXPECT_EQ(PlayerProfile::NickName(), "Ace");
    EXPECT_FALSE(prompt->Holder->activeSelf());

    // Opening it again fills the field with the stored name. Applying an empty field then leaves
    // "Ace" in place.
    prompt->Show();
    EXPECT_EQ(prompt->InputField->text, "Ace");
    prompt->InputField->SetText("");
    prompt->ApplyButton->Click();
    EXPECT_EQ(PlayerProfile::NickName(), "Ace");
}

TEST_F(ChangeNickNameTest, SecondPromptRemovesItself) {
    ChangeNickName* first = MakePrompt();
    GameObject* other = world.CreateObject("Other");
    // Nothing is wired here, as this copy must give way before it is used. Only the component
    // goes: its object stays and can still be asked for it.
    other->AddComponent<ChangeNickName>();
    world.Step(0.05f);
    EXPECT_EQ(ChangeNickName::Instance(), first);
    EXPECT_EQ(other->GetComponent<ChangeNickName>(), nullptr);
}

}  // namespace
}  // namespace bt
