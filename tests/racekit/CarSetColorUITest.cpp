// The colour picker: one swatch per colour up to MaxColors, laid out from the template, the
// stored choice per car, and painting the showcase car.

#include <gtest/gtest.h>

#include <memory>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/visual/MeshRenderer.h"
#include "racekit/CarInSelectMenuShowcase.h"
#include "racekit/CarSetColorUI.h"
#include "racekit/ColorPresentUI.h"

namespace bt {
namespace {

// The red channel carries the index, colour 2 being 0.2, so a test can tell from a swatch or the
// car's body which colour was used. Up to 11 colours keep red within 0 to 1. The name matters as
// well: the stored choice is looked up by it, so two presets called "Coupe" share one choice.
std::shared_ptr<CarPreset> CarWithColours(const char* name, int count) {
    auto car = std::make_shared<CarPreset>();
    car->CarName = name;
    for (int i = 0; i < count; ++i) {
        CarColorPreset c;
        c.m_Color = {static_cast<float>(i) / 10.0f, 0, 0, 1};
        c.m_Smoothness = 0.5f;
        car->Colors.push_back(c);
    }
    return car;
}

class CarSetColorUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneObject* panel = world.CreateObject("ColorPanel");
        panel->EnsureWidgetRect();
        SceneObject* row = world.CreateObject("Row", &panel->transform());
        SceneObject* swatch = world.CreateObject("Swatch", &row->transform());
        WidgetRect& rect = swatch->EnsureWidgetRect();
        // The swatch positions are worked out from this place, so the expected offsets in the
        // tests start at x = 100.
        rect.anchorOffset = {100, 20};
        rect.extraSize = {80, 80};
        swatch->AttachComponent<Image>();
        swatch->AttachComponent<Button>();
        SceneObject* gloss = world.CreateObject("Gloss", &swatch->transform());
        SceneObject* frame = world.CreateObject("Frame", &swatch->transform());
        auto* present = swatch->AttachComponent<ColorPresentUI>();
        present->MainColorImage = swatch->FindComponent<Image>();
        present->SmoothnessImage = gloss->AttachComponent<Image>();
        // The frame is its own child object, so it can be shown or hidden without touching the
        // swatch.
        present->SelectedObject = frame;

        panel->SetLive(false);  // wired before it wakes
        picker = panel->AttachComponent<CarSetColorUI>();
        picker->ColorPresentRef = present;
        panel->SetLive(true);

        SceneObject* car = world.CreateObject("Showcase");
        body = car->AttachComponent<MeshRenderer>();
        auto* paint = car->AttachComponent<SetColorForMaskMaterial>();
        showcase = car->AttachComponent<CarInSelectMenuShowcase>();
        // The showcase paints through this list; with the paint component left out, choosing a
        // colour would not reach the body.
        showcase->SetColorObjects.emplace_back(paint);
    }

    // Does no range check, so a test has to know that the picker has made at least i + 1 swatches.
    [[nodiscard]] ColorPresentUI& Swatch(int i) const {
        return *picker->Colors[static_cast<size_t>(i)];
    }
    // Reads the frame the player sees and not the stored index, so the stored choice and the
    // display are checked apart.
    [[nodiscard]] bool Selected(int i) const { return Swatch(i).SelectedObject->liveSelf(); }

    World world;
    CarSetColorUI* picker = nullptr;
    MeshRenderer* body = nullptr;
    CarInSelectMenuShowcase* showcase = nullptr;
};

TEST_F(CarSetColorUITest, TemplateIsHiddenAndSwatchesLineUpToTheRight) {
    auto car = CarWithColours("Coupe", 3);
    picker->SelectCar(car, showcase);
    EXPECT_FALSE(picker->ColorPresentRef->sceneObject().liveSelf());
    ASSERT_EQ(picker->ShownSwatches(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Swatch(i).sceneObject().liveSelf());
        // Swatches are 120 apart, at x = 100, 220 and 340. At 80 wide that leaves a gap of 40.
        EXPECT_FLOAT_EQ(Swatch(i).sceneObject().widgetRect()->anchorOffset.x, 100.0f + 120.0f * i);
        // The offsets line up only if the swatches share the template's parent.
        EXPECT_EQ(Swatch(i).transform().parent(), picker->ColorPresentRef->transform().parent());
    }
    EXPECT_FLOAT_EQ(Swatch(2).MainColorImage->color.r, 0.2f);
    // The preset's smoothness of 0.5 appears as an alpha of 0.35, not as 0.5.
    EXPECT_FLOAT_EQ(Swatch(2).SmoothnessImage->color.a, 0.35f);
    EXPECT_TRUE(Selected(0));  // nothing stored: the first colour
    // The chosen swatch is enlarged and the others shrunk, so both scales have to be set whenever
    // the choice moves.
    EXPECT_FLOAT_EQ(Swatch(0).transform().relativeScale.x, 1.2f);
    EXPECT_FLOAT_EQ(Swatch(1).transform().relativeScale.x, 0.8f);
}

TEST_F(CarSetColorUITest, NineColoursWithMaxSevenShowSevenAndLogTheCar) {
    // Has to be in place before SelectCar, which writes the message.
    LogCapture log;
    picker->SelectCar(CarWithColours("Rainbow", 9), showcase);
    EXPECT_EQ(picker->ShownSwatches(), 7);
    // The two surplus colours get no swatch at all, not even a hidden one.
    EXPECT_EQ(picker->Colors.size(), 7u);
    EXPECT_TRUE(
        log.Contains("In carPreset(Rainbow) Available colors are greater than the maximum count "
                     "(Max count is 7)"));
    // One error for the car, not one for each of the two surplus colours.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(CarSetColorUITest, ClickingASwatchStoresItAndPaintsTheCar) {
    auto car = CarWithColours("Coupe", 3);
    picker->SelectCar(car, showcase);
    // Goes through the button's listener, as a player's click does, so this covers the wiring as
    // well as the storing.
    Swatch(2).GetButton()->Click();
    EXPECT_EQ(PlayerProfile::GetCarColorIndex("Coupe"), 2);
    EXPECT_TRUE(Selected(2));
    EXPECT_FALSE(Selected(0));
    EXPECT_FLOAT_EQ(body->GetColor("_Color").r, 0.2f);

    // Another car and back: the stored choice comes back, and buttons carry one listener each.
    picker->SelectCar(CarWithColours("Muscle", 2), showcase);
    // Choices are kept by car name, so the 2 stored for "Coupe" does not carry over to "Muscle".
    EXPECT_TRUE(Selected(0));
    // A car with fewer colours hides the surplus swatch but keeps it in Colors, which is why index
    // 2 can still be read here.
    EXPECT_FALSE(Swatch(2).sceneObject().liveSelf());
    picker->SelectCar(car, showcase);
    EXPECT_TRUE(Selected(2));
    // By now SelectCar has run three times. If each run added a listener, one click would be
    // handled three times.
    EXPECT_EQ(Swatch(0).GetButton()->ListenerCount(), 1);
}

TEST_F(CarSetColorUITest, StoredIndexBeyondTheSwatchesFallsBackToTheFirst) {
    // Index 5 is out of range for three colours. It must be stored before SelectCar, which reads
    // it and also paints the car with the fallback.
    PlayerProfile::SetCarColorIndex("Coupe", 5);
    picker->SelectCar(CarWithColours("Coupe", 3), showcase);
    EXPECT_TRUE(Selected(0));
    EXPECT_FLOAT_EQ(body->GetColor("_Color").r, 0.0f);
}

}  // namespace
}  // namespace bt
