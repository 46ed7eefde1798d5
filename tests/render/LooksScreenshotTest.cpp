// The looks in the game's own window (offscreen): a part drawn from its glTF model in its tier
// colour, a widget turned about z drawn turned, and the pointing hand beside, not over, what it
// points at. Skipped only when no OpenGL context can be made on this machine.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// Blue background. In the middle a level-4 cap (its tier colour is the fourth of the palette,
// a green); at the top a bar of 600 x 40 turned a quarter round (so it stands upright); at the
// bottom left a hand pointing at (300, 300).
constexpr const char* kScene = R"({
  "objects": [
    {"id": 1, "name": "View Camera", "tag": "ViewCamera", "position": [0, 2.5, -4],
     "rotation": [30, 0, 0],
     "components": [{"type": "Camera", "fields": {"clearColor": [0, 0, 1, 1]}}]},
    {"id": 2, "name": "Part", "scale": [1.6, 1.6, 1.6],
     "components": [{"type": "MeshRenderer",
                     "fields": {"mesh": "Cap03", "material": {"color": [1, 1, 1, 1]}}}]},
    {"id": 3, "name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
     "components": [{"type": "Canvas"}]},
    {"id": 4, "name": "Needle", "parent": 3, "rotation": [0, 0, 90],
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
              "size": [600, 40], "position": [540, 1500]},
     "components": [{"type": "Image", "fields": {"sprite": "Needle", "color": [1, 0, 0, 1]}}]},
    {"id": 5, "name": "Hand", "parent": 3,
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
              "size": [120, 120], "position": [300, 300]},
     "components": [{"type": "Image", "fields": {"sprite": "Hand", "color": [1, 1, 1, 1]}}]}
  ]
})";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LooksScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("brisktide-looks-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "scenes" / "Looks.json") << kScene;
        fs::path assets = fs::path(bt::test::E2eDir()) / ".." / ".." / "assets";
        fs::copy(assets / "models", dir_ / "models");
        fs::copy_file(assets / "palette.json", dir_ / "palette.json");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Renders the scene; false (and the reason in log_) when the game failed.
    int Shoot(const fs::path& shot) {
        std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
            "BRISKTIDE_ASSETS='" +
            dir_.string() + "' XDG_CONFIG_HOME='" + (dir_ / "config").string() + "' '" +
            bt::test::GameBinary() + "' --save-dir '" + (dir_ / "save").string() +
            "' --scene Looks --screenshot '" + shot.string() + "' 2>'" + (dir_ / "log").string() +
            "'";
        int status = std::system(command.c_str());
        log_ = ReadFile(dir_ / "log");
        return WEXITSTATUS(status);
    }

    fs::path dir_;
    std::string log_;
};

TEST_F(LooksScreenshotTest, ModelsTurnedWidgetsAndTheHand) {
    fs::path shot = dir_ / "shot.png";
    int code = Shoot(shot);
    if (code == 2 && log_.find("cannot open the game window") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    EXPECT_EQ(log_.find("model "), std::string::npos) << "a model failed to load:\n" << log_;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr);
    std::vector<unsigned char> rgb(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
    ASSERT_EQ(w, 540);
    // Picture pixels from logical ones (1080 x 1920, y up).
    auto at = [&](int lx, int ly) {
        int x = lx / 2, y = (1920 - ly) / 2;
        return &rgb[(static_cast<size_t>(y) * w + x) * 3];
    };
    auto isBackground = [&](const unsigned char* c) { return c[2] > 200 && c[0] < 40; };

    // The part: a green dome over the middle of the picture, lit (not flat black, not blue).
    int green = 0;
    for (int y = 380; y < 580; y += 4) {
        for (int x = 170; x < 370; x += 4) {
            const unsigned char* c = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            if (c[1] > c[0] + 30 && c[1] > c[2] + 10 && c[1] > 90) ++green;
        }
    }
    EXPECT_GT(green, 100) << "the cap's model in its tier colour is not drawn";

    // The bar turned upright: red above and below its centre, background to its sides.
    EXPECT_GT(at(540, 1500 + 200)[0], 200);
    EXPECT_GT(at(540, 1500 - 200)[0], 200);
    EXPECT_TRUE(isBackground(at(540 + 200, 1500))) << "the turned bar is drawn unturned";

    // The hand: below and to the right of the point it shows, never above or left of it.
    EXPECT_TRUE(isBackground(at(300 - 40, 300 + 40))) << "the hand covers its target";
    int hand = 0;
    for (int y = 300 - 160; y < 300; y += 4) {
        for (int x = 300; x < 300 + 120; x += 4) {
            if (!isBackground(at(x, y))) ++hand;
        }
    }
    EXPECT_GT(hand, 200) << "the hand is not drawn under its fingertip";
}

// A damaged model and a damaged palette: the game still draws (the model's renderer as its
// primitive, the built-in colours) and says which file is wrong.
TEST_F(LooksScreenshotTest, DamagedModelAndPaletteAreNamedAndDrawnPlainly) {
    std::ofstream(dir_ / "models" / "Cap03.glb") << "glTF\x02";  // cut off inside its header
    std::ofstream(dir_ / "palette.json") << "{\"skyAbove\": [1, \"blue\", 1]}";
    fs::path shot = dir_ / "shot.png";
    int code = Shoot(shot);
    if (code == 2 && log_.find("cannot open the game window") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_NE(log_.find("Cap03.glb"), std::string::npos) << log_;
    EXPECT_NE(log_.find("palette.json"), std::string::npos) << log_;
    EXPECT_NE(log_.find("skyAbove"), std::string::npos) << log_;
}

}  // namespace
