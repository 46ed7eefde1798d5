// The shadow setting shows on screen: one frame of the gym drawn at Off, Low and High in one run
// of the game in its offscreen window. Off has no blob under anything, Low a few, High every one.
// Skipped only when no OpenGL context can be made on this machine.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Shot Load(const fs::path& file) {
    Shot shot;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 3);
    if (data) {
        shot.rgb.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 3);
        stbi_image_free(data);
    }
    return shot;
}

// Pixels of b darker than a's by more than a shade, as a blob darkens the floor.
int Darkened(const Shot& a, const Shot& b) {
    int count = 0;
    for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
        int sumA = a.rgb[i] + a.rgb[i + 1] + a.rgb[i + 2];
        int sumB = b.rgb[i] + b.rgb[i + 1] + b.rgb[i + 2];
        if (sumA - sumB > 30) ++count;
    }
    return count;
}

TEST(ShadowSettingScreenshotTest, OffLowAndHighDrawNoneSomeAndAllShadows) {
    fs::path dir = fs::temp_directory_path() / ("brisktide-shadows-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* names[] = {"off", "low", "high"};
    {
        std::ofstream script(dir / "shadows.console");
        script << "store set int CurrentStep 20\nstore set int IsTutorialCompleted 1\n"
               << "scene Merge\nframes 30\n";
        for (int quality = 0; quality < 3; ++quality) {
            script << "store set int ShadowQuality " << quality << "\nscreenshot \""
                   << (dir / (std::string(names[quality]) + ".png")).string() << "\"\n";
        }
    }
    std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" +
        (dir / "config").string() + "' '" + bt::test::GameBinary() + "' --save-dir '" +
        (dir / "save").string() + "' --seed 1 --script '" + (dir / "shadows.console").string() +
        "' >/dev/null 2>'" + (dir / "log").string() + "'";
    int status = std::system(command.c_str());
    Shot off = Load(dir / "off.png"), low = Load(dir / "low.png"), high = Load(dir / "high.png");
    if (off.rgb.empty()) {
        std::ifstream in(dir / "log");
        std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove_all(dir);
        if (log.find("OpenGL") != std::string::npos || log.find("window") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context under the offscreen driver:\n" << log;
        FAIL() << "no picture (status " << status << "):\n" << log;
    }
    fs::remove_all(dir);
    ASSERT_EQ(low.rgb.size(), off.rgb.size());
    ASSERT_EQ(high.rgb.size(), off.rgb.size());
    int lowShadows = Darkened(off, low), highShadows = Darkened(off, high);
    EXPECT_EQ(Darkened(low, off), 0) << "Off darkens nothing Low leaves lit";
    EXPECT_GT(lowShadows, 50) << "Low draws some shadows";
    EXPECT_GT(highShadows, lowShadows + 50) << "High draws more than Low";
    EXPECT_EQ(Darkened(high, low), 0) << "Low's shadows are among High's";
}

}  // namespace
