// Boulders and diamonds that nothing can move lie dormant after a load: a place in the step
// order and a mark in their grid slot, no object, until something asks the cave for them.
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/BoxTrigger.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "inhabitants/Diamond.h"
#include "world/EntityFactory.h"
#include "world/FallingEntity.h"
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
    tg::Cave& Cave() { return *cave; }
    const Entity* Peek(Vec2i cell) { return Cave().PeekEntityAt(cell); }
    bool IsDormant(Vec2i cell) { return Cave().IsDormantAt(cell); }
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
        run->LoadLevel(c.lines);
        EXPECT_EQ(IsDormant(c.cell), c.dormant);
        const Entity* e = Peek(c.cell);
        if (c.dormant) {
            EXPECT_EQ(e, nullptr);  // nothing built
            const Entity* prototype = Cave().DormantPrototypeAt(c.cell);
            ASSERT_NE(prototype, nullptr);
            EXPECT_EQ(prototype->MapFileToken,
                      c.lines[c.lines.size() - 1 - static_cast<size_t>(c.cell.y)][static_cast<size_t>(c.cell.x)]);
        } else {
            // What may move is built and awake, as every fresh entity.
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->IsAwake());
        }
        Step();  // the others start
        ExpectBookkeepingHolds();
    }
}

TEST_F(DormantEntityTest, OneBuiltFromItsKindsPrototypeHasWhatItsTemplateGives) {
    for (const char* name : {"Boulder", "Diamond", "ExtraDiamond"}) {
        SCOPED_TRACE(name);
        const tg::EntityTemplate& tmpl = Template(name);
        const tg::EntityFactory::Class* cls = tg::EntityFactory::Find(tmpl.Class);
        ASSERT_NE(cls, nullptr);
        const auto prototype = tg::EntityFactory::CreateDormant(*cls, tmpl);
        const auto copied = tg::EntityFactory::CreateDormant(*cls, tmpl, prototype.get());
        ASSERT_TRUE(prototype && copied);
        auto* a = tg::FallingEntity::Of(prototype.get());
        auto* b = tg::FallingEntity::Of(copied.get());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(typeid(*a), typeid(*b));
        EXPECT_EQ(a->MapFileToken, b->MapFileToken);
        EXPECT_EQ(a->Kind, b->Kind);
        EXPECT_EQ(a->ExplosionTemplate, b->ExplosionTemplate);
        EXPECT_TRUE(a->ExplosionTint == b->ExplosionTint);
        EXPECT_EQ(a->MoveTime, b->MoveTime);
        EXPECT_EQ(a->RotateWhenFallingAndRolling, b->RotateWhenFallingAndRolling);
        EXPECT_EQ(a->RotationSpeed, b->RotationSpeed);
        EXPECT_EQ(a->FallLandSfx, b->FallLandSfx);
        EXPECT_TRUE(b->MayLieDormant());
        EXPECT_FALSE(b->HasOwner());
        EXPECT_TRUE(b->Handle().IsNull());
        EXPECT_EQ(b->Cell(), Entity::NOT_PLACED);
        if (auto* d = dynamic_cast<const tg::Diamond*>(a)) {
            auto* e = dynamic_cast<const tg::Diamond*>(b);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(d->IsRequiredToWinLevel, e->IsRequiredToWinLevel);
            EXPECT_EQ(d->DiamondCollectValue, e->DiamondCollectValue);
        }
    }
}

TEST_F(DormantEntityTest, AskingTheCaveForADormantEntityBuildsItInPlace) {
    Load({"@--", "O-*", "---"});
    StartCave();
    ASSERT_TRUE(IsDormant({0, 1}));
    const size_t objects = engine->ActiveScene().FindObjectsOfType<Entity>(true).size();

    Entity* e = Cave().GetEntityAt({0, 1});
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(IsDormant({0, 1}));
    EXPECT_EQ(Peek({0, 1}), e);
    EXPECT_EQ(e->Cell(), (Vec2i{0, 1}));
    // Its place in the step order: after the diamond on its right, before the hero's row.
    EXPECT_EQ(Cave().Registry().ListIndex(*e), 1);
    EXPECT_EQ(engine->ActiveScene().FindObjectsOfType<Entity>(true).size(), objects + 1);
    EXPECT_EQ(e->name(), "Boulder (0, 1)");
    EXPECT_EQ(e->transform().Position(), Cave().CellToWorld({0, 1}));
    ASSERT_NE(e->BoxCol(), nullptr);
    EXPECT_TRUE(e->BoxCol()->Resting());
    ASSERT_NE(e->SpriteRenderer(), nullptr);
    EXPECT_EQ(e->SpriteRenderer()->sprite, Template("Boulder").Sprite);
    // As its first turn left it.
    EXPECT_FALSE(e->IsAwake());
    EXPECT_TRUE(dynamic_cast<tg::FallingEntity*>(e)->IsAsleep());
    // The other one was not asked for.
    EXPECT_TRUE(IsDormant({2, 1}));
    Step(3);
    EXPECT_EQ(e->Cell(), (Vec2i{0, 1}));
    ExpectBookkeepingHolds();
}

// Probes skip dormant neighbours unbuilt: what a resting box can reach must be its own cell.
TEST_F(DormantEntityTest, ARestingBoxReachesNoNeighboursProbeSquare) {
    Load({"@---", "-O*-", "----"});
    // The two cells are neighbours, so each box is also tested against the square of the other.
    for (const Vec2i cell : {Vec2i{1, 1}, Vec2i{2, 1}}) {
        SCOPED_TRACE(cell.ToString());
        const Entity* e = Cave().GetEntityAt(cell);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->BoxCol(), nullptr);
        const eng::Rect box = e->BoxCol()->WorldBounds();
        // The box must overlap its own square but none of the four beside it. A larger box or
        // probe square would let a probe miss a neighbour it skipped as dormant.
        EXPECT_TRUE(box.Overlaps(Cave().ProbeSquare(cell)));
        for (const Vec2i d : {Vec2i{-1, 0}, Vec2i{1, 0}, Vec2i{0, -1}, Vec2i{0, 1}})
            EXPECT_FALSE(box.Overlaps(Cave().ProbeSquare(cell + d))) << (cell + d).ToString();
    }
}

// Waking builds nothing: the woken entity's turn builds it if it is to move, and one whose turn
// would only put it back to sleep stays as it lies.
TEST_F(DormantEntityTest, AWokenDormantEntityIsBuiltOnlyWhenItsTurnMovesIt) {
    struct Case {
        const char* what;
        tg::LevelLines lines;
        Vec2i cell;
        std::vector<Vec2i> dug;
        tg::FallRollState after;  // RESTING: still dormant
    };
    const std::vector<Case> cases = {
        {"the earth under it dug", {"@--", "O--", "---", "---"}, {0, 2}, {{0, 1}}, tg::FallRollState::FALLING},
        {"the earth beside it dug", {"@---", "-O--", "----"}, {1, 1}, {{2, 1}}, tg::FallRollState::RESTING},
        {"a diamond's side dug", {"@---", "-*--", "----"}, {1, 1}, {{0, 1}}, tg::FallRollState::RESTING},
        {"on a wall, its side and the cell under that dug",
         {"@---", "-O--", "-#--", "----"},
         {1, 2},
         {{2, 2}, {2, 1}},
         tg::FallRollState::ROLLING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run->LoadLevel(c.lines);
        StartCave();
        ASSERT_TRUE(IsDormant(c.cell));
        for (const Vec2i d : c.dug) Cave().DigAt(d, false);
        EXPECT_TRUE(IsDormant(c.cell));
        Step();
        ExpectBookkeepingHolds();
        if (c.after == tg::FallRollState::RESTING) {
            EXPECT_TRUE(IsDormant(c.cell));
            EXPECT_EQ(Cave().Registry().AwakeCount(), 1u);  // the hero only
            continue;
        }
        EXPECT_FALSE(IsDormant(c.cell));
        const auto* f = dynamic_cast<const tg::FallingEntity*>(
            Peek(c.cell + (c.after == tg::FallRollState::FALLING ? Vec2i{0, -1} : Vec2i{1, 0})));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->State(), c.after);
    }
}

// One that moved and came to rest lies dormant again once a turn of its found nothing to do,
// and is built again as it was: its picture's turn and the way it spins kept.
TEST_F(DormantEntityTest, WhatRestsOnAFallingOneIsBuiltWhileTheCaveWaits) {
    // A column over a void, and a boulder on earth beside it.
    run->LoadLevel({"@---", "O---", "O-O-", "O---", ".---"});
    EXPECT_FALSE(IsDormant({0, 1}));  // it falls at the first order: built at the load
    EXPECT_TRUE(IsDormant({0, 2}));
    Step();  // the cave waits for the first order
    for (const Vec2i cell : {Vec2i{0, 2}, Vec2i{0, 3}}) {
        EXPECT_FALSE(IsDormant(cell));
        const auto* f = dynamic_cast<const tg::FallingEntity*>(Peek(cell));
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->IsAwake());
        EXPECT_EQ(f->State(), tg::FallRollState::RESTING);
    }
    EXPECT_TRUE(IsDormant({2, 2})) << "nothing it rests on moves";
    ExpectBookkeepingHolds();
    StartCave();  // the column falls together
    for (const Vec2i cell : {Vec2i{0, 0}, Vec2i{0, 1}, Vec2i{0, 2}}) {
        const auto* f = dynamic_cast<const tg::FallingEntity*>(Peek(cell));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->State(), tg::FallRollState::FALLING);
    }
    ExpectBookkeepingHolds();
}

TEST_F(DormantEntityTest, AnEntityThatCameToRestLiesDormantAgainAfterAQuietTurn) {
    Load({"@---", "O---", ".---", "----"});
    const auto* falling = dynamic_cast<const tg::FallingEntity*>(Peek({0, 2}));
    ASSERT_NE(falling, nullptr);  // it hangs over a void: built at the load
    const tg::EntityHandle handle = falling->Handle();
    const std::string name = falling->name();
    StartCave();
    // It falls into (0, 1) and lands; the step after the one it fell asleep in, it lies down.
    float turn = 0;
    for (int step = 0; step < 100 && Cave().Registry().Get(handle); ++step) {
        if (falling->IsAsleep()) turn = falling->PictureTurn();
        Step();
    }
    ASSERT_EQ(Cave().Registry().Get(handle), nullptr);
    ASSERT_TRUE(IsDormant({0, 1}));
    EXPECT_EQ(Peek({0, 1}), nullptr);
    ExpectBookkeepingHolds();
    const Entity* built = Cave().GetEntityAt({0, 1});
    ASSERT_NE(built, nullptr);
    const auto* f = dynamic_cast<const tg::FallingEntity*>(built);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->State(), tg::FallRollState::RESTING);
    EXPECT_TRUE(f->IsAsleep());
    EXPECT_FALSE(f->IsAwake());
    // A fall turns its picture clockwise on every step of the glide.
    EXPECT_LT(turn, 0.f);
    EXPECT_EQ(f->PictureTurn(), turn);
    EXPECT_TRUE(f->TurnsRight());
    EXPECT_NE(built->name(), name);  // named after the cell it is built in
    ExpectBookkeepingHolds();
}

// What keeps one that came to rest built: the camera showing it, somebody listening for its
// removal.
TEST_F(DormantEntityTest, WhatIsShownOrWatchedStaysBuilt) {
    struct Case {
        const char* what;
        std::function<void(Entity&)> keep;  // done to it while it falls
        bool laterDormant;                  // dormant some steps after the keeping ends
    };
    std::vector<eng::Subscription> watching;
    const std::vector<Case> cases = {
        {"shown by the camera",
         [&](Entity& e) {
             camera->orthographicSize = 3;
             LookAt({e.transform().Position().x, e.transform().Position().y});
         },
         true},
        {"watched", [&](Entity& e) { watching.push_back(e.OnEntityRemoved.Subscribe([](Entity&) {})); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookAt({-1000, -1000});
        watching.clear();
        run->LoadLevel({"@---", "O---", ".---", "----"});
        Entity* e = Cave().GetEntityAt({0, 2});
        ASSERT_NE(e, nullptr);
        c.keep(*e);
        StartCave();
        Step(40);
        EXPECT_FALSE(IsDormant({0, 1}));
        EXPECT_EQ(Peek({0, 1}), e);
        LookAt({-1000, -1000});
        Step(3);
        EXPECT_EQ(IsDormant({0, 1}), c.laterDormant);
        ExpectBookkeepingHolds();
    }
}

TEST_F(DormantEntityTest, ADiamondIsCollectedAtTheSameStepWhetherItWasBuiltEarlyOrWhenReached) {
    std::vector<int> collectedAt;
    for (const bool buildFirst : {false, true}) {
        SCOPED_TRACE(buildFirst ? "built before the first order" : "built when the hero reaches it");
        // The diamond above stays dormant, its place in the order moving down as the first goes.
        run->LoadLevel({"---*", "@*--", "----"});
        ASSERT_TRUE(IsDormant({1, 1}) && IsDormant({3, 2}));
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
        Step(2);
        EXPECT_TRUE(IsDormant({3, 2}));
        ExpectBookkeepingHolds();
    }
    EXPECT_EQ(collectedAt[0], collectedAt[1]);
}

TEST_F(DormantEntityTest, TheLevelTextHoldsDormantEntitiesWithoutBuildingThem) {
    const tg::LevelLines lines = {"@-*-", "O-O-", "----"};
    Load(lines);
    ASSERT_TRUE(IsDormant({0, 1}) && IsDormant({2, 2}));
    EXPECT_EQ(run->CurrentLevelLines(), lines);
    EXPECT_TRUE(IsDormant({0, 1}) && IsDormant({2, 2}));
}

TEST_F(DormantEntityTest, TheCameraBuildsWhatItShowsAndLeavesTheRest) {
    // A long row of boulders on earth, the camera over its left end.
    const std::string row(200, 'O');
    // The whole row rests on earth, so without a camera near it every boulder would stay dormant.
    Load({"@" + std::string(199, '-'), row, std::string(200, '-')});
    camera->orthographicSize = 3;
    // The camera is moved after the load and takes effect in the step below, so dormancy is
    // checked only after that step.
    LookAt(eng::Vec2(Cave().CellToWorld({5, 1}).x, Cave().CellToWorld({5, 1}).y));
    Step();
    EXPECT_FALSE(IsDormant({5, 1}));
    EXPECT_FALSE(IsDormant({0, 1}));
    EXPECT_TRUE(IsDormant({150, 1}));
    EXPECT_TRUE(IsDormant({199, 1}));
    ExpectBookkeepingHolds();
}

TEST_F(DormantEntityTest, ClearingTheRegistryLeavesTheirCellsEmpty) {
    Load({"@-", "O-", "--"});
    ASSERT_TRUE(IsDormant({0, 1}));
    ClearRegistry();
    EXPECT_FALSE(IsDormant({0, 1}));
    EXPECT_TRUE(Cave().IsCellFree({0, 1}));
    EXPECT_EQ(Cave().GetEntityAt({0, 1}), nullptr);
}

TEST_F(DormantEntityTest, ALoadOverDormantEntitiesFreesThemAndCountsTheNewOnes) {
    run->LoadLevel({"@*-", "O-*", "---"});
    ASSERT_TRUE(IsDormant({1, 2}) && IsDormant({0, 1}));
    run->LoadLevel({"@-", "*-", "--"});
    EXPECT_EQ(Peek({2, 1}), nullptr);
    ASSERT_TRUE(IsDormant({0, 1}));
    // Only the new level's diamond is to be collected.
    EXPECT_EQ(run->DiamondsToCollect(), 1);
    Step();
    ExpectBookkeepingHolds();
}

}  // namespace
