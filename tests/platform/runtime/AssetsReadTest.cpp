// Reading a text file under a length limit: a file at the limit is whole, one past it is
// refused, and a small file costs about its own size rather than the limit's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/Assets.h"
#include "support/TempDir.h"

namespace bt {
namespace {

constexpr std::size_t kLimit = 1 << 20;

class AssetsReadTest : public ::testing::Test {
  protected:
    std::filesystem::path Write(std::size_t bytes) {
        auto path = folder_.Path() / "file.txt";
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        return path;
    }

    test::TempDir folder_;
};

TEST_F(AssetsReadTest, ReadsWholeFilesUpToTheLimitAndRefusesLongerOnes) {
    struct Case {
        std::size_t bytes;
        bool read;
    };
    for (Case c : {Case{0, true}, Case{5, true}, Case{40000, true}, Case{kLimit, true},
                   Case{kLimit + 1, false}, Case{3 * kLimit, false}}) {
        SCOPED_TRACE(c.bytes);
        std::string text = "stale";
        std::string why;
        EXPECT_EQ(Assets::ReadText(Write(c.bytes), text, kLimit, why), c.read);
        if (c.read) {
            EXPECT_EQ(text, std::string(c.bytes, 'x'));
        } else {
            EXPECT_TRUE(text.empty());
            EXPECT_EQ(why, "longer than 1 MiB");
        }
    }
}

TEST_F(AssetsReadTest, ASmallFileHoldsAboutItsOwnSizeNotTheLimit) {
    std::string text;
    std::string why;
    ASSERT_TRUE(Assets::ReadText(Write(100), text, 64 * kLimit, why));
    EXPECT_LT(text.capacity(), 64 * 1024u);
}

TEST_F(AssetsReadTest, AFolderOrAMissingFileIsNotRead) {
    std::string text;
    std::string why;
    EXPECT_FALSE(Assets::ReadText(folder_.Path(), text, kLimit, why));
    EXPECT_EQ(why, "not a regular file");
    EXPECT_FALSE(Assets::ReadText(folder_.Path() / "missing.txt", text, kLimit, why));
}

}  // namespace
}  // namespace bt
