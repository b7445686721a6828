// Boulders and diamonds that nothing can move lie dormant after a load: the entity alone, in
// its cell and in the registry, without an object, until something asks the cave for it.
#include <string>
#include <vector>

#include "engine/BoxTrigger.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "inhabitants/Diamond.h"
#include "world/StepTestSupport.h"

namespace {

using eng::Vec2i;
using tg::Entity;

class DormantEntityTest : public tgtest::CaveTest {
protected:
    void SetUp() override {
        tgtest::CaveTest::SetUp();
        // Far from every test level, so that nothing is built because the camera shows it.
        LookAt({-1000, -1000});
    }
    void LookAt(eng::Vec2 at) { camera->transform().SetPosition({at.x, at.y, -10}); }
    tg::Cave& Cave() { return gc->GetCave(); }
    const Entity* Peek(Vec2i cell) { return Cave().PeekEntityAt(cell); }
    bool IsDormant(Vec2i cell) {
        const Entity* e = Peek(cell);
        return e && e->IsDormant();
    }
    void ExpectBookkeepingHolds() {
        std::string problem;
        Cave().Registry().CheckBookkeeping(problem);
        Cave().CheckGrid(problem);
        EXPECT_EQ(problem, "");
    }
};

TEST_F(DormantEntityTest, WhatCannotMoveWhereTheLevelPutItLiesDormant) {
    struct Case {
        const char* what;
        tg::LevelLines lines;
        Vec2i cell;
        bool dormant;
    };
    const std::vector<Case> cases = {
        {"a boulder on earth", {"@-", "O-", "--"}, {0, 1}, true},
        {"a boulder over a void", {"@-", "O-", ".-"}, {0, 1}, false},
        {"a diamond on a wall between earth", {"-*-@", "-#--"}, {1, 1}, true},
        {"a diamond on a wall with a void side over a void", {".*-@", ".#--"}, {1, 1}, false},
        {"a diamond on a boulder, both sides earth", {"-*-@", "-O--", "----"}, {1, 2}, true},
        {"a boulder on a boulder with a void side over earth", {"-O.@", "-O--", "----"}, {1, 2}, true},
        {"a boulder on a boulder with a void side over a void", {"-O.@", "-O.-", "----"}, {1, 2}, false},
        {"a boulder resting on the hero", {"-O-", "-@-", "---"}, {1, 2}, true},
        {"a bonus, which is not of a dormant class", {"@-", "t-", "--"}, {0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gc->LoadLevel(c.lines);
        const Entity* e = Peek(c.cell);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->IsDormant(), c.dormant);
        EXPECT_EQ(e->HasOwner(), !c.dormant);
        // Dormant means asleep; what may move is awake, as every fresh entity.
        EXPECT_EQ(e->IsAwake(), !c.dormant);
        Step();  // the others start
        ExpectBookkeepingHolds();
    }
}

TEST_F(DormantEntityTest, AskingTheCaveForADormantEntityBuildsItInPlace) {
    Load({"@--", "O-*", "---"});
    StartCave();
    ASSERT_TRUE(IsDormant({0, 1}));
    Entity* raw = Cave().PeekEntityAt({0, 1});
    const tg::EntityHandle handle = raw->Handle();
    const int32_t place = raw->ListIndex;

    Entity* e = Cave().GetEntityAt({0, 1});
    EXPECT_EQ(e, raw);
    ASSERT_TRUE(e->HasOwner());
    EXPECT_FALSE(e->IsDormant());
    EXPECT_EQ(Cave().Registry().Get(handle), e);
    EXPECT_EQ(e->ListIndex, place);
    EXPECT_EQ(e->name(), "Boulder (0, 1)");
    EXPECT_EQ(e->transform().Position(), Cave().CellToWorld({0, 1}));
    ASSERT_NE(e->BoxCol(), nullptr);
    EXPECT_TRUE(e->BoxCol()->Resting());
    ASSERT_NE(e->SpriteRenderer(), nullptr);
    EXPECT_EQ(e->SpriteRenderer()->sprite, Template("Boulder").Sprite);
    EXPECT_FALSE(e->IsAwake());
    // The other one was not asked for.
    EXPECT_TRUE(IsDormant({2, 1}));
    Step(3);
    EXPECT_EQ(e->Cell(), (Vec2i{0, 1}));
    ExpectBookkeepingHolds();
}

TEST_F(DormantEntityTest, ADormantBoulderFallsOnceTheCellUnderItIsDug) {
    Load({"@--", "O--", "---", "---"});
    StartCave();
    ASSERT_TRUE(IsDormant({0, 2}));
    Cave().DigAt({0, 1}, false);
    EXPECT_FALSE(IsDormant({0, 2}));
    Step();
    auto* boulder = At<tg::FallingEntity>({0, 1});
    ASSERT_NE(boulder, nullptr);
    EXPECT_EQ(boulder->State(), tg::FallRollState::FALLING);
    ExpectBookkeepingHolds();
}

TEST_F(DormantEntityTest, ADiamondIsCollectedAtTheSameStepWhetherItWasBuiltEarlyOrWhenReached) {
    std::vector<int> collectedAt;
    for (const bool buildFirst : {false, true}) {
        SCOPED_TRACE(buildFirst ? "built before the first order" : "built when the hero reaches it");
        gc->LoadLevel({"@*-", "---"});
        ASSERT_TRUE(IsDormant({1, 1}));
        if (buildFirst) Cave().GetEntityAt({1, 1});
        StartCave();
        Hero()->orders.push_back({1, 0});
        int step = 0;
        while (Hero()->diamondsCollected == 0 && step < 100) {
            Step();
            ++step;
        }
        EXPECT_EQ(Hero()->diamondsCollected, 1);
        collectedAt.push_back(step);
    }
    EXPECT_EQ(collectedAt[0], collectedAt[1]);
}

TEST_F(DormantEntityTest, TheLevelTextHoldsDormantEntitiesWithoutBuildingThem) {
    const tg::LevelLines lines = {"@-*-", "O-O-", "----"};
    Load(lines);
    ASSERT_TRUE(IsDormant({0, 1}) && IsDormant({2, 2}));
    EXPECT_EQ(gc->CurrentLevelLines(), lines);
    EXPECT_TRUE(IsDormant({0, 1}) && IsDormant({2, 2}));
}

TEST_F(DormantEntityTest, TheCameraBuildsWhatItShowsAndLeavesTheRest) {
    // A long row of boulders on earth, the camera over its left end.
    const std::string row(200, 'O');
    Load({"@" + std::string(199, '-'), row, std::string(200, '-')});
    camera->orthographicSize = 3;
    LookAt(eng::Vec2(Cave().CellToWorld({5, 1}).x, Cave().CellToWorld({5, 1}).y));
    Step();
    EXPECT_FALSE(IsDormant({5, 1}));
    EXPECT_FALSE(IsDormant({0, 1}));
    EXPECT_TRUE(IsDormant({150, 1}));
    EXPECT_TRUE(IsDormant({199, 1}));
    ExpectBookkeepingHolds();
}

TEST_F(DormantEntityTest, ALoadOverDormantEntitiesFreesThemAndCountsTheNewOnes) {
    gc->LoadLevel({"@*-", "O-*", "---"});
    ASSERT_TRUE(IsDormant({1, 2}) && IsDormant({0, 1}));
    gc->LoadLevel({"@-", "*-", "--"});
    EXPECT_EQ(Peek({2, 1}), nullptr);
    ASSERT_TRUE(IsDormant({0, 1}));
    // Only the new level's diamond is to be collected.
    EXPECT_EQ(gc->DiamondsToCollect(), 1);
    Step();
    ExpectBookkeepingHolds();
}

}  // namespace
