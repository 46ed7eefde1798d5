// The batch draws shapes together only where that cannot show: a picture drawn
// with its merged draws is the picture drawn one shape a draw, for seeded random layouts of
// overlapping and separate see-through shapes. Skipped where no OpenGL context can be made.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <random>
#include <vector>

#include "render/GameWindow.h"
#include "render/QuadBatch.h"

namespace bt {
namespace {

constexpr int kSize = 128;

GLuint OnePixel(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    const unsigned char rgba[4] = {r, g, b, a};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return id;
}

struct Placed {
    Rect rect;
    int texture;
    Vector4 color;
};

class QuadBatchOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        if (!window_.Open(WindowSettings{}, true, error))
            GTEST_SKIP() << "no OpenGL context under the offscreen driver: " << error;
        textures_ = {OnePixel(255, 255, 255, 255), OnePixel(255, 40, 40, 200),
                     OnePixel(40, 255, 40, 160), OnePixel(40, 40, 255, 255)};
        batch_ = std::make_unique<QuadBatch>();
    }
    void TearDown() override {
        batch_.reset();
        if (!textures_.empty())
            glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    }

    // The shapes drawn into the window's lower left corner; its pixels. `apart`: every shape
    // in a draw of its own, in the order given.
    std::vector<unsigned char> Draw(const std::vector<Placed>& shapes, bool apart, int& draws) {
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        batch_->NewFrame();
        batch_->ResetCounters();
        batch_->Begin(glm::ortho(0.0f, 1.0f * kSize, 0.0f, 1.0f * kSize), textures_[0]);
        for (const Placed& p : shapes) {
            batch_->Rect(p.rect, textures_[static_cast<size_t>(p.texture)], p.color);
            if (apart) batch_->Flush();
        }
        batch_->End();
        draws = batch_->drawCalls();
        std::vector<unsigned char> pixels(static_cast<size_t>(kSize) * kSize * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    GameWindow window_;
    std::vector<GLuint> textures_;
    std::unique_ptr<QuadBatch> batch_;
};

TEST_F(QuadBatchOrderTest, ARowOfButtonsIsOneDraw) {
    // Panel, icon over it, caption over it; the next button beside it.
    std::vector<Placed> shapes;
    for (int i = 0; i < 6; ++i) {
        float x = 2.0f + 20.0f * static_cast<float>(i);
        shapes.push_back({{x, 10, 18, 30}, 0, {0.2f, 0.3f, 0.8f, 1}});
        shapes.push_back({{x + 2, 12, 8, 8}, 1, {1, 1, 1, 1}});
        shapes.push_back({{x + 2, 24, 14, 10}, 2, {1, 1, 1, 1}});
    }
    int merged = 0, apart = 0;
    std::vector<unsigned char> together = Draw(shapes, false, merged);
    std::vector<unsigned char> alone = Draw(shapes, true, apart);
    EXPECT_EQ(merged, 1) << "three textures share a draw";
    EXPECT_EQ(apart, 18);
    EXPECT_EQ(together, alone);
}

// One texture more than a draw binds: overlapping shapes of five textures in turn still come out
// in their order.
TEST_F(QuadBatchOrderTest, MoreTexturesThanADrawBindsKeepTheirOrder) {
    GLuint fifth = OnePixel(250, 200, 20, 140);
    textures_.push_back(fifth);
    std::vector<Placed> shapes;
    for (int i = 0; i < 15; ++i) {
        float x = 4.0f + 6.0f * static_cast<float>(i);
        shapes.push_back({{x, 20, 20, 60}, i % 5, {1, 1, 1, 0.8f}});
    }
    int merged = 0, apart = 0;
    std::vector<unsigned char> together = Draw(shapes, false, merged);
    std::vector<unsigned char> alone = Draw(shapes, true, apart);
    EXPECT_EQ(together, alone);
    EXPECT_LT(merged, apart);
}

TEST_F(QuadBatchOrderTest, RandomLayoutsLookAsDrawnInOrder) {
    std::mt19937 random(20270102);
    std::uniform_real_distribution<float> at(-10.0f, kSize - 10.0f), size(2.0f, 40.0f),
        alpha(0.3f, 1.0f);
    std::uniform_int_distribution<int> texture(0, 3), count(2, 60);
    for (int layout = 0; layout < 40; ++layout) {
        std::vector<Placed> shapes(static_cast<size_t>(count(random)));
        for (Placed& p : shapes) {
            p.rect = {at(random), at(random), size(random), size(random)};
            p.texture = texture(random);
            p.color = {alpha(random), alpha(random), alpha(random), alpha(random)};
        }
        int merged = 0, apart = 0;
        std::vector<unsigned char> together = Draw(shapes, false, merged);
        std::vector<unsigned char> alone = Draw(shapes, true, apart);
        ASSERT_EQ(together, alone) << "layout " << layout << " of " << shapes.size() << " shapes";
        EXPECT_LE(merged, apart);
    }
}

}  // namespace
}  // namespace bt
