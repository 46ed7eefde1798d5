/*
 * Checks how a culture is found by name, from the locale variables or from a command-line value,
 * and which separators and date patterns it then supplies. Environment cases run in a fixture that
 * clears three variables first and puts them back afterwards, because the environment belongs to
 * the whole process. Within such a case each setenv builds on the ones before it, so the order of
 * the steps matters.
 */
#include "platform/services/Culture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/services/Log.h"

namespace bt {
namespace {

TEST(CultureGet, AcceptsPlainAndEnvironmentSpellings) {
    const std::map<std::string, std::string> cases = {
        {"en-US", "en-US"},
        {"en_US.UTF-8", "en-US"},
        {"de_DE.UTF-8@euro", "de-DE"},
        {"DE-de", "de-DE"},
        {"fr", "fr-FR"},
        {"en-GB", "en-GB"},
        {"invariant", ""},
        {"", ""},
        {"C", ""},
        {"POSIX", ""},
    };
    for (const auto& [name, expected] : cases) {
        auto c = Culture::Get(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->Name(), expected) << name;
    }
    // Get answers an unknown name with an empty result and does not fall back: de-AT fails here,
    // while FromEnvironment turns de_AT.UTF-8 into de-DE.
    EXPECT_FALSE(Culture::Get("xx-YY"));
    EXPECT_FALSE(Culture::Get("de-AT"));
    EXPECT_FALSE(Culture::Get("klingon"));
}

TEST(CultureGet, SeparatorsAndPatterns) {
    EXPECT_EQ(Culture::Invariant().DecimalSeparator(), ".");
    EXPECT_EQ(Culture::Get("en-GB")->DecimalSeparator(), ".");
    EXPECT_EQ(Culture::Get("de-DE")->DecimalSeparator(), ",");
    EXPECT_EQ(Culture::Get("fr-FR")->DecimalSeparator(), ",");
    EXPECT_EQ(Culture::Get("en-US")->ShortDatePattern(), "M/d/yyyy");
    EXPECT_EQ(Culture::Get("en-US")->LongTimePattern(), "h:mm:ss tt");
    EXPECT_FALSE(Culture::Get("en-US")->DayBeforeMonth());
    EXPECT_FALSE(Culture::Invariant().DayBeforeMonth());
    EXPECT_TRUE(Culture::Get("en-GB")->DayBeforeMonth());
    EXPECT_TRUE(Culture::Get("de-DE")->DayBeforeMonth());
}

// Saves and restores the locale variables around each case.
class CultureEnvironment : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* var : kVars) {
            const char* v = std::getenv(var);
            // The text is copied before unsetenv, which may invalidate the pointer from getenv. A
            // variable that was not set gets no entry, and TearDown takes a missing entry to mean
            // it must be unset again.
            if (v) saved_[var] = v;
            unsetenv(var);
        }
    }
    void TearDown() override {
        for (const char* var : kVars) {
            auto it = saved_.find(var);
            if (it != saved_.end())
                setenv(var, it->second.c_str(), 1);
            else
                unsetenv(var);
        }
    }
    static constexpr const char* kVars[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::map<std::string, std::string> saved_;
};

TEST_F(CultureEnvironment, FirstSetVariableWinsInPosixOrder) {
    EXPECT_EQ(Culture::FromEnvironment().Name(), "en-US");  // nothing set
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name(), "fr-FR");
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name(), "de-DE");
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name(), "en-GB");
    setenv("LC_ALL", "", 1);  // empty counts as unset
    // With LC_ALL empty the search moves on to LC_NUMERIC, still de_DE from above, and does not
    // drop straight to LANG, which is fr_FR.
    EXPECT_EQ(Culture::FromEnvironment().Name(), "de-DE");
}

TEST_F(CultureEnvironment, PosixNamesAreInvariantUnknownIsEnglish) {
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_TRUE(Culture::FromEnvironment().IsInvariant());
    setenv("LANG", "POSIX", 1);
    EXPECT_TRUE(Culture::FromEnvironment().IsInvariant());
    setenv("LANG", "xx_YY.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name(), "en-US");
    setenv("LANG", "de_AT.UTF-8", 1);  // a known language keeps its separators
    EXPECT_EQ(Culture::FromEnvironment().Name(), "de-DE");
}

TEST_F(CultureEnvironment, CommandLineBeatsEnvironmentUnknownNameIsLogged) {
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Culture::Resolve("fr-FR").Name(), "fr-FR");
    EXPECT_EQ(Culture::Resolve(std::nullopt).Name(), "de-DE");
    // The capture has to exist before the Resolve call whose message it should hold. The unknown
    // name then falls through to LANG, giving de-DE and not the en-US default.
    LogCapture log;
    EXPECT_EQ(Culture::Resolve("klingon").Name(), "de-DE");
    EXPECT_TRUE(log.Contains("klingon"));
}

}  // namespace
}  // namespace bt
