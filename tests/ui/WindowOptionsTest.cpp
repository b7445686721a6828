// The window's command-line flags, taken out of the arguments the game sees.
#include <gtest/gtest.h>

#include "platform/sdl/WindowOptions.h"

using eng::sdl::WindowOptions;

TEST(WindowOptions, FlagsAreReadAndTheRestIsKeptInOrder) {
    const auto r = WindowOptions::Parse({"--seed", "7", "--window", "2400x1080", "--fullscreen", "--data-dir", "/tmp/u",
                                         "--assets", "/opt/a", "--screenshot", "shot.png", "--frames", "30", "play"});
    ASSERT_TRUE(r.options) << r.error;
    const WindowOptions& o = *r.options;
    EXPECT_EQ(o.width, 2400);
    EXPECT_EQ(o.height, 1080);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.dataDir, "/tmp/u");
    EXPECT_EQ(o.assetsDir, "/opt/a");
    EXPECT_EQ(o.screenshotPath, "shot.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(r.rest, (std::vector<std::string>{"--seed", "7", "play"}));

    const auto defaults = WindowOptions::Parse(std::vector<std::string>{});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->width, 1280);
    EXPECT_EQ(defaults.options->height, 720);
    EXPECT_EQ(defaults.options->frames, 0);
    // A screenshot alone is of the first frame.
    EXPECT_EQ(WindowOptions::Parse({"--screenshot", "a.png"}).options->frames, 1);
}

TEST(WindowOptions, BadValuesAreRefusedNamingTheFlag) {
    const std::vector<std::vector<std::string>> bad = {
        {"--window"},      {"--window", "1280"}, {"--window", "0x720"}, {"--window", "12x9999999"}, {"--window", "axb"},
        {"--frames", "0"}, {"--frames", "-3"},   {"--frames", "2.5"},   {"--screenshot"},           {"--data-dir", ""},
    };
    for (const auto& args : bad) {
        const auto r = WindowOptions::Parse(args);
        EXPECT_FALSE(r.options) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
    }
}
