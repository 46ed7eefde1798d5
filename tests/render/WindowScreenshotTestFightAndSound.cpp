// The game binary in its window (SDL's offscreen driver), with real content: a slap moves the
// fighters on screen, and with SDL's disk audio driver the mix it writes is checked: the merge
// scene's actions sound, the music follows its own volume, and a race of four cars never hits
// full scale. Skipped only when no OpenGL context can be made on this machine. Named after the
// window tests so that the sanitizer run, which builds no window, leaves them out as it does those.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(bt::test::E2eDir()).parent_path().parent_path();

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Mix {
    long long samples = 0, atFullScale = 0;
    int peak = 0;
};

class WindowScreenshotTestFightAndSound : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("brisktide-sound-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "config" / "brisktide");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Volumes(float music, float effects) {
        std::ofstream(dir_ / "config" / "brisktide" / "window.json")
            << "{\"musicVolume\": " << music << ", \"effectsVolume\": " << effects << "}";
    }
    // Runs a console script in the window with the disk audio driver; true when it ran.
    bool Play(const std::string& script) {
        std::ofstream(dir_ / "run.console") << script << "\napp quit\n";
        fs::remove(dir_ / "mix.raw");
        fs::remove_all(dir_ / "save");
        std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
            (dir_ / "mix.raw").string() + "' ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" +
            (dir_ / "config").string() + "' '" + bt::test::GameBinary() + "' --save-dir '" +
            (dir_ / "save").string() + "' --script '" + (dir_ / "run.console").string() + "' 2>'" +
            (dir_ / "log").string() + "'";
        code_ = WEXITSTATUS(std::system(command.c_str()));
        log_ = Slurp(dir_ / "log");
        return !NoContext();
    }
    [[nodiscard]] bool NoContext() const {
        return code_ == 2 && log_.find("cannot open the game window") != std::string::npos;
    }
    [[nodiscard]] Mix ReadMix() const {  // 16-bit samples as the device was opened
        std::string raw = Slurp(dir_ / "mix.raw");
        Mix m;
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
            auto v = static_cast<std::int16_t>(static_cast<unsigned char>(raw[i]) |
                                               (static_cast<unsigned char>(raw[i + 1]) << 8));
            int a = std::abs(static_cast<int>(v));
            m.peak = std::max(m.peak, a);
            if (a >= 32767) ++m.atFullScale;
            ++m.samples;
        }
        return m;
    }

    fs::path dir_;
    int code_ = 0;
    std::string log_;
};

constexpr const char* kMergeReady =
    "store set int CurrentStep 20\nstore set int IsTutorialCompleted 1\nscene Merge\n"
    "set CashManager.CurrentCash 100000\nframes 2\n";

TEST_F(WindowScreenshotTestFightAndSound, TwoBuysAndATapInTheMergeSceneSound) {
    Volumes(0, 1);  // no music: what is heard are the actions
    if (!Play(std::string(kMergeReady) +
              "click BuyManager.buyPartButton\nwait 0.3\nclick BuyManager.buyPartButton\nwait 0.3\n"
              "tap-free\nwait 0.5"))
        GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log_;
    ASSERT_EQ(code_, 0) << log_;
    Mix m = ReadMix();
    // The offscreen window runs faster than real time, the disk driver in real time: the file
    // holds the mix of a shorter stretch, but every sound started in it.
    ASSERT_GT(m.samples, 8192) << "the disk driver wrote next to nothing";
    EXPECT_GT(m.peak, 2000) << "the buys and the tap are silent";
    EXPECT_EQ(m.atFullScale, 0);
}

TEST_F(WindowScreenshotTestFightAndSound, TheMusicPlaysAtTheMusicVolumeAndStopsAtZero) {
    Volumes(0.8f, 0);  // music alone
    if (!Play(std::string(kMergeReady) + "wait 1.5"))
        GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log_;
    ASSERT_EQ(code_, 0) << log_;
    Mix loud = ReadMix();
    EXPECT_GT(loud.peak, 2000) << "the merge scene's music does not play";

    Volumes(0, 0);
    ASSERT_TRUE(Play(std::string(kMergeReady) + "wait 1.5"));
    Mix none = ReadMix();
    ASSERT_GT(none.samples, 8192);
    EXPECT_EQ(none.peak, 0) << "music at 0 (and no effects) must be silence";
}

TEST_F(WindowScreenshotTestFightAndSound, AFightsMixSoundsAtTheHitsAndTheResult) {
    Volumes(0, 1);
    if (!Play("store set int CurrentStep 20\nstore set int IsTutorialCompleted 1\n"
              "store set int NumberOfRacesUserHasCompleted 1\nstore set int PlayerHitPower 60\n"
              "store set int PlayerHealthValue 100\nstore set int AiHitPower 20\n"
              "store set int AiHealthValue 1\nscene Match1\nwait 0.7\ntap-free\nwait 3"))
        GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log_;
    ASSERT_EQ(code_, 0) << log_;
    Mix m = ReadMix();
    EXPECT_GT(m.peak, 2000) << "the slap, the knockout and the win are silent";
    EXPECT_EQ(m.atFullScale, 0);
}

TEST_F(WindowScreenshotTestFightAndSound, ARaceOfFourCarsNeverReachesFullScale) {
    Volumes(1, 1);
    if (!Play("race quick 3\nrace autopilot on\nwait 8"))
        GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log_;
    ASSERT_EQ(code_, 0) << log_;
    Mix m = ReadMix();
    ASSERT_GT(m.samples, 8192);
    EXPECT_GT(m.peak, 2000) << "the race is silent";
    EXPECT_EQ(m.atFullScale, 0) << m.atFullScale << " of " << m.samples << " samples at full scale";
}

// The slap seen as a player sees it: scripts/make_fight_shots writes the frames.
TEST_F(WindowScreenshotTestFightAndSound, TheSlapMovesTheMiddleOfTheScreenWithinAQuarterSecond) {
    std::string command = "BRISKTIDE_BINARY='" + std::string(bt::test::GameBinary()) +
                          "' ASAN_OPTIONS=detect_leaks=0 '" +
                          (kSource / "scripts" / "make_fight_shots").string() + "' '" +
                          dir_.string() + "' 2>'" + (dir_ / "log").string() + "'";
    code_ = WEXITSTATUS(std::system(command.c_str()));
    log_ = Slurp(dir_ / "log");
    if (NoContext()) GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log_;
    ASSERT_EQ(code_, 0) << log_;
    auto load = [&](const char* name, int& w, int& h) {
        int channels = 0;
        unsigned char* data = stbi_load((dir_ / name).string().c_str(), &w, &h, &channels, 3);
        std::vector<unsigned char> rgb;
        if (data) rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
        stbi_image_free(data);
        return rgb;
    };
    int w = 0, h = 0, w2 = 0, h2 = 0;
    auto release = load("fight-release.png", w, h);
    auto slap = load("fight-slap.png", w2, h2);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    ASSERT_EQ(release.size(), slap.size());
    long changed = 0, total = 0;
    for (int y = h / 4; y < 3 * h / 4; ++y) {
        for (int x = 0; x < w; ++x, ++total) {
            size_t o = (static_cast<size_t>(y) * w + x) * 3;
            int d = std::abs(release[o] - slap[o]) + std::abs(release[o + 1] - slap[o + 1]) +
                    std::abs(release[o + 2] - slap[o + 2]);
            if (d > 30) ++changed;
        }
    }
    EXPECT_GT(changed * 100.0 / total, 2.0) << changed << " of " << total << " pixels changed";
    EXPECT_TRUE(fs::exists(dir_ / "fight-knockout.png"));
}

}  // namespace
