// Miner bots: stretches of at most TravelCells cells and long rests, pushing sideways only,
// digging and waiting, turning aside when stuck.
#include <string>
#include <vector>

#include "inhabitants/MinerBotMonster.h"
#include "inhabitants/MonsterTestSupport.h"
#include "world/FallingEntity.h"

namespace {

using eng::Vec2i;
using tg::MinerBotMonster;

using tgtest::kRight;
using tgtest::kUp;

class MinerBotTest : public tgtest::InhabitantTest {};

TEST_F(MinerBotTest, WalksFiveCellsThenRestsFiveSecondsAndGoesOnTheSameWay) {
    Load({"###########@", "#r.........#", "############"});
    Steer({1, 1}, kRight);
    Start();
    // MoveTime 0.5 s: a move ends in its 26th step and the next one starts in that step.
    StepTo(1 + 5 * 26);
    auto* bot = At<MinerBotMonster>({6, 1});
    ASSERT_NE(bot, nullptr);
    EXPECT_FALSE(bot->IsMoving());
    EXPECT_EQ(bot->TravelCounter(), 0);
    EXPECT_DOUBLE_EQ(bot->IdleTimer(), 5.0);
    EXPECT_EQ(bot->AnimToPlayWhenIdle(), "idle");
    StepTo(131 + 249);
    EXPECT_FALSE(bot->IsMoving());
    StepTo(131 + 250);
    EXPECT_TRUE(bot->IsMoving());
    EXPECT_EQ(bot->Cell(), Vec2i(7, 1));
    EXPECT_EQ(bot->TravelCounter(), 1);
}

TEST_F(MinerBotTest, PushesSidewaysOnlyWhenTheCellBeyondIsFree) {
    struct Case {
        std::string name;
        tg::LevelLines level;  // the bot at (1, 1), facing `facing`
        Vec2i facing;
        Vec2i boulder;
        bool pushed;
    };
    const std::vector<Case> cases{
        {"sideways, free beyond", {"#####@", "#rO..#", "######"}, kRight, {2, 1}, true},
        {"sideways, earth beyond", {"#####@", "#rO-.#", "######"}, kRight, {2, 1}, false},
        {"sideways, an item beyond", {"#####@", "#rOb.#", "######"}, kRight, {2, 1}, false},
        {"upwards never", {"#.#..@", "#O#...", "#r#...", "######"}, kUp, {1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(c.level);
        const Vec2i botCell{1, 1};
        Steer(botCell, c.facing);
        auto* boulder = At<tg::FallingEntity>(c.boulder);
        ASSERT_NE(boulder, nullptr);
        Start();
        auto* bot = At<MinerBotMonster>(botCell);
        ASSERT_NE(bot, nullptr);
        EXPECT_FALSE(bot->IsMoving());  // it stays where it is either way
        EXPECT_EQ(boulder->IsMoving(), c.pushed);
        if (c.pushed) {
            EXPECT_EQ(boulder->Cell(), c.boulder + kRight);
            EXPECT_EQ(AnimOf(bot), "push");
            EXPECT_EQ(SoundsOf("push"), 1u);
            EXPECT_DOUBLE_EQ(bot->IdleTimer(), 0.5);
        } else {
            // It cannot dig a cell that holds an entity either: it turns aside and rests.
            EXPECT_NE(bot->Direction(), c.facing);
            EXPECT_DOUBLE_EQ(bot->IdleTimer(), 5.0);
        }
    }
}

TEST_F(MinerBotTest, DigsEarthAndWaitsBeforeWalkingIn) {
    Load({"####@", "#r-.#", "#####"});
    Steer({1, 1}, kRight);
    Start();
    auto* bot = At<MinerBotMonster>({1, 1});
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(TileAt({2, 1}), tg::TileType::VOID);
    EXPECT_EQ(digAnimations, 1);
    EXPECT_FALSE(bot->IsMoving());
    EXPECT_EQ(bot->AnimToPlayWhenIdle(), "dig");
    EXPECT_EQ(bot->TravelCounter(), 0);  // digging is no travel
    StepTo(26);
    EXPECT_TRUE(bot->IsMoving());
    EXPECT_EQ(bot->TravelCounter(), 1);
}

TEST_F(MinerBotTest, TurnsTowardsTheOnlyOpenSide) {
    struct Case {
        tg::LevelLines level;  // the bot at (2, 1) facing up into a wall
        Vec2i turnedTo;
    };
    const std::vector<Case> cases{
        {{"#####@", "#.r###", "######"}, {-1, 0}},  // free on the left
        {{"#####@", "#-r###", "######"}, {-1, 0}},  // earth counts as open
        {{"#####@", "##r.##", "######"}, {1, 0}},
    };
    for (const Case& c : cases) {
        Reload(c.level);
        Steer({2, 1}, kUp);
        Start();
        EXPECT_EQ(At<MinerBotMonster>({2, 1})->Direction(), c.turnedTo);
    }
}

}  // namespace
