// Consent, privacy links and the rating prompt.

#include <gtest/gtest.h>

#include "platform/services/Application.h"
#include "platform/store/SaveStore.h"
#include "services/BootRig.h"
#include "services/ConcentController.h"
#include "services/ImplementPrivacySettings.h"
#include "services/PrivacyLinksController.h"
#include "services/RateUsController.h"

namespace bt::test {
namespace {

// The constructor plays the first frame, so a test that has just built the rig already looks at
// the state that frame left.
struct ConsentRig : BootRig {
    SceneObject* panel = nullptr;
    ConcentController* consent = nullptr;
    ImplementPrivacySettings* privacy = nullptr;

    explicit ConsentRig(bool acceptedBefore) {
        // The flag is written before either component is attached, so whatever reads it at
        // start-up finds 1. With false nothing is written, and the flow meets the save as BootRig
        // left it.
        if (acceptedBefore) SaveStore::SetInt("ConsentFormShown", 1);
        panel = world.CreateObject("ConsentPanel");
        SceneObject* flow = world.CreateObject("Consent");
        privacy = flow->AttachComponent<ImplementPrivacySettings>();
        privacy->adsInitializer = initializer;
        consent = flow->AttachComponent<ConcentController>();
        consent->consentPanel = panel;
        consent->implementPrivacySettings = privacy;
        Step();
    }
};

TEST(Consent, FreshInstallWaitsOnThePanel) {
    ConsentRig rig(false);
    EXPECT_TRUE(rig.panel->liveSelf());
    // Time passes with no press: waiting must neither start the client nor load the merge scene
    // nor send a network its consent.
    rig.Run(10);
    EXPECT_FALSE(rig.client().IsInitializing());
    EXPECT_FALSE(rig.ads->isMergeSceneLoaded);
    EXPECT_TRUE(rig.client().consent().Calls().empty());
}

TEST(Consent, AcceptRecordsTellsEveryNetworkThenStartsTheClient) {
    ConsentRig rig(false);
    // No frame is stepped between the press and the next checks, so saving the flag, hiding the
    // panel and starting the client must happen within the call itself.
    rig.consent->OnClickAcceptButton();
    EXPECT_EQ(SaveStore::GetInt("ConsentFormShown", 0), 1);
    EXPECT_FALSE(rig.panel->liveSelf());
    EXPECT_TRUE(rig.client().IsInitializing());
    // The vectors are compared whole, so a changed order, a repeated call or a left-out one fails
    // as much as a wrong value does.
    std::vector<std::string> expected = {
        "network1.dataUseConsent=NonBehavioral",
        "network2.hasUserConsent=true",
        "network2.isAgeRestrictedUser=false",
        "network2.doNotSell=true",
        "network3.GDPR=required,ebAjqjuoeNfsqlcuPqfsyf",
        "network3.CCPA=required,ebAjqjuoeNfsqlcuPqfsyf",
        "network4.gdpr.consent=true",
        "network4.privacy.consent=true",
        "network5.consent=true",
        "network5.do_not_sell=true",
        "network6.consent={gdpr:1,gdpr_consent_available:true}",
    };
    EXPECT_EQ(rig.client().consent().Calls(), expected);
    double loadAt = rig.RunUntil([&] { return rig.ads->isMergeSceneLoaded; });
    EXPECT_GT(loadAt, 0);
}

TEST(Consent, LaterLaunchSkipsThePanelAndStartsOnTheFirstFrame) {
    ConsentRig rig(true);
    EXPECT_FALSE(rig.panel->liveSelf());
    // One frame has run by now; the start may still be under way or be done already, and either is
    // accepted.
    EXPECT_TRUE(rig.client().IsInitializing() || rig.ads->isInitialized);
    // The networks are told again on a later launch, without a press. 11 is the length of the list
    // in the accept test; here just the count is compared.
    EXPECT_EQ(rig.client().consent().Calls().size(), 11u);
}

TEST(PrivacyLinks, OpenTheirAddressesAndTheStorePage) {
    World world;
    std::vector<std::string> opened;
    Application::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    SceneObject* o = world.CreateObject("Links");
    auto* links = o->AttachComponent<PrivacyLinksController>();
    links->privacyPolicyLink = "https://example.com/privacy";
    links->termsOfUseLink = "https://example.com/terms";
    // Each press is checked on its own: the last address opened is the one that press names.
    links->OnClickPrivacyPolicyLink();
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.com/privacy");
    links->OnClickTermsOfUseLink();
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.com/terms");
    auto* rate = world.CreateObject("Rate")->AttachComponent<RateUsController>();
    rate->OnClickRateUsBtn();
    // The opener holds a reference to the local vector, so it is taken out before that vector goes
    // out of scope. LastOpenedURL() must still give the rating address afterwards.
    Application::SetOpener(nullptr);
    EXPECT_EQ(Application::LastOpenedURL(), "market://details?id=com.quorvantel.brisktide");
    if (!opened.empty()) {  // headless hosts record without opening
        EXPECT_EQ(opened, (std::vector<std::string>{
                              "https://example.com/privacy", "https://example.com/terms",
                              "market://details?id=com.quorvantel.brisktide"}));
    }
}

TEST(RateUs, ShownUntilAnsweredThenNeverAgain) {
    World world;
    SceneObject* prompt = world.CreateObject("Prompt");
    SceneObject* body = world.CreateObject("Body", &prompt->transform());
    body->SetLive(false);
    auto* rate = prompt->AttachComponent<RateUsController>();
    rate->body = body;
    rate->ShowRateUs();
    EXPECT_TRUE(body->liveSelf());
    // Hidden by hand, which is no answer: the next ShowRateUs() must bring the body back.
    body->SetLive(false);
    rate->ShowRateUs();
    EXPECT_TRUE(body->liveSelf());
    rate->OnClickLaterBtn();
    EXPECT_FALSE(prompt->liveSelf());
    // The default is 1, so a press that saved nothing would fail here.
    EXPECT_EQ(SaveStore::GetInt("ShowRateUsCheck", 1), 0);
    // Both objects go back to how they stood before the first call, so the body can stay hidden
    // only because of the saved 0.
    prompt->SetLive(true);
    body->SetLive(false);
    rate->ShowRateUs();
    EXPECT_FALSE(body->liveSelf());
}

}  // namespace
}  // namespace bt::test
