// The logical screen's height follows a portrait's shape from 9:16 to 9:21, and no further.

#include <gtest/gtest.h>

#include <string>

#include "platform/input/Screen.h"

namespace bt::test {
namespace {

// Checks the logical height that Screen derives from a width to height ratio. The width stays
// 1080, so the height is 1080 * height / width, rounded and held between 1920 (9:16) and 2520
// (9:21): 412 by 915 gives 2398.5, so 2399. A shape of 0 by 0 divides to NaN and has to fall back
// to 1920.
struct ShapeCase {
    const char* name;
    float width, height;
    int logicalHeight;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ScreenShapeTest, HeightFollowsTheShape) {
    const ShapeCase& c = GetParam();
    Screen::SetShape(c.width / c.height);
    EXPECT_EQ(Screen::height(), c.logicalHeight);
    // The shape is static and outlives the test, so it is put back to 9:16 for whatever runs next
    // in the process.
    Screen::SetShape(9.0f / 16.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenShapeTest,
                         ::testing::Values(ShapeCase{"NineBySixteen", 540, 960, 1920},
                                           ShapeCase{"Phone390x844", 390, 844, 2337},
                                           ShapeCase{"Phone360x800", 360, 800, 2400},
                                           ShapeCase{"Phone412x915", 412, 915, 2399},
                                           ShapeCase{"NineByTwentyOne", 900, 2100, 2520},
                                           ShapeCase{"TallerThanThatStopsAt21", 300, 1000, 2520},
                                           ShapeCase{"WiderThanNineBySixteen", 600, 960, 1920},
                                           ShapeCase{"Landscape", 844, 390, 1920},
                                           ShapeCase{"NoShapeAtAll", 0, 0, 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
