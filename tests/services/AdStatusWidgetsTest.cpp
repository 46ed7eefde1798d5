// The advert controllers' status widgets: typed toggles and the countdown label, wired by the
// scene file, mirror the formats' state without notifying the toggles' own listeners.

#include <gtest/gtest.h>

#include "platform/services/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/BootRig.h"

namespace bt::test {
namespace {

// Watches the status widgets that the advert controllers update. StatusToggle pairs a toggle with
// its mark image and counts listener calls, so ExpectShows can tell a silent mirror from a press.
// WidgetRig builds one for the facade and for three formats on top of BootRig, wires them in code
// and starts them switched off; the tests then run the loads and compare. The last test skips the
// rig and wires the same kind of fields from scene JSON.
struct StatusToggle {
    Toggle* toggle = nullptr;
    Image* mark = nullptr;
    int notified = 0;
    SignalConnection heard;

    // The listener keeps a pointer to this object, so a StatusToggle must not be moved or copied;
    // as a member of WidgetRig, whose base forbids copying, it stays in place.
    StatusToggle(World& world, const char* name) {
        SceneObject* o = world.CreateObject(name);
        toggle = o->AttachComponent<Toggle>();
        mark = world.CreateObject("Mark", &o->transform())->AttachComponent<Image>();
        toggle->graphic = mark;
        heard = toggle->AddListener([this](bool) { ++notified; });
    }
    // The count is never reset, so the last check covers every change since construction, not just
    // the latest one.
    void ExpectShows(bool on) const {
        EXPECT_EQ(toggle->isOn, on) << toggle->sceneObject().name;
        EXPECT_EQ(mark->enabled(), on) << toggle->sceneObject().name;
        EXPECT_EQ(notified, 0) << toggle->sceneObject().name;  // a mirror, not a press
    }
};

// The base is built before these members, so its world exists when their initializers use it, and
// it is destroyed after them.
struct WidgetRig : BootRig {
    StatusToggle initialized{world, "InitializedToggle"};
    StatusToggle bannerLoaded{world, "BannerToggle"};
    StatusToggle interstitialLoaded{world, "InterstitialToggle"};
    StatusToggle rewardedLoaded{world, "RewardedToggle"};
    Text* countdown = world.CreateObject("CountdownLabel")->AttachComponent<Text>();

    explicit WidgetRig(AdsSettings settings = {}) : BootRig(settings) {
        ads->toggle = initialized.toggle;
        banner->toggle = bannerLoaded.toggle;
        interstitial->toggle = interstitialLoaded.toggle;
        interstitial->timer = countdown;
        rewarded->toggle = rewardedLoaded.toggle;
        // Gives each toggle a known start without calling its listener, which would spoil the zero
        // count.
        for (StatusToggle* t : {&initialized, &bannerLoaded, &interstitialLoaded, &rewardedLoaded})
            t->toggle->SetIsOnWithoutNotify(false);
    }
};

TEST(AdStatusWidgets, MirrorLoadedFormatsAndTheCountdown) {
    WidgetRig rig;
    rig.Step();
    rig.initialized.ExpectShows(false);
    rig.StartAndLoad();
    // StartAndLoad waits for the rewarded and interstitial formats only, so the banner needs its
    // own wait.
    rig.RunUntil([&] { return rig.banner->_isBannerLoaded; }, 5);
    rig.initialized.ExpectShows(true);
    rig.bannerLoaded.ExpectShows(true);
    rig.interstitialLoaded.ExpectShows(true);
    rig.rewardedLoaded.ExpectShows(true);
    // Lets the controller write the label once more, so that text and timer are compared after the
    // same frame.
    rig.Step();
    EXPECT_EQ(rig.countdown->text,
              NumberFormat::FormatGeneral(rig.interstitial->interstitialTimer));
}

TEST(AdStatusWidgets, FailedLoadsSwitchTheirTogglesOff) {
    AdsSettings s;
    s.SetFill(AdFormat::Banner, false);
    s.SetFill(AdFormat::Rewarded, false);
    WidgetRig rig(s);
    // Switched on beforehand, so that finding them off later proves the failed load did it.
    rig.bannerLoaded.toggle->SetIsOnWithoutNotify(true);
    rig.rewardedLoaded.toggle->SetIsOnWithoutNotify(true);
    // The rewarded format never loads here, so the first wait inside runs to its 10 s limit and
    // then simply goes on.
    rig.StartAndLoad();
    rig.Run(2);
    rig.bannerLoaded.ExpectShows(false);
    rig.rewardedLoaded.ExpectShows(false);
    rig.interstitialLoaded.ExpectShows(true);
}

// The scene file wires the widgets by object; an object without the wanted widget is refused
// with the object's name, and the scene is not loaded.
TEST(AdStatusWidgets, SceneFileWiresTypedWidgets) {
    // No BootRig is built here, so the shared advert, analytics and remote config state has to be
    // reset by hand.
    BootRig::Prepare({});
    World world;
    // Numbers in the fields are object ids. Object 1 points to 2 and 3, which come later in the
    // list, and each field must end up holding the component of its own type on that object.
    constexpr const char* kWired = R"({"objects": [
        {"id": 1, "name": "Interstitial", "parent": null, "components": [
            {"type": "InterstitialAdController", "fields": {"toggle": 2, "timer": 3}}]},
        {"id": 2, "name": "LoadedToggle", "parent": null, "components": [
            {"type": "Toggle", "fields": {}}]},
        {"id": 3, "name": "CountdownLabel", "parent": null, "components": [
            {"type": "Text", "fields": {}}]}]})";
    ASSERT_TRUE(world.OpenSceneFromJson("Wired", kWired)) << world.lastSceneError();
    auto* controller = world.FindAll<InterstitialAdController>(true).front();
    ASSERT_TRUE(controller->toggle);
    EXPECT_EQ(controller->toggle->sceneObject().name, "LoadedToggle");
    ASSERT_TRUE(controller->timer);
    EXPECT_EQ(controller->timer->sceneObject().name, "CountdownLabel");

    // Object 2 exists but carries a Text where the field wants a Toggle, so the id alone is not
    // enough.
    constexpr const char* kMiswired = R"({"objects": [
        {"id": 1, "name": "Rewarded", "parent": null, "components": [
            {"type": "RewardedAdController", "fields": {"toggle": 2}}]},
        {"id": 2, "name": "JustALabel", "parent": null, "components": [
            {"type": "Text", "fields": {}}]}]})";
    LogCapture log;
    EXPECT_FALSE(world.OpenSceneFromJson("Miswired", kMiswired));
    EXPECT_NE(world.lastSceneError().find("JustALabel"), std::string::npos)
        << world.lastSceneError();
    // The refused scene must leave the one opened before it loaded.
    EXPECT_TRUE(world.IsSceneLoaded("Wired"));
}

}  // namespace
}  // namespace bt::test
