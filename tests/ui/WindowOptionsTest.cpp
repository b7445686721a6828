// The window's command-line flags, read alone and in one pass with the game's.
#include <gtest/gtest.h>

#include "app/LaunchOptions.h"
#include "platform/sdl/WindowOptions.h"

using eng::sdl::WindowOptions;

TEST(WindowOptions, FlagsAreReadBesideTheGameFlags) {
    WindowOptions o;
    eng::ArgParser window;
    // Ties the window flags to o, so the values land there when the game's parser runs, not in its
    // result.
    window.Group("window flags:", WindowOptions::Flags(o));
    // Both sets of flags are mixed in one list: seed and scene come back in r.options, the rest
    // are written to o.
    const auto r = tg::LaunchOptions::Parse(
        {"--seed", "7", "--window", "2400x1080", "--fullscreen", "--data-dir", "/tmp/u", "--assets", "/opt/a",
         "--screenshot", "shot.png", "--frames", "30", "--scene", "play", "--dpi", "420"},
        window);
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_EQ(r.options->scene, "play");
    EXPECT_EQ(o.width, 2400);
    EXPECT_EQ(o.height, 1080);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.dataDir, "/tmp/u");
    EXPECT_EQ(o.assetsDir, "/opt/a");
    EXPECT_EQ(o.screenshotPath, "shot.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.dpi, 420);
    // A bad window value stops the one pass too.
    EXPECT_NE(tg::LaunchOptions::Parse({"--frames", "0"}, window).error.find("--frames"), std::string::npos);

    // An empty command line is valid and gives the defaults. Here frames stays 0, whereas
    // --screenshot without --frames makes it 1.
    const auto defaults = WindowOptions::Parse(std::vector<std::string>{});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->width, 1280);
    EXPECT_EQ(defaults.options->height, 720);
    EXPECT_EQ(defaults.options->frames, 0);
    EXPECT_EQ(defaults.options->dpi, 0);  // the system's
    // A screenshot alone is of the first frame.
    EXPECT_EQ(WindowOptions::Parse({"--screenshot", "a.png"}).options->frames, 1);
}

TEST(WindowOptions, BadValuesAreRefusedNamingTheFlag) {
    // The flag stands first in each row, so the loop can look for args[0] in the error. The rows
    // cover a value that is absent, empty, malformed, fractional, zero, negative or too large.
    const std::vector<std::vector<std::string>> bad = {
        {"--window"},      {"--window", "1280"}, {"--window", "0x720"}, {"--window", "12x9999999"}, {"--window", "axb"},
        {"--frames", "0"}, {"--frames", "-3"},   {"--frames", "2.5"},   {"--screenshot"},           {"--data-dir", ""},
        {"--dpi", "0"},    {"--dpi", "96.5"},    {"--dpi", "99999"},
    };
    for (const auto& args : bad) {
        const auto r = WindowOptions::Parse(args);
        // A row may hold the flag alone, so args[1] is read only after the size check.
        EXPECT_FALSE(r.options) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
    }
}
