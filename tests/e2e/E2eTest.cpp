// Console scripts under tests/e2e/ run against the real game binary, headless. A script's
// first line may give extra flags ("#! --culture de-DE", with $E2E for this folder); NAME.expected,
// when present, holds the standard output the script must print. Every script must exit 0.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(bt::test::E2eDir())) {
        if (entry.path().extension() == ".console") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class E2eTest : public ::testing::TestWithParam<std::string> {};

TEST_P(E2eTest, ScriptRunsAndPrintsWhatItShould) {
    fs::path script = fs::path(bt::test::E2eDir()) / (GetParam() + ".console");
    fs::path expected = fs::path(bt::test::E2eDir()) / (GetParam() + ".expected");
    std::string text = ReadFile(script);
    std::string flags;
    if (text.rfind("#!", 0) == 0) flags = text.substr(2, text.find('\n') - 2);
    // "$E2E" in the flags stands for this folder, so data files travel with the scripts.
    for (size_t at = flags.find("$E2E"); at != std::string::npos; at = flags.find("$E2E")) {
        flags.replace(at, 4, bt::test::E2eDir());
    }
    fs::path save = fs::temp_directory_path() /
                    ("brisktide-e2e-" + GetParam() + "-" + std::to_string(::getpid()));
    fs::remove_all(save);
    std::string command = std::string("'") + bt::test::GameBinary() + "' --headless --save-dir '" +
                          save.string() + "' --seed 1 --clock \"2026-01-01 12:00:00\" " + flags +
                          " --script '" + script.string() + "' 2>'" + (save.string() + ".log") +
                          "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    int status = ::pclose(pipe);
    std::string log = ReadFile(save.string() + ".log");
    EXPECT_EQ(WEXITSTATUS(status), 0) << "standard error:\n" << log;
    if (fs::exists(expected)) {
        EXPECT_EQ(out, ReadFile(expected)) << "standard error:\n" << log;
    }
    fs::remove_all(save);
    fs::remove(save.string() + ".log");
}

INSTANTIATE_TEST_SUITE_P(Scripts, E2eTest, ::testing::ValuesIn(Scripts()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

}  // namespace
