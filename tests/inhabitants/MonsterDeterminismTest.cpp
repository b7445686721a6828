// The same level and seed give the same cave step for step; another seed, another cave.
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "engine/Random.h"
#include "inhabitants/MonsterTestSupport.h"

namespace {

// A 20 x 12 open room with four ants of both colonies, a mole, a miner bot and a slug.
const tg::LevelLines kRoom{
    "####################", "#@.................#", "#..................#", "#...a.........g....#",
    "#..................#", "#.......m..........#", "#..................#", "#....r.......s.....#",
    "#..................#", "#...g.........a....#", "#..................#", "####################",
};

class MonsterDeterminismTest : public tgtest::InhabitantTest {
protected:
    tg::LevelLines RunRoom(uint32_t seed) {
        eng::Random::Shared().InitState(seed);
        Reload(kRoom);
        Start();
        StepTo(600);
        return Lines();
    }
};

TEST_F(MonsterDeterminismTest, TheStepLoopRepeatsExactlyForOneSeed) {
    const tg::LevelLines first = RunRoom(1);
    EXPECT_EQ(RunRoom(1), first);
    EXPECT_NE(RunRoom(2), first);
    EXPECT_NE(first, kRoom);  // they did move
}

// The sim tool with the real hero: 150 steps of limbo and grow-in, one order against the
// wall (the first order), then 600 steps.
TEST(MonsterSimDeterminism, SimRepeatsForOneSeedAndDiffersForAnother) {
    tgtest::ScratchDir dir;
    std::string text;
    for (const std::string& line : kRoom) text += line + "\n";
    const std::string level = dir.Write("room.txt", text);
    const std::string input = dir.Write("input.txt", "160 -\n1 L\n600 -\n");
    auto lines = [&](const char* seed) {
        const tgtest::SimResult r = tgtest::RunSim({"--level", level, "--input", input, "--seed", seed});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.status == 0 ? r.Json()["lines"] : nlohmann::json();
    };
    const nlohmann::json first = lines("1");
    ASSERT_TRUE(first.is_array());
    EXPECT_EQ(lines("1"), first);
    EXPECT_NE(lines("2"), first);
    tg::PlayState::Current = tg::PlayState{};  // no level left waiting for later suites
}

}  // namespace
