// Decoding sound files: the formats the game ships, damaged files, and the committed sounds.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/runtime/Assets.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

// Builds WAV files in memory as byte strings and checks what the decoder and the clip cache make
// of them. Wav() assembles the chunks using the two append helpers, which write low byte first as
// the format demands; the tests then hand the bytes straight to AudioClip::FromWav, or write them
// under a temporary asset root and go through AudioClips::Load. Asset root and clip cache are
// shared by the whole process, so the file fixture swaps and clears them around its tests. The
// last test reads the real sounds instead and needs the original root in place.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A mono file of `frames` frames; `declaredData` lets a case lie about the data size.
std::string Wav(int bits, int frames, int rate = 22050, std::int64_t declaredData = -1,
                int channels = 1, std::uint16_t tag = 1) {
    // Bytes in one frame: 16-bit stereo gives 2 * 16 / 8 = 4. The division drops remainders, so
    // 12-bit mono gives 1.
    int block = channels * bits / 8;
    std::string data(static_cast<size_t>(frames * block), '\0');
    if (bits == 16 && frames > 0) {
        data[0] = 0x34;
        data[1] = 0x12;
    }
    std::string fmt;
    Put16(fmt, tag);
    Put16(fmt, static_cast<std::uint16_t>(channels));
    Put32(fmt, static_cast<std::uint32_t>(rate));
    Put32(fmt, static_cast<std::uint32_t>(rate * block));
    Put16(fmt, static_cast<std::uint16_t>(block));
    Put16(fmt, static_cast<std::uint16_t>(bits));
    std::string body = "WAVE";
    // Must stay the first chunk: after "RIFF", the size and "WAVE" it lands at offset 12, where
    // the NoFormat case overwrites it.
    body += "fmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";  // an unrelated chunk of odd size, padded, before the data
    Put32(body, 3);
    // The explicit length keeps the pad byte. The declared size of 3 leaves it out, so a reader
    // that moves on by 3 instead of 4 misses the data chunk's header.
    body += std::string("abc\0", 4);
    body += "data";
    // Any negative value means the true size; 0 is a size a case can declare.
    Put32(body, static_cast<std::uint32_t>(declaredData >= 0 ? declaredData : data.size()));
    body += data;
    std::string file = "RIFF";
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

TEST(AudioClip, DecodesPcmAndGivesItsLength) {
    std::string error;
    auto clip = AudioClip::FromWav(Wav(16, 11025), "half", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->frames(), 11025);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // The generator stores 0x34 and then 0x12, so swapped bytes would read 0x3412.
    EXPECT_EQ(clip->samples[0], 0x1234);

    auto bytes8 = AudioClip::FromWav(Wav(8, 100, 8000), "low", error);
    ASSERT_NE(bytes8, nullptr) << error;
    // A zero byte is the lowest 8-bit level: (0 - 128) * 256 = -32768.
    EXPECT_EQ(bytes8->samples[0], -32768) << "8-bit is unsigned around 128";
    auto stereo = AudioClip::FromWav(Wav(16, 441, 44100, -1, 2), "st", error);
    ASSERT_NE(stereo, nullptr) << error;
    // 441 frames / 44100 = 0.01 s. Counting the 882 samples of both channels would give 0.02.
    EXPECT_FLOAT_EQ(stereo->length(), 0.01f);
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

// Found by the test library when it prints a parameter; without it a failure would dump the raw
// bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedWav : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedWav, IsRefusedWithTheReason) {
    std::string error;
    EXPECT_EQ(AudioClip::FromWav(GetParam().bytes, "x", error), nullptr);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// CutShort keeps 500 bytes, 56 of them headers, so 444 remain of the 2000 declared. HalfFrame
// holds all 20 data bytes but declares 19, which no whole number of 2-byte frames can fill.
// Compressed differs from a good file in its format tag alone, 2 instead of 1.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedWav,
    ::testing::Values(
        DamagedCase{"Empty", "", "not a RIFF/WAVE"},
        DamagedCase{"Text", "this is not a sound file", "not a RIFF/WAVE"},
        DamagedCase{"CutShort", Wav(16, 1000).substr(0, 500), "cut short"},
        DamagedCase{"NoFormat", Wav(16, 10).replace(12, 4, "junk"), "no format chunk"},
        DamagedCase{"NoData", Wav(16, 10).replace(Wav(16, 10).find("data"), 4, "dat_"),
                    "no sample data"},
        DamagedCase{"HalfFrame", Wav(16, 10, 22050, 19), "inside a frame"},
        DamagedCase{"Compressed", Wav(16, 10, 22050, -1, 1, 2), "unsupported sample format"},
        DamagedCase{"NoChannels", Wav(16, 10, 22050, -1, 0), "channel count"},
        DamagedCase{"ZeroRate", Wav(16, 10, 0), "sample rate"},
        DamagedCase{"TwelveBits", Wav(12, 10), "sample size"}),
    [](const auto& info) { return std::string(info.param.name); });

class AudioClipFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = Assets::Root();
        // The test's name is part of the path, so tests of this fixture don't find each other's
        // files.
        root_ = std::filesystem::temp_directory_path() /
                ("bt_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "sounds");
        Assets::SetRoot(root_);
        // Clips cached by an earlier test would otherwise answer for files under the new root.
        AudioClips::Clear();
    }
    void TearDown() override {
        Assets::SetRoot(saved_);
        AudioClips::Clear();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before a test calls Load. Binary mode keeps a byte of 10 from being expanded on Windows.
        std::ofstream(root_ / "sounds" / (name + ".wav"), std::ios::binary) << bytes;
    }
    std::filesystem::path saved_, root_;
};

TEST_F(AudioClipFiles, ADamagedFileIsLoggedByNameOnceAndReadsAsNull) {
    Write("click", Wav(16, 1000).substr(0, 300));
    LogCapture log;
    EXPECT_EQ(AudioClips::Load("click"), nullptr);
    // The failure has to be remembered as well as the successes, or this second request would log
    // again.
    EXPECT_EQ(AudioClips::Load("click"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << "asked every frame, said once";
    EXPECT_TRUE(log.Contains("click.wav"));
    EXPECT_TRUE(log.Contains("damaged"));
}

TEST_F(AudioClipFiles, MissingAndUnsafeNamesAreLogged) {
    LogCapture log;
    EXPECT_EQ(AudioClips::Load("nothing"), nullptr);
    EXPECT_EQ(AudioClips::Load("../secrets"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("nothing.wav"));
    EXPECT_TRUE(log.Contains("../secrets"));
}

TEST_F(AudioClipFiles, AGoodFileIsLoadedOnceAndShared) {
    Write("coin", Wav(16, 2205));
    auto a = AudioClips::Load("coin");
    ASSERT_NE(a, nullptr);
    // Compares pointers: the second request must return the same clip, not an equal one.
    EXPECT_EQ(a, AudioClips::Load("coin"));
    EXPECT_EQ(a->path, root_ / "sounds" / "coin.wav");
    EXPECT_FLOAT_EQ(a->length(), 0.1f);
}

TEST(CommittedSounds, AllLoadAndStaySmall) {
    // Forces a read from disk, so the sizes and lengths below belong to the committed files.
    AudioClips::Clear();
    for (const char* name :
         {"ui_click", "engine_idle", "engine_backfire", "slap_hit", "win_jingle", "coin"}) {
        auto clip = AudioClips::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->sampleRate, 22050) << name;
        EXPECT_GT(clip->length(), 0.03f) << name;
        // 50 KiB is about 1.16 s of 16-bit mono at 22050 Hz.
        EXPECT_LT(std::filesystem::file_size(clip->path), 50u * 1024) << name;
    }
}

}  // namespace
}  // namespace bt
