/*
 * Checks which addresses Application agrees to open, when it hands them to the opener, and how its
 * process-wide settings behave. The fixture swaps the real opener for one that only records, so no
 * test starts a program. An accepted address is remembered as the last one even when nothing is
 * started, while a rejected one leaves no trace but a warning. Application's state and the
 * environment outlive a single test, so each test has to put back what it changed.
 */
#include "platform/services/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/services/Log.h"

namespace bt {
namespace {

// Records what would have been opened; sets a display so only the headless switch decides.
class ApplicationUrl : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* d = std::getenv("DISPLAY")) savedDisplay_ = d;
        // The value is never used to connect to anything, since the opener is replaced; it only
        // has to be present.
        setenv("DISPLAY", ":99", 1);
        Application::SetHeadless(false);
        // The opener captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        Application::SetOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        Application::SetOpener({});
        Application::SetHeadless(false);
        // A variable that was not set before is removed again, not left behind with an empty
        // value.
        if (savedDisplay_)
            setenv("DISPLAY", savedDisplay_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    std::vector<std::string> opened_;
    std::optional<std::string> savedDisplay_;
};

TEST_F(ApplicationUrl, OpensAcceptedAddressAsOneArgument) {
    LogCapture log;
    const std::string store = "market://details?id=com.quorvantel.brisktide";
    EXPECT_TRUE(Application::OpenURL(store));
    // The characters ?, =, &, % and # must reach the opener unchanged and in one piece.
    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy?a=1&b=%20x#top"));
    EXPECT_EQ(opened_,
              (std::vector<std::string>{store, "https://example.com/privacy?a=1&b=%20x#top"}));
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.com/privacy?a=1&b=%20x#top");
    EXPECT_TRUE(log.Contains("open url: " + store));
}

TEST_F(ApplicationUrl, RejectsUnsafeOrForeignAddresses) {
    // One accepted address goes first, so the checks after the loop can show that the rejected
    // ones changed neither the opened list nor the last address.
    EXPECT_TRUE(Application::OpenURL("https://example.com/ok"));
    LogCapture log;
    for (const char* bad :
         {"https://example.com/a b", "https://example.com/a\"b", "https://example.com/a'b",
          "https://example.com/a;rm -rf", "https://example.com/$(id)`x`", "https://a|b",
          "https://a\nb", "https://a<b>", "https://a%2", "https://a%zz", "javascript:alert(1)",
          "file:///etc/passwd", "ftp://example.com", "https://", "https:///path", "http:x",
          "market:", "", "example.com"}) {
        EXPECT_FALSE(Application::OpenURL(bad)) << bad;
    }
    EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com/ok"});
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.com/ok");
    // At least one warning for each of the 19 addresses. The capture begins after the accepted
    // one.
    EXPECT_GE(log.Count(LogLevel::Warning), 19);
}

TEST_F(ApplicationUrl, HeadlessOrWithoutDisplayRecordsButNeverStarts) {
    // The counter runs on across tests, so only its change during this test means anything.
    int callsBefore = Application::OpenerCalls();
    Application::SetHeadless(true);
    EXPECT_TRUE(Application::OpenURL("https://example.com/terms"));
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.com/terms");
    Application::SetHeadless(false);
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Copied into a string before the variable is removed, because the pointer from getenv may not
    // stay valid after that.
    std::optional<std::string> savedWayland =
        wayland ? std::optional<std::string>(wayland) : std::nullopt;
    // Both variables have to go, or the host would still seem to have a display. This one is put
    // back below, as TearDown restores only DISPLAY.
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_TRUE(Application::OpenURL("https://example.com/again"));
    if (savedWayland) setenv("WAYLAND_DISPLAY", savedWayland->c_str(), 1);
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(Application::OpenerCalls(), callsBefore);
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.com/again");
}

TEST(ApplicationHost, PlatformVersionQuitAndFrameRate) {
    EXPECT_EQ(Application::Platform(), AppPlatform::Desktop);
    EXPECT_FALSE(Application::IsMobilePlatform());
    Application::SetPlatform(AppPlatform::Phone);
    EXPECT_TRUE(Application::IsMobilePlatform());
    // The platform is shared by the whole process, so it is set back for the tests that follow.
    Application::SetPlatform(AppPlatform::Desktop);
    EXPECT_EQ(Application::Version(), "0.1.0");
    const int before = Application::TargetFrameRate();  // other tests' scenes may have set it
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    Application::SetTargetFrameRate(before);
    EXPECT_FALSE(Application::QuitRequested());
    // Quit only raises a request that can be read and cleared again; the process goes on running.
    // It is cleared below so that later tests start without one.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::QuitRequested());
}

}  // namespace
}  // namespace bt
