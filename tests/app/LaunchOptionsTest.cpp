/*
 * Feeds argument lists to LaunchOptions::Parse and checks which of three answers comes back:
 * filled options, a request for help, or an error text. The options are tested as a boolean before
 * they are read, since a help request or a bad flag leaves them empty. The usage page is checked
 * as text, with a window flag group handed in by the caller. Parsing needs no engine, window or
 * level file here, so file names such as cave.txt are plain strings.
 */
#include <gtest/gtest.h>

#include "app/LaunchOptions.h"

namespace {

using tg::LaunchOptions;

TEST(LaunchOptions, ReadsTheGameFlags) {
    // Values at the edges are used on purpose: 0 is the lowest number of lives accepted and
    // 4294967295 is the largest seed that fits 32 unsigned bits. --touch takes no value, so the
    // --ads after it must still be read as a flag of its own.
    const auto r = LaunchOptions::Parse({"--level", "cave.txt", "--timer", "30", "--lives", "0", "--seed", "4294967295",
                                         "--record", "run.txt", "--state-out", "state.json", "--input", "keys.win",
                                         "--ui-out", "ui.json", "--touch", "--ads", "slow"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->levelPath, "cave.txt");
    EXPECT_EQ(r.options->timer, 30);
    EXPECT_EQ(r.options->lives, 0);
    EXPECT_EQ(r.options->seed, 4294967295u);
    EXPECT_EQ(r.options->recordPath, "run.txt");
    EXPECT_EQ(r.options->stateOutPath, "state.json");
    EXPECT_EQ(r.options->inputPath, "keys.win");
    EXPECT_EQ(r.options->uiOutPath, "ui.json");
    EXPECT_TRUE(r.options->touch);
    EXPECT_EQ(r.options->ads, "slow");

    // An empty argument list is valid and yields the defaults. Seed and countdown stay unset
    // instead of becoming 0, so a caller can tell "not given" from a given 0.
    const auto d = LaunchOptions::Parse({});
    ASSERT_TRUE(d.options);
    EXPECT_EQ(d.options->timer, 120);
    EXPECT_EQ(d.options->lives, 3);
    EXPECT_FALSE(d.options->seed);
    EXPECT_TRUE(d.options->scene.empty());
    EXPECT_TRUE(d.options->uiOutPath.empty());
    EXPECT_FALSE(d.options->touch);
    EXPECT_EQ(d.options->ads, "ok");
    EXPECT_EQ(d.options->analytics, "ok");
    EXPECT_EQ(d.options->signIn, "ok");
    EXPECT_FALSE(d.options->adCountdown);
}

TEST(LaunchOptions, HelpIsAskedAndThePageListsTheFlagsOfBothGroups) {
    // --help wins over the valid --level before it: no options come back, and the empty error
    // keeps help apart from a failure.
    const auto r = LaunchOptions::Parse({"--level", "cave.txt", "--help"});
    EXPECT_TRUE(r.help);
    EXPECT_FALSE(r.options);
    EXPECT_TRUE(r.error.empty());

    eng::ArgParser window;
    bool fullscreen = false;
    window.Group("window flags:", {eng::Flag::Switch("--fullscreen", &fullscreen, "fill the screen")});
    const std::string page = LaunchOptions::Usage(window);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check.
    EXPECT_EQ(page.rfind("usage: tumblegrot [window flags] [game flags]\n       tumblegrot sim --level FILE", 0), 0u)
        << page;
    for (const char* part :
         {"\n       tumblegrot gen --size", "\nwindow flags:\n  --fullscreen", "\ngame flags:\n  --scene NAME",
          "--ui-out FILE", "--ads ok|fail|slow|off", "--touch", "--input FILE", "--help"})
        EXPECT_NE(page.find(part), std::string::npos) << part << " in:\n" << page;
    EXPECT_LT(page.find("window flags:"), page.find("game flags:"));
}

TEST(LaunchOptions, ReadsTheServiceSwitches) {
    const auto r =
        LaunchOptions::Parse({"--ads", "slow", "--analytics", "off", "--sign-in", "fail", "--ad-countdown", "1"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->ads, "slow");
    EXPECT_EQ(r.options->analytics, "off");
    EXPECT_EQ(r.options->signIn, "fail");
    EXPECT_EQ(r.options->adCountdown, 1);
}

TEST(LaunchOptions, RejectsBadFlagsNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The expected texts are fragments, found anywhere in the error. A seed of 4294967296 is one
    // past the largest, and --timer 10 is a good number that still fails without --level.
    const Case cases[] = {
        {{"--level"}, "--level needs a value"},
        {{"--level", "a.txt", "--timer", "ten"}, "--timer needs a whole number, got 'ten'"},
        {{"--level", "a.txt", "--lives", "-1"}, "--lives must be between 0 and"},
        {{"--seed", "4294967296"}, "--seed must be between 0 and 4294967295"},
        {{"--timer", "10"}, "--timer needs --level FILE"},
        {{"--level", "a.txt", "--scene", "main menu"}, "cannot be used with --scene"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--record", ""}, "--record needs a non-empty value"},
        {{"--ui-out", ""}, "--ui-out needs a non-empty value"},
        {{"--ads", "sometimes"}, "--ads must be one of ok, fail, slow, off, got 'sometimes'"},
        {{"--touch", "yes"}, "unknown argument 'yes'"},
        {{"--analytics"}, "--analytics needs a value"},
        {{"--sign-in", "slow"}, "--sign-in must be one of ok, fail, got 'slow'"},
        {{"--ad-countdown", "two"}, "--ad-countdown needs a whole number"},
    };
    for (const Case& c : cases) {
        const auto r = LaunchOptions::Parse(c.args);
        EXPECT_FALSE(r.options) << c.error;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
    }
}

}  // namespace
