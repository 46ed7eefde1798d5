// A program kept as the driver's binary draws as the one built from source, and a kept file the
// driver refuses (damaged, cut short, empty) is built from source again and kept anew. Skipped
// where no OpenGL context can be made.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "render/GameWindow.h"
#include "render/GlProgram.h"
#include "render/WindowSettings.h"
#include "support/TempDir.h"

namespace bt {
namespace {

// Builds the same two shaders again and again with a folder set for kept programs, and checks each
// result by the colour of one pixel it draws. The first build fills the folder, the second finds
// the kept file there, and the rest find it overwritten with damaged bytes. The folder has to be
// set before the first build and is cleared on each way out after that. A driver that keeps
// nothing leaves the folder empty, and the test is skipped from there.
constexpr const char* kVertex = R"(
const vec2 kCorners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
void main() { gl_Position = vec4(kCorners[gl_VertexID], 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The centre pixel after the program fills the window with the colour.
unsigned Drawn(GlProgram& program, Vector4 color) {
    // The shader makes its corners from gl_VertexID, so there is no vertex buffer, but a core
    // profile still needs a vertex array bound to draw.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glViewport(0, 0, 8, 8);
    // Cleared to black first, so a draw that does nothing reads as 0 and not as an earlier colour.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program.Use();
    program.Set("uColor", color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    unsigned char pixel[4] = {};
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    // Packed as 0xRRGGBB without alpha: {1, 0.5, 0} gives 255, 128, 0, which is 0xff8000.
    return pixel[0] << 16 | pixel[1] << 8 | pixel[2];
}

TEST(KeptProgramTest, AKeptProgramDrawsAsBuiltAndARefusedOneIsBuiltAgain) {
    // SDL reads this when its video starts, so it is set before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Declared before the programs, so it is destroyed after them.
    GameWindow window;
    std::string error;
    if (!window.Open(WindowSettings{}, true, error))
        GTEST_SKIP() << "no OpenGL context under the offscreen driver: " << error;
    const test::TempDir scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path& folder = scratch.Path();
    GlProgram::KeepBuiltProgramsIn(folder);

    GlProgram built;
    ASSERT_TRUE(built.Build(kVertex, kFragment, error)) << error;
    EXPECT_EQ(Drawn(built, {1, 0.5f, 0, 1}), 0xff8000u);
    std::filesystem::path kept;
    // The folder started empty, so what is found now was written by the build above.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) kept = entry.path();
    if (kept.empty()) {
        GlProgram::KeepBuiltProgramsIn({});
        GTEST_SKIP() << "this driver keeps no program binaries";
    }
    const std::string good = Contents(kept);

    GlProgram read;
    ASSERT_TRUE(read.Build(kVertex, kFragment, error)) << error;
    // Each stage draws its own colour, so a picture left from the stage before cannot pass.
    EXPECT_EQ(Drawn(read, {0, 1, 0, 1}), 0x00ff00u);

    const std::string flipped = [&] {
        std::string bytes = good;
        // Every seventh byte from the fifth on is inverted. The length and the first four bytes
        // stay, so neither gives the damage away.
        for (size_t i = 4; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(~bytes[i]);
        return bytes;
    }();
    // Same length but wrong inside, cut to half, and empty.
    for (const std::string& damage : {flipped, good.substr(0, good.size() / 2), std::string()}) {
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << damage;
        GlProgram again;
        ASSERT_TRUE(again.Build(kVertex, kFragment, error)) << error;
        EXPECT_EQ(Drawn(again, {0, 0, 1, 1}), 0x0000ffu) << damage.size() << " bytes kept";
        EXPECT_EQ(Contents(kept).size(), good.size()) << "kept anew";
    }
    // Still a single file: rebuilding replaces the kept one and leaves no second or temporary file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing left aside";
    // The folder is set for all programs and is about to be deleted with the scratch directory, so
    // keeping is switched off first.
    GlProgram::KeepBuiltProgramsIn({});
}

}  // namespace
}  // namespace bt
