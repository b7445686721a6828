// The launch's random numbers: without --seed the shared generator starts from the launch's
// own entropy, so the main menu's first adventure seed differs from launch to launch; with
// --seed it is the same every time, and so is every level start's seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "app/LaunchSeed.h"
#include "engine/Random.h"
#include "levels/LevelsPack.h"
#include "play/PlaySeed.h"

namespace {

class LaunchSeedTest : public ::testing::Test {
protected:
    void SetUp() override { saved = eng::Random::Shared().GetState(); }
    void TearDown() override { eng::Random::Shared().SetState(saved); }

    // The first adventure seed a menu would draw after a launch with this seed or entropy.
    static int32_t FirstAdventureSeed(std::optional<uint32_t> fixed, uint32_t entropy) {
        tg::PlaySeed seeds;
        eng::Random::Shared().InitState(1);  // as at process start
        tg::SeedLaunch(fixed, seeds, [entropy]() mutable { return entropy++; });
        return tg::LevelsPack::RandomAdventureSeed();
    }
    eng::Random::State saved;
};

TEST_F(LaunchSeedTest, EachLaunchDrawsItsOwnFirstAdventureUnlessTheSeedIsFixed) {
    eng::Random::Shared().InitState(1);
    const int32_t atProcessStart = tg::LevelsPack::RandomAdventureSeed();
    const int32_t a = FirstAdventureSeed(std::nullopt, 1000), b = FirstAdventureSeed(std::nullopt, 2000);
    EXPECT_NE(a, b);
    EXPECT_NE(a, atProcessStart);
    EXPECT_NE(b, atProcessStart);
    EXPECT_EQ(FirstAdventureSeed(5, 1000), FirstAdventureSeed(5, 2000));
}

TEST_F(LaunchSeedTest, TheLevelStartsFollowTheLaunchSeedOrTheFixedOne) {
    tg::PlaySeed seeds;
    int asked = 0;
    tg::SeedLaunch(std::nullopt, seeds, [&asked] { return 40u + static_cast<uint32_t>(asked++); });
    EXPECT_EQ(seeds.SeedLevelStart(), 40u);
    EXPECT_EQ(seeds.SeedLevelStart(), 41u);

    asked = 0;
    tg::SeedLaunch(7u, seeds, [&asked] { return static_cast<uint32_t>(++asked); });
    EXPECT_EQ(asked, 0) << "a fixed seed needs no entropy";
    EXPECT_EQ(seeds.SeedLevelStart(), 7u);
    EXPECT_EQ(seeds.SeedLevelStart(), 7u);
}

}  // namespace
