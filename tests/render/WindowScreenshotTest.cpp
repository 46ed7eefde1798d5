// The window under SDL's offscreen driver (no X server): the game binary renders a small scene,
// writes its screenshot, and the pixels are checked. Skipped only when no OpenGL context can be
// made on this machine.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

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

// A blue background, a red cube in the middle of the view, a white label across the top and
// an empty, dark strip below it; at the bottom a quarter-filled green gauge, and two white
// buttons, the second not interactable.
constexpr const char* kProbeScene = R"({
  "objects": [
    {"id": 1, "name": "View Camera", "tag": "ViewCamera", "position": [0, 0, -6],
     "components": [{"type": "Camera", "fields": {"clearColor": [0, 0, 1, 1]}}]},
    {"id": 2, "name": "Cube", "rotation": [20, 30, 0], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer",
                     "fields": {"mesh": "Cube", "material": {"color": [1, 0, 0, 1]}}}]},
    {"id": 3, "name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
     "components": [{"type": "Canvas"}]},
    {"id": 4, "name": "Label", "parent": 3,
     "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "size": [1080, 200], "position": [0, 0]},
     "components": [{"type": "Text", "fields": {"text": "HELLO WORLD", "fontSize": 120,
                                                 "alignment": 4, "color": [1, 1, 1, 1]}}]},
    {"id": 5, "name": "Strip", "parent": 3,
     "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "size": [1080, 200], "position": [0, -200]},
     "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 1]}}]},
    {"id": 6, "name": "Gauge", "parent": 3,
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "size": [1080, 100], "position": [0, 100]},
     "components": [{"type": "Image", "fields": {"type": 3, "fillMethod": 0,
                                                  "fillAmount": 0.25, "color": [0, 1, 0, 1]}}]},
    {"id": 7, "name": "Enabled", "parent": 3,
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "size": [400, 80], "position": [0, 220]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"id": 8, "name": "Disabled", "parent": 3,
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "size": [400, 80], "position": [600, 220]},
     "components": [{"type": "Image"}, {"type": "Button", "fields": {"interactable": false}}]}
  ]
})";

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    [[nodiscard]] const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class WindowScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("brisktide-render-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "scenes" / "Probe.json") << kProbeScene;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game binary offscreen with extra flags; returns its exit code.
    int Run(const std::string& flags) {
        std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
            "BRISKTIDE_ASSETS='" +
            dir_.string() + "' XDG_CONFIG_HOME='" + (dir_ / "config").string() + "' '" +
            bt::test::GameBinary() + "' --save-dir '" + (dir_ / "save").string() +
            "' --scene Probe " + flags + " 2>'" + (dir_ / "log").string() + "'";
        int status = std::system(command.c_str());
        log_ = ReadFile(dir_ / "log");
        return WEXITSTATUS(status);
    }

    // Skips the test when the binary could not make a GL context here.
    bool NoContext(int code) const {
        return code == 2 && log_.find("cannot open the game window") != std::string::npos;
    }

    [[nodiscard]] Picture Load(const fs::path& file) const {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
        if (data) {
            p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
            stbi_image_free(data);
        }
        return p;
    }

    fs::path dir_;
    std::string log_;
};

TEST_F(WindowScreenshotTest, DrawsMeshesLabelsAndWidgetStates) {
    fs::path shot = dir_ / "shot.png";
    int code = Run("--screenshot '" + shot.string() + "'");
    if (NoContext(code)) GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    Picture p = Load(shot);
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);

    // The camera's background fills the corners; the cube covers the centre.
    const unsigned char* corner = p.At(5, 955);
    EXPECT_LT(corner[0], 20);
    EXPECT_GT(corner[2], 230);
    const unsigned char* centre = p.At(270, 480);
    EXPECT_GT(centre[0], 100) << "the cube is not drawn";
    EXPECT_LT(centre[2], 60);

    // The label's band (the top 100 pixels) holds white glyphs over the blue, but far from
    // all of it; the black strip under it holds none.
    int bright = 0, band = 0, strayInStrip = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 540; ++x, ++band) {
            const unsigned char* c = p.At(x, y);
            if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++bright;
        }
    }
    for (int y = 110; y < 190; ++y) {
        for (int x = 0; x < 540; ++x) {
            if (p.At(x, y)[0] > 40 || p.At(x, y)[2] > 40) ++strayInStrip;
        }
    }
    EXPECT_GT(bright, band / 100) << "the label's text is missing";
    EXPECT_LT(bright, band / 2);
    EXPECT_EQ(strayInStrip, 0);

    // The gauge shows its fill only (rows 860..910 of the picture).
    EXPECT_GT(p.At(60, 885)[1], 230);
    EXPECT_LT(p.At(60, 885)[2], 30);
    EXPECT_GT(p.At(400, 885)[2], 230) << "the unfilled part of the gauge is drawn";
    // An interactable white button is white; the disabled one takes its faded tint.
    const unsigned char* enabled = p.At(100, 830);
    const unsigned char* disabled = p.At(400, 830);
    EXPECT_GT(enabled[0], 240);
    EXPECT_LT(disabled[0], 180);
    EXPECT_GT(disabled[0], 40);
}

TEST_F(WindowScreenshotTest, ConsoleCommandWritesAShotMidScript) {
    fs::path script = dir_ / "script.console";
    fs::path shot = dir_ / "mid.png";
    std::ofstream(script) << "frames 3\nscreenshot \"" << shot.string()
                          << "\"\nscreenshot\napp quit\n";
    int code = Run("--script '" + script.string() + "'");
    if (NoContext(code)) GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log_;
    // The bare `screenshot` fails its line (exit 1) and says why; the first one wrote its file.
    EXPECT_EQ(code, 1) << log_;
    EXPECT_NE(log_.find("screenshot: expected one FILE"), std::string::npos) << log_;
    Picture p = Load(shot);
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 960);
}

// With no display and no driver asked for, the window refuses to run invisibly and names the
// ways to play without one.
TEST_F(WindowScreenshotTest, WithoutADisplayItSaysWhatToRunInstead) {
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 BRISKTIDE_ASSETS='" +
        dir_.string() + "' XDG_CONFIG_HOME='" + (dir_ / "config").string() + "' '" +
        bt::test::GameBinary() + "' --save-dir '" + (dir_ / "save").string() +
        "' --scene Probe 2>'" + (dir_ / "log").string() + "'";
    int status = std::system(command.c_str());
    std::string log = ReadFile(dir_ / "log");
    EXPECT_EQ(WEXITSTATUS(status), 2) << log;
    EXPECT_NE(log.find("--headless"), std::string::npos) << log;
    EXPECT_NE(log.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << log;
}

}  // namespace
