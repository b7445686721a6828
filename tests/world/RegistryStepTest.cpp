// The registry of entities and the order of the simulation step.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "StepTestSupport.h"
#include "engine/Log.h"
#include "levels/GameOptions.h"
#include "play/GameContext.h"

namespace {

using eng::Vec2i;
using tgtest::StillEntity;
using tgtest::TestHero;

class RegistryTest : public tgtest::CaveTest {
protected:
    // Every registered entity once, at the index it records, in step order.
    void ExpectConsistentRegistry() {
        const auto& reg = SortedEntities();
        std::set<const tg::Entity*> seen;
        for (size_t i = 0; i < reg.size(); ++i) {
            EXPECT_EQ(cave->Registry().ListIndex(*reg[i]), static_cast<int32_t>(i));
            EXPECT_TRUE(seen.insert(reg[i]).second) << "twice in the registry";
            if (i > 0) {
                EXPECT_LE(tg::EntityRegistry::CompareEntitiesByCoordinates(reg[i - 1], reg[i]), 0);
            }
        }
    }
    std::vector<Vec2i> RegistryCells() const {
        std::vector<Vec2i> cells;
        for (const tg::Entity* e : SortedEntities()) cells.push_back(e->Cell());
        return cells;
    }
};

TEST_F(RegistryTest, CompareRunsBottomRowFirstEachRowRightToLeft) {
    Load({"......", "......"});
    struct Case {
        Vec2i a, b;
        int expected;
    };
    const std::vector<Case> cases{
        {{3, 0}, {5, 0}, 1}, {{5, 0}, {3, 0}, -1}, {{0, 1}, {5, 0}, 1}, {{5, 0}, {0, 1}, -1}, {{2, 1}, {2, 1}, 0},
    };
    StillEntity* a = dynamic_cast<StillEntity*>(cave->Registry().SpawnEntity(Template("MonsterMole"), {0, 0}));
    StillEntity* b = dynamic_cast<StillEntity*>(cave->Registry().SpawnEntity(Template("MonsterMole"), {1, 0}));
    ASSERT_TRUE(a && b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        a->SetCell({4, 1});  // out of the way, so the two can take any pair of cells
        b->SetCell(c.b);
        a->SetCell(c.a);
        EXPECT_EQ(tg::EntityRegistry::CompareEntitiesByCoordinates(a, b), c.expected);
    }
}

TEST_F(RegistryTest, FirstStepSortsTheRegistryAndMovesAreResortedBySwaps) {
    Load({"m....m", "...m.m", "@....."});  // hero at (0, 0); others at (3, 1), (5, 1), (0, 2), (5, 2)
    Step();
    EXPECT_TRUE(cave->Registry().DoneFirstUpdate());
    EXPECT_EQ(RegistryCells(), (std::vector<Vec2i>{{0, 0}, {5, 1}, {3, 1}, {5, 2}, {0, 2}}));
    ExpectConsistentRegistry();
    EXPECT_TRUE(EntitiesToSort().empty());

    // (0, 2) moves to (4, 0): the next step moves it to the front by adjacent swaps.
    At<StillEntity>({0, 2})->SetCell({4, 0});
    Step();
    EXPECT_EQ(RegistryCells(), (std::vector<Vec2i>{{4, 0}, {0, 0}, {5, 1}, {3, 1}, {5, 2}}));
    ExpectConsistentRegistry();
}

TEST_F(RegistryTest, TwoNeighboursMovingInTheSameStepEndInStepOrder) {
    // (5, 0) and (4, 0) both go up a row in one step. Re-sorted one at a time, the first stops
    // at the second (not yet in place) and keeps the front while (3, 0) and (9, 1) belong there.
    Load({".........m", "...mmm...."});
    Step();
    ASSERT_EQ(RegistryCells(), (std::vector<Vec2i>{{5, 0}, {4, 0}, {3, 0}, {9, 1}}));
    At<StillEntity>({5, 0})->SetCell({5, 1});
    At<StillEntity>({4, 0})->SetCell({4, 1});
    Step();
    EXPECT_EQ(RegistryCells(), (std::vector<Vec2i>{{3, 0}, {9, 1}, {5, 1}, {4, 1}}));
    ExpectConsistentRegistry();
    std::string problem;
    EXPECT_GT(cave->Registry().CheckBookkeeping(problem), 0u);
    EXPECT_EQ(problem, "");
}

// Entities that end a step in one cell keep the order they had, as a stable sort of the whole
// registry would leave them: those from cells that acted earlier first, then the one that was
// there, then those from cells that acted later, then those new to the registry.
TEST_F(RegistryTest, EntitiesMeetingInOneCellKeepTheOrderTheyCameIn) {
    Load({"@m.....", "...mmm."});
    StartCave();
    auto* stays = At<StillEntity>({3, 0});
    auto* fromRight = At<StillEntity>({5, 0});
    auto* fromNextRight = At<StillEntity>({4, 0});
    auto* fromAbove = At<StillEntity>({1, 1});
    ASSERT_TRUE(stays && fromRight && fromNextRight && fromAbove);
    auto* newcomer = dynamic_cast<StillEntity*>(cave->Registry().SpawnEntity(Template("MonsterMole"), {6, 0}));
    ASSERT_NE(newcomer, nullptr);
    // Told in the opposite order of the one they end in: the registry's order decides, not this.
    newcomer->SetCell({3, 0});
    fromAbove->SetCell({3, 0});
    fromNextRight->SetCell({3, 0});
    fromRight->SetCell({3, 0});
    Step();
    const std::vector<tg::Entity*> expected{fromRight, fromNextRight, stays, fromAbove, newcomer, Hero()};
    EXPECT_EQ(SortedEntities(), expected);
    ExpectConsistentRegistry();
    // One of them leaves to the right (an earlier cell) and comes back: it is first again.
    fromAbove->SetCell({4, 0});
    Step();
    fromAbove->SetCell({3, 0});
    Step();
    EXPECT_EQ(SortedEntities(),
              (std::vector<tg::Entity*>{fromAbove, fromRight, fromNextRight, stays, newcomer, Hero()}));
    ExpectConsistentRegistry();
}

TEST_F(RegistryTest, TheGridCheckNamesASlotHoldingAnEntityRegisteredElsewhere) {
    Load({"..m", "m.m"});
    Step();
    std::string problem;
    EXPECT_EQ(cave->CheckGrid(problem), 3u);
    EXPECT_EQ(problem, "");
    auto* mole = At<StillEntity>({0, 0});
    ASSERT_NE(mole, nullptr);
    cave->SetEntityAt({1, 0}, mole);
    EXPECT_EQ(cave->CheckGrid(problem), 4u);
    EXPECT_EQ(problem, "grid slot (1, 0) holds '" + mole->name() + "', registered at (0, 0)");
}

TEST_F(RegistryTest, ThreeEntitiesOnTwoRowsAreOrderedBottomRowFirstRightToLeft) {
    Load({"m.....", "...m.m"});
    Step();
    EXPECT_EQ(RegistryCells(), (std::vector<Vec2i>{{5, 0}, {3, 0}, {0, 1}}));
}

TEST_F(RegistryTest, BeforeTheFirstOrderOnlyTheHeroActs) {
    Load({"O.m", "..@", "..."});  // a boulder hangs over empty space
    tg::Entity* boulder = At({0, 2});
    StillEntity* mole = At<StillEntity>({2, 2});
    Step(20);
    EXPECT_EQ(Hero()->turns, 20);
    EXPECT_EQ(mole->turns, 0);
    EXPECT_EQ(boulder->Cell(), (Vec2i{0, 2}));
    EXPECT_FALSE(cave->Registry().HasHeroActed());

    struct Events : tg::IAnalytics {
        std::vector<std::string> sent;
        void SendEvent(const std::string& name) override { sent.push_back(name); }
    } analytics;
    tg::GameContext context;
    context.SetOptions(tg::GameOptions::Current);
    context.SetAnalytics(&analytics);
    run->SetContext(context);
    const std::vector<std::string>& events = analytics.sent;
    Hero()->orders = {{0, 0}, {0, 0}};
    Step(2);
    EXPECT_TRUE(cave->Registry().HasHeroActed());
    EXPECT_EQ(events, (std::vector<std::string>{"e_p_start_level"}));  // the first order only
    EXPECT_EQ(mole->turns, 2);
    EXPECT_EQ(boulder->Cell(), (Vec2i{0, 1}));  // falling
}

TEST_F(RegistryTest, PausedStepDoesNothing) {
    Load({"O.", "..", "@."});
    StartCave();
    tg::Entity* boulder = SortedEntities()[1];
    const Vec2i cell = boulder->Cell();
    const int turns = Hero()->turns;
    cave->Registry().SetPaused(true);
    Step(30);
    EXPECT_EQ(Hero()->turns, turns);
    EXPECT_EQ(boulder->Cell(), cell);
    cave->Registry().SetPaused(false);
    Step();
    EXPECT_EQ(Hero()->turns, turns + 1);
}

TEST_F(RegistryTest, RemovedEntitiesAreSkippedAndCollectedAtTheEndOfTheStep) {
    Load({"m.m.m", "@...."});
    StartCave();
    StillEntity* left = At<StillEntity>({0, 1});
    StillEntity* mid = At<StillEntity>({2, 1});
    StillEntity* right = At<StillEntity>({4, 1});
    ASSERT_TRUE(left && mid && right);

    int raised = 0;
    const eng::Subscription removal = mid->OnEntityRemoved.Subscribe([&](tg::Entity&) { ++raised; });
    // Moves and is removed before the step: skipped by the re-sort and the pass, collected once.
    mid->SetCell({1, 0});
    mid->Remove();
    mid->Remove();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(EntitiesGarbage().size(), 1u);
    EXPECT_TRUE(cave->IsCellFree({1, 0}));  // its slot is free at once

    const int midTurns = mid->turns, leftTurns = left->turns;
    const std::string midName = mid->name();
    int midTurnsAfterStep = -1;
    // The collected object is freed at the end of the frame: look at it right after the step.
    engine->SetAfterStepHook([&] { midTurnsAfterStep = mid->turns; });
    Step();
    engine->SetAfterStepHook(nullptr);
    EXPECT_EQ(midTurnsAfterStep, midTurns);
    EXPECT_EQ(left->turns, leftTurns + 1);
    EXPECT_TRUE(EntitiesGarbage().empty());
    EXPECT_TRUE(EntitiesToSort().empty());
    EXPECT_EQ(SortedEntities().size(), 3u);
    ExpectConsistentRegistry();
    Step();  // the collected entity is gone from every list; nothing touches it again
    ExpectConsistentRegistry();
    EXPECT_EQ(engine->ActiveScene().Find(midName, true), nullptr);
}

TEST_F(RegistryTest, SpawnedEntitiesJoinBeforeTheNextStepAndActFromThen) {
    Load({"m..", "...", "@.."});
    StartCave();
    tg::Entity* spawned = cave->Registry().SpawnEntity(Template("MonsterMole"), {2, 0});
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "MonsterMole (2, 0)");
    EXPECT_EQ(SortedEntities().size(), 2u);
    Step();
    EXPECT_EQ(RegistryCells(), (std::vector<Vec2i>{{2, 0}, {0, 0}, {0, 2}}));
    EXPECT_EQ(dynamic_cast<StillEntity*>(spawned)->turns, 1);
    ExpectConsistentRegistry();
}

TEST_F(RegistryTest, SpawningOnAnOccupiedCellIsRefused) {
    Load({"m.", "@."});
    tg::Entity* occupant = At({0, 1});
    eng::LogCapture log;
    EXPECT_EQ(cave->Registry().SpawnEntity(Template("Boulder"), {0, 1}), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "spawning entity Boulder at cell (0, 1) but it is occupied by 'MonsterMole (0, 1)'"));
    EXPECT_EQ(At({0, 1}), occupant);
    // A removed entity still holding the slot blocks spawning too: there is no liveness test.
    occupant->Remove();
    cave->SetEntityAt({0, 1}, occupant);
    EXPECT_EQ(cave->Registry().SpawnEntity(Template("Boulder"), {0, 1}), nullptr);
    cave->ClearEntityAt({0, 1}, occupant);
}

TEST_F(RegistryTest, TheHeroIsForgottenOnceCollected) {
    Load({"..", "@."});
    StartCave();
    TestHero* hero = Hero();
    hero->Explode(tg::EntityDeath::EXPLOSION);
    EXPECT_EQ(cave->Registry().HeroEntity(), hero);  // removed, but not collected before the step's end
    Step();
    EXPECT_EQ(cave->Registry().HeroEntity(), nullptr);
    EXPECT_TRUE(SortedEntities().empty());
    Step();  // no hero turn, no crash
}

TEST_F(RegistryTest, EntitiesFreedInAStepLeaveOnlyNullHandlesBehind) {
    Load({"&m.", "@.."});
    StartCave();
    tg::EntityRegistry& registry = cave->Registry();
    TestHero* hero = Hero();
    tg::Entity* exit = At({0, 1});
    StillEntity* mole = At<StillEntity>({1, 1});
    ASSERT_TRUE(exit && mole && exit->Kind == tg::EntityKind::EXIT);
    const tg::EntityHandle heroHandle = hero->Handle(), exitHandle = exit->Handle(), moleHandle = mole->Handle();
    ASSERT_EQ(registry.HeroHandle(), heroHandle);
    ASSERT_EQ(registry.AllExits(), (std::vector<tg::EntityHandle>{exitHandle}));
    int heard = 0;
    eng::Subscription listener = mole->OnEntityRemoved.Subscribe([&](tg::Entity&) { ++heard; });

    // The mole moves (queued for re-sorting, in its new slot) and all three go in the same step.
    mole->SetCell({2, 1});
    mole->Remove();
    exit->Remove();
    hero->Explode(tg::EntityDeath::EXPLOSION);
    Step();

    for (const tg::EntityHandle h : {heroHandle, exitHandle, moleHandle}) {
        EXPECT_EQ(registry.Get(h), nullptr);
        const std::vector<tg::EntityHandle> sorted = registry.SortedEntities();
        for (const auto* list :
             {&sorted, &registry.EntitiesToSort(), &registry.EntitiesGarbage(), &registry.AllExits()})
            EXPECT_EQ(std::count(list->begin(), list->end(), h), 0);
    }
    EXPECT_TRUE(registry.HeroHandle().IsNull());
    EXPECT_EQ(cave->Registry().HeroEntity(), nullptr);
    for (const Vec2i c : {Vec2i{0, 0}, Vec2i{0, 1}, Vec2i{1, 1}, Vec2i{2, 1}}) EXPECT_EQ(cave->GetEntityAt(c), nullptr);
    EXPECT_EQ(heard, 1);
    listener.Cancel();  // the event went with the mole: ending the subscription touches nothing

    // A newcomer may take a freed slot of the table: the old handles still name nobody.
    tg::Entity* newcomer = cave->Registry().SpawnEntity(Template("MonsterMole"), {1, 1});
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(registry.Get(newcomer->Handle()), newcomer);
    for (const tg::EntityHandle h : {heroHandle, exitHandle, moleHandle}) EXPECT_EQ(registry.Get(h), nullptr);
}

TEST_F(RegistryTest, ClearRegistryDestroysEveryEntityAndResetsTheRun) {
    Load({"m*", "@O"});
    StartCave();
    EXPECT_EQ(run->DiamondsToCollect(), 1);
    ClearRegistry();
    EXPECT_TRUE(SortedEntities().empty());
    EXPECT_EQ(cave->Registry().HeroEntity(), nullptr);
    EXPECT_FALSE(cave->Registry().HasHeroActed());
    EXPECT_FALSE(cave->Registry().DoneFirstUpdate());
    EXPECT_EQ(run->DiamondsToCollect(), 0);
    Step();
    EXPECT_EQ(engine->ActiveScene().Find("Entities")->transform().ChildCount(), 0);
}

TEST_F(RegistryTest, RequiredDiamondsAndExitsAreCountedWhenTheyRegister) {
    Load({"*+*&", "@..&"});  // two diamonds, one extra diamond (not required), two exits
    Step();
    EXPECT_EQ(run->DiamondsToCollect(), 2);
    ASSERT_EQ(AllExits().size(), 2u);
    EXPECT_EQ(AllExits()[0]->Cell(), (Vec2i{3, 0}));  // order of registration: the level's order
    const auto* extra = At<tg::Diamond>({1, 1});
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->IsRequiredToWinLevel);
    EXPECT_EQ(extra->DiamondCollectValue, 2);
}

// Sleeps after every turn; its turn is told to the log and may wake others.
class Napper : public tg::Entity {
public:
    std::string tag;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onTurn;
    void UpdateEntity() override {
        log->push_back(tag);
        if (onTurn) onTurn();
        Sleep();
    }
    using Entity::SetCell;
};

// The step walks only the awake entities, yet exactly as a walk of the whole registry would:
// an entity woken by one acting before it takes its turn in the same step, one woken by an
// entity acting after it waits for the next step.
TEST_F(RegistryTest, SleepersActOnlyOnceWokenAndInTheStepsAWalkOfEveryEntityGives) {
    Load({"......", "@....."});
    std::vector<std::string> log;
    auto nap = [&](const std::string& tag, Vec2i cell) {
        eng::GameObject* o = engine->ActiveScene().CreateObject(tag, cave->EntitiesRoot);
        auto* n = o->AddComponent<Napper>();
        n->tag = tag;
        n->Kind = tg::EntityKind::MONSTER;
        n->log = &log;
        cave->Registry().Adopt(*n);
        n->SetCell(cell);
        return n;
    };
    Napper* a = nap("a", {5, 0});  // acts first (bottom row, right to left), then b, then c
    Napper* b = nap("b", {3, 0});
    Napper* c = nap("c", {2, 1});
    StartCave();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));  // awake from the start
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(cave->Registry().AwakeCount(), 1u);  // the hero

    int wakes = 0;
    a->onTurn = [&] {
        if (wakes++ == 0) c->Wake();  // later in the order: this very step
    };
    c->onTurn = [&] {
        if (wakes++ == 1) a->Wake();  // earlier: the next step
    };
    a->Wake();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    log.clear();
    b->Wake();
    b->Wake();  // twice is once
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    ExpectConsistentRegistry();
}

}  // namespace
