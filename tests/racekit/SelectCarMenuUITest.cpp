// The car selection: browsing with wrap-around, the turntable car, the one-colour rule, held
// directions moving by one car, submit pressing the select button, and what selecting hands
// to the race.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/racing/PlayerProfile.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "racekit/CarInSelectMenuShowcase.h"
#include "racekit/CarSetColorUI.h"
#include "racekit/ColorPresentUI.h"
#include "racekit/SelectCarMenuUI.h"
#include "ui/WindowsController.h"

namespace bt {
namespace {

// Builds a preset whose strings all derive from the name: Car("Van", 1) has the caption "Van GT",
// the template "Car_Van" and one default colour. Caption and name differ, so a test can tell which
// of them is shown.
std::shared_ptr<CarPreset> Car(const char* name, int colours) {
    auto car = std::make_shared<CarPreset>();
    car->CarName = name;
    car->CarCaption = std::string(name) + " GT";
    car->CarTemplate = std::string("Car_") + name;
    car->Colors.resize(static_cast<size_t>(colours));
    return car;
}

// Wires the selection window by hand in an empty world, with three cars to browse. The window is
// not opened through the controller here: tests that need key input do that themselves.
class SelectCarMenuUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order and the colour counts matter to the tests: Coupe is shown first, Muscle is
        // reached by wrapping backwards, and Van is the one with a single colour.
        cars = {Car("Coupe", 3), Car("Van", 1), Car("Muscle", 2)};
        auto regime = std::make_shared<RegimeSettings>();
        regime->m_RegimeSceneName = "Race_Regime";
        for (const auto& c : cars) regime->AddAvailableCar(c);
        TrackPreset track;
        track.SceneName = "Track1";
        // No player car is chosen yet. The track and the three AI cars set here must still be
        // there after a selection, which the submit test checks.
        WorldLoading::SetLoadingParams(nullptr, {}, track, regime, 3);

        // Named after the template, such as "Car_Van_Showcase", and switched off. They are the
        // sources for the turntable car and must not count as shown, since a test expects a single
        // showcase car while all three exist.
        for (const auto& c : cars) {
            SceneObject* t = world.CreateObject(c->CarTemplate + "_Showcase");
            t->AttachComponent<CarInSelectMenuShowcase>();
            t->SetLive(false);
        }

        SceneObject* root = world.CreateObject("CarSelect");
        root->SetLive(false);  // wired before it wakes, as a scene does
        window = root->AttachComponent<SelectCarMenuUI>();
        // Every child gets a widget rect, because the panels, tabs and highlight are placed by
        // their anchorOffset.
        auto child = [&](const char* name) {
            SceneObject* o = world.CreateObject(name, &root->transform());
            o->EnsureWidgetRect();
            return o;
        };
        window->SetNextCarButton = child("Next")->AttachComponent<Button>();
        window->SetPrevCarButton = child("Prev")->AttachComponent<Button>();
        window->SelectButton = child("Select")->AttachComponent<Button>();
        window->CarCaptionText = child("Caption")->AttachComponent<Text>();
        window->CarPosition = child("Spot");
        // The depth of 5 is what the first test looks for in the position of the turntable car.
        window->CarPosition->transform().localPosition = {0, 0, 5};
        window->CarParammsPanel = child("Params");
        SceneObject* colourPanel = child("Colours");
        // One swatch is built as the model for the picker, which is expected to show three for the
        // Coupe.
        SceneObject* swatch = world.CreateObject("Swatch", &colourPanel->transform());
        swatch->EnsureWidgetRect();
        swatch->AttachComponent<Button>();
        auto* present = swatch->AttachComponent<ColorPresentUI>();
        present->MainColorImage = swatch->AttachComponent<Image>();
        auto* picker = colourPanel->AttachComponent<CarSetColorUI>();
        picker->ColorPresentRef = present;
        window->CarSetColorPanel = picker;
        window->SelectParamsPanelButton = child("ParamsTab")->AttachComponent<Button>();
        window->SelectColorPanelButton = child("ColoursTab")->AttachComponent<Button>();
        // Sets this tab apart sideways, so the highlight's arrival under it shows as an x of 200.
        window->SelectColorPanelButton->sceneObject().widgetRect()->anchorOffset = {200, 0};
        window->SelectedButtonBackground = child("Highlight");
        window->ShownPanelPos = child("ShownPos");
        // The shown place at y 100 and the hidden one at y -900 are the end points the panel tests
        // compare against.
        window->ShownPanelPos->widgetRect()->anchorOffset = {0, 100};
        window->HiddenPanelPos = child("HiddenPos");
        window->HiddenPanelPos->widgetRect()->anchorOffset = {0, -900};
        // Without a delay the first panel is shown within the two frames run at the end of this
        // set-up.
        window->DellayFirstShow = 0;

        SceneObject* menus = world.CreateObject("Windows");
        controller = menus->AttachComponent<WindowsController>();
        root->SetLive(true);
        Run(2);  // past the first frame, which shows the parameter panel
    }

    // The loading parameters are static and would otherwise carry over into the next test.
    void TearDown() override { WorldLoading::ClearLoadingParams(); }

    void Run(int frames) {
        // A frame lasts 0.05 s, so Run(60) gives the sliding panels three seconds to arrive.
        for (int i = 0; i < frames; ++i) world.Step(0.05f);
    }
    [[nodiscard]] std::string Shown() const { return window->SelectedCarName(); }
    [[nodiscard]] int ShowcaseCount() {
        int n = 0;
        for (auto* s : world.FindAll<CarInSelectMenuShowcase>()) n += s ? 1 : 0;
        return n;
    }

    World world;
    std::vector<std::shared_ptr<CarPreset>> cars;
    // The world owns both components, so the fixture never deletes them.
    SelectCarMenuUI* window = nullptr;
    WindowsController* controller = nullptr;
};

TEST_F(SelectCarMenuUITest, ShowsTheFirstCarOnTheTurntable) {
    EXPECT_EQ(Shown(), "Coupe");
    EXPECT_EQ(window->CarCaptionText->text, "Coupe GT");
    ASSERT_TRUE(window->CarInScene);
    EXPECT_FLOAT_EQ(window->CarInScene->transform().position().z, 5);
    EXPECT_EQ(window->CarSetColorPanel->ShownSwatches(), 3);
    // The colour picker must point at the very car on the turntable, or a colour would go to
    // another one.
    EXPECT_EQ(window->CarSetColorPanel->CarOnScene.Get(),
              window->CarInScene->FindComponent<CarInSelectMenuShowcase>());
}

TEST_F(SelectCarMenuUITest, BrowsingWrapsBothWaysAndReplacesTheShowcaseCar) {
    // From the first car back to the last, then forward to the first again. The third move goes
    // through the button, which shows that its listener is connected.
    window->PrevCar();
    EXPECT_EQ(Shown(), "Muscle");
    window->NextCar();
    EXPECT_EQ(Shown(), "Coupe");
    window->SetNextCarButton->Click();
    EXPECT_EQ(Shown(), "Van");
    // The replaced car may linger until the next step, so one is run before counting.
    world.Step(0.05f);
    EXPECT_EQ(ShowcaseCount(), 1);
}

TEST_F(SelectCarMenuUITest, OneColourCarHidesTheColourTabAndShowsParameters) {
    // The colour panel is opened first, so that moving to the van has to switch back to the
    // parameters.
    window->OnSelectColorPanel();
    window->NextCar();  // the van has one colour
    EXPECT_FALSE(window->SelectColorPanelButton->sceneObject().liveSelf());
    // The button of the open tab cannot be pressed, so this means the parameters are the chosen
    // tab.
    EXPECT_FALSE(window->SelectParamsPanelButton->interactable);
    Run(60);
    EXPECT_FALSE(window->PanelsMoving());
    EXPECT_FLOAT_EQ(window->CarParammsPanel->widgetRect()->anchorOffset.y, 100);
    EXPECT_FLOAT_EQ(window->CarSetColorPanel->sceneObject().widgetRect()->anchorOffset.y, -900);
    // The Muscle has two colours, so the tab comes back.
    window->NextCar();
    EXPECT_TRUE(window->SelectColorPanelButton->sceneObject().liveSelf());
}

TEST_F(SelectCarMenuUITest, PanelsSlideToTheirPlacesAndStop) {
    window->OnSelectColorPanel();
    // One frame is too short for the slide to finish, which lets the test catch the panels on
    // their way.
    world.Step(0.05f);
    EXPECT_TRUE(window->PanelsMoving());
    Run(60);
    EXPECT_FALSE(window->PanelsMoving());
    EXPECT_FLOAT_EQ(window->CarSetColorPanel->sceneObject().widgetRect()->anchorOffset.y, 100);
    EXPECT_FLOAT_EQ(window->SelectedButtonBackground->widgetRect()->anchorOffset.x, 200);
    EXPECT_FALSE(window->SelectColorPanelButton->interactable);
    EXPECT_TRUE(window->SelectParamsPanelButton->interactable);
}

TEST_F(SelectCarMenuUITest, HoldingADirectionMovesByOneCar) {
    controller->OpenWindow(window);
    auto& input = world.Service<InputState>();
    // The window becomes current with no key held, so the press that follows counts as a new one.
    Run(2);
    input.QueueKey(KeyCode::RightArrow, true);
    // Six frames of holding still move by one car, from Coupe to Van.
    Run(6);
    EXPECT_EQ(Shown(), "Van");
    input.QueueKey(KeyCode::RightArrow, false);
    // The release needs a frame of its own. Were it queued together with the next press, the
    // window would see no gap between them.
    Run(1);
    input.QueueKey(KeyCode::RightArrow, true);
    Run(3);
    EXPECT_EQ(Shown(), "Muscle");
    input.QueueKey(KeyCode::RightArrow, false);
    input.QueueKey(KeyCode::LeftArrow, true);  // straight from right to left: no release seen
    Run(3);
    EXPECT_EQ(Shown(), "Muscle");
    // Once a frame has passed with nothing held, left works again and steps back from Muscle to
    // Van.
    input.QueueKey(KeyCode::LeftArrow, false);
    Run(1);
    input.QueueKey(KeyCode::LeftArrow, true);
    Run(3);
    EXPECT_EQ(Shown(), "Van");
}

TEST_F(SelectCarMenuUITest, DirectionsAreIgnoredWhenAnotherWindowIsCurrent) {
    // OpenWindow is left out on purpose, so this window is not the controller's current one and
    // the key must do nothing.
    Run(2);
    world.Service<InputState>().QueueKey(KeyCode::RightArrow, true);
    Run(3);
    EXPECT_EQ(Shown(), "Coupe");
}

TEST_F(SelectCarMenuUITest, SubmitSelectsTheCarWithItsStoredColour) {
    PlayerProfile::SetCarColorIndex("Coupe", 2);
    auto& input = world.Service<InputState>();
    input.QueueKey(KeyCode::Return, true);  // held while the window opens: ignored
    controller->OpenWindow(window);
    std::shared_ptr<const CarPreset> chosen;
    // With this action set, selecting hands over the car instead of loading the track.
    window->OnSelectCarAction = [&chosen](std::shared_ptr<const CarPreset> car) { chosen = car; };
    Run(3);
    EXPECT_FALSE(chosen);
    // The held key must be seen released before a new press can submit.
    input.QueueKey(KeyCode::Return, false);
    Run(1);
    input.QueueKey(KeyCode::Return, true);
    Run(1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->CarName, "Coupe");
    // The same preset object is compared, not just its name. The AI count and the track still come
    // from the set-up.
    EXPECT_EQ(WorldLoading::PlayerCar(), chosen);
    EXPECT_EQ(WorldLoading::AIsCount(), 3);
    EXPECT_EQ(WorldLoading::Track().SceneName, "Track1");
}

TEST_F(SelectCarMenuUITest, EnterAfterAClickOnABrowseButtonSelectsTheShownCar) {
    controller->OpenWindow(window);
    std::shared_ptr<const CarPreset> chosen;
    window->OnSelectCarAction = [&chosen](std::shared_ptr<const CarPreset> car) { chosen = car; };
    Run(3);
    // A click focuses the pressed button, then runs its listeners.
    EventSystem::Current().SetSelected(&window->SetNextCarButton->sceneObject());
    window->SetNextCarButton->Click();
    Run(1);
    ASSERT_EQ(Shown(), "Van");
    auto& input = world.Service<InputState>();
    input.QueueKey(KeyCode::Return, true);
    Run(1);
    // Press and release each get a frame, so a button that reacts to either one would show up. Had
    // Enter pressed the focused browse button, Muscle would be shown instead of Van.
    input.QueueKey(KeyCode::Return, false);
    Run(1);
    EXPECT_EQ(Shown(), "Van") << "Enter browsed on";
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->CarName, "Van");
}

TEST_F(SelectCarMenuUITest, SelectingWithoutActionLoadsTheTrackAndRegime) {
    // Nothing may be loading beforehand, otherwise the check after the click would prove nothing.
    ASSERT_TRUE(LoadingScreen::IsLoaded());
    window->SelectButton->Click();
    EXPECT_FALSE(LoadingScreen::IsLoaded());  // the track and its regime are on their way
    EXPECT_EQ(WorldLoading::PlayerCar()->CarName, "Coupe");
}

TEST_F(SelectCarMenuUITest, LockedCarMustBeBoughtFirst) {
    // The regime holds the same preset objects, so the lock reaches the window. It is set before
    // PrevCar brings up the Muscle.
    cars[2]->Lock = LockType::ByMoney;
    cars[2]->Price = 500;
    PlayerProfile::SetMoney(700);
    window->PrevCar();
    std::shared_ptr<const CarPreset> chosen;
    controller->OpenWindow(window);
    window->OnSelectCarAction = [&chosen](std::shared_ptr<const CarPreset> car) { chosen = car; };
    // The first click only pays, leaving 700 - 500 = 200, and the car is not handed over until the
    // second.
    window->SelectButton->Click();  // buys
    EXPECT_FALSE(chosen);
    EXPECT_EQ(PlayerProfile::Money(), 200);
    window->SelectButton->Click();  // selects
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->CarName, "Muscle");
}

}  // namespace
}  // namespace bt
