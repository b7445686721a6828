// The real hero: its states, orders (walking, digging, pushing, catching), the controls'
// threshold and diagonals, and dying exactly once.
#include <string>
#include <vector>

#include "engine/BoxTrigger.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "inhabitants/Bomb.h"
#include "inhabitants/Boulder.h"
#include "inhabitants/Diamond.h"
#include "world/GameTile.h"
#include "world/LevelRunTestSupport.h"

namespace {

using eng::Key;
using eng::Vec2i;
using tg::HeroState;
using tg::TileType;

// Tests run whole levels: Play loads one, StepUntilPlaying gets past the hero's appearance, Hold
// sets the keys that stay down over the following steps, and Step advances the cave. Level lines
// are written top row first while y counts up from the bottom row, so a boulder in the second of
// five lines stands at y = 3.
class HeroTest : public tgtest::LevelRunTest {
protected:
    TileType TileAt(Vec2i c) const { return cave->GetTileAt(c).Type; }
};

TEST_F(HeroTest, AppearsThroughLimboAndGrowInThenTakesOrders) {
    Play({"###", "#@#", "###"});
    tg::Hero* hero = Hero();
    ASSERT_NE(hero, nullptr);
    // In limbo the hero already exists and the camera already follows it, but it is hidden and its
    // box is off, so nothing can touch it yet.
    EXPECT_EQ(hero->State(), HeroState::LIMBO);
    EXPECT_FALSE(hero->SpriteRenderer()->Visible());
    EXPECT_FALSE(hero->BoxCol()->enabled());
    EXPECT_EQ(cameraFollow->Target(), &hero->transform());
    EXPECT_FALSE(exitArrow->gameObject().ActiveSelf());

    // LimboTime 2 s: the countdown reaches 0 after 100 steps, the 101st enters SPAWNING.
    Step(100);
    EXPECT_EQ(hero->State(), HeroState::LIMBO);
    Step();
    EXPECT_EQ(hero->State(), HeroState::SPAWNING);
    EXPECT_TRUE(hero->SpriteRenderer()->Visible());
    EXPECT_EQ(SoundsOf("spawn"), 1u);
    // The scale lags one step behind, as the limbo countdown does: 26 steps give 0.5, 50 steps
    // still leave the hero SPAWNING, and the 51st makes it PLAYING at full size.
    Step(26);  // half of the grow-in
    EXPECT_NEAR(hero->SpriteRenderer()->transform().localScale.x, 0.5f, 1e-4f);
    Step(24);
    EXPECT_EQ(hero->State(), HeroState::SPAWNING);
    Step();
    EXPECT_EQ(hero->State(), HeroState::PLAYING);
    EXPECT_TRUE(hero->BoxCol()->enabled());
    EXPECT_FLOAT_EQ(hero->SpriteRenderer()->transform().localScale.x, 1.f);
    // Appearing is no order. The flag has to stay false here, because a waiting cave is released
    // by the hero's first action.
    EXPECT_FALSE(cave->Registry().HasHeroActed());
}

// The same order is given twice, without and with Space. The earth goes in both cases, and only
// the hero's cell tells them apart: (2, 1) when it follows, (1, 1) when it digs from where it
// stands.
TEST_F(HeroTest, DigsAndEntersEarthInOneStepUnlessActionIsHeld) {
    struct Case {
        std::initializer_list<Key> keys;
        Vec2i heroCell;
    };
    for (const Case& c : {Case{{Key::Right}, {2, 1}}, Case{{Key::Right, Key::Space}, {1, 1}}}) {
        Play({"####", "#@-#", "####"});
        ASSERT_TRUE(StepUntilPlaying());
        Hold(c.keys);
        Step();
        EXPECT_EQ(TileAt({2, 1}), TileType::VOID);
        EXPECT_EQ(Hero()->Cell(), c.heroCell);
        // Cell() names the target from the first step of a move, so a hero that followed is
        // registered at (2, 1) while it is still on its way.
        EXPECT_EQ(Hero()->IsMoving(), c.heroCell == Vec2i(2, 1));
        EXPECT_EQ(SoundsOf("dig"), 1u);
        EXPECT_TRUE(cave->Registry().HasHeroActed());
        // Keys stay down until replaced, so they are released before the next case loads its
        // level.
        Hold({});
    }
}

TEST_F(HeroTest, HeldDirectionWalksCellAfterCellWithoutPause) {
    Play({"######", "#@...#", "######"});
    ASSERT_TRUE(StepUntilPlaying());
    Hold({Key::Right});
    // The first step only starts the move. With 12 more the hero is still bound for (2, 1), and
    // the 14th step in all registers it at (3, 1).
    Step();
    EXPECT_EQ(Hero()->Cell(), Vec2i(2, 1));
    // MoveTime 0.25 s ends in the 13th step of the move, which starts the next one at once.
    Step(12);
    EXPECT_EQ(Hero()->Cell(), Vec2i(2, 1));
    Step();
    EXPECT_EQ(Hero()->Cell(), Vec2i(3, 1));
    EXPECT_TRUE(Hero()->IsMoving());
}

TEST_F(HeroTest, StepsAreHeardQuietlyOnEveryCellItEntersDigOrNot) {
    Play({"#######", "#@..--#", "#######"});
    ASSERT_TRUE(StepUntilPlaying());
    Hold({Key::Right});
    // Moves start in steps 1, 14, 27 and 40, so 52 steps hold exactly four entries. The fourth is
    // still under way at the end, but its cell and its sounds count from its start.
    Step(4 * 13);  // four cells: two empty, two of earth
    Hold({});
    EXPECT_EQ(Hero()->Cell(), Vec2i(5, 1));
    EXPECT_EQ(SoundsOf("step"), 4u);
    EXPECT_EQ(SoundsOf("dig"), 2u);
    for (const eng::PlayedSound& s : platform->sounds) {
        if (s.clip == "step") {
            EXPECT_NEAR(s.pitch, 1.f, 0.15f);
            EXPECT_LE(s.volume, Hero()->StepVolume) << "quiet";
        }
    }
}

// The first half pushes sideways into a free cell, and boulder and hero change cells in the same
// step. The second half puts the boulder above and then below the hero.
TEST_F(HeroTest, PushesABoulderSidewaysTogetherButNeverUpOrDown) {
    Play({"#####", "#@O.#", "#####"});
    ASSERT_TRUE(StepUntilPlaying());
    auto* boulder = At<tg::Boulder>({2, 1});
    ASSERT_NE(boulder, nullptr);
    Hold({Key::Right});
    Step();
    EXPECT_EQ(boulder->Cell(), Vec2i(3, 1));
    EXPECT_EQ(Hero()->Cell(), Vec2i(2, 1));
    EXPECT_EQ(SoundsOf("push"), 1u);
    Hold({});

    // Above and below: the hero stays, the boulders stay, and it still counts as acting.
    struct Case {
        std::vector<std::string> level;
        Key key;
        Vec2i boulderCell;
    };
    // In the first case the cell above the boulder, (1, 3), is free, so the push fails because of
    // its direction and not for lack of room.
    for (const Case& c : {Case{{"###", "#.#", "#O#", "#@#", "###"}, Key::Up, {1, 2}},
                          Case{{"###", "#@#", "#O#", "###"}, Key::Down, {1, 1}}}) {
        Play(c.level);
        ASSERT_TRUE(StepUntilPlaying());
        const Vec2i heroCell = Hero()->Cell();
        Hold({c.key});
        // 30 steps are more than two moves of 13, so a late push or walk would show.
        Step(30);
        EXPECT_EQ(Hero()->Cell(), heroCell);
        EXPECT_NE(At<tg::Boulder>(c.boulderCell), nullptr);
        // The sideways push above was heard once, so a count of 0 also relies on Play starting
        // each level with no sounds recorded.
        EXPECT_EQ(SoundsOf("push"), 0u);
        EXPECT_TRUE(cave->Registry().HasHeroActed());
        Hold({});
    }
}

TEST_F(HeroTest, ActionHeldPushesWithoutFollowing) {
    Play({"#####", "#@O.#", "#####"});
    ASSERT_TRUE(StepUntilPlaying());
    Hold({Key::Right, Key::Space});
    Step();
    EXPECT_EQ(At<tg::Boulder>({3, 1}), cave->GetEntityAt({3, 1}));
    // Two null pointers would also pass the comparison above, so this line proves that the boulder
    // really arrived.
    EXPECT_NE(At<tg::Boulder>({3, 1}), nullptr);
    EXPECT_EQ(Hero()->Cell(), Vec2i(1, 1));
}

TEST_F(HeroTest, ControlsKeepOneDirectionAboveTheThreshold) {
    struct Case {
        float sensitivity, h, v;
        Vec2i expected;
    };
    // The cases fit a threshold of 1 - sensitivity, which the value must exceed: at 0.5 an axis of
    // 0.5 is ignored and 0.51 counts, and at 0.8 anything above 0.2 does. Each case expects
    // another direction than the one before it, so a direction left over from the previous case
    // would fail.
    const Case cases[] = {
        {0.5f, 0.5f, 0.f, {0, 0}},     // exactly the threshold: ignored
        {0.5f, 0.51f, 0.f, {1, 0}},    //
        {0.5f, 0.f, -0.51f, {0, -1}},  //
        {1.f, 0.01f, 0.f, {1, 0}},     // sensitivity 1: any value counts
        {0.8f, 0.6f, 0.6f, {0, 1}},    // a tie goes to vertical
        {0.8f, -0.7f, 0.6f, {-1, 0}},  // the stronger axis wins
        {0.8f, 0.6f, -0.7f, {0, -1}},
    };
    // Walls on all four sides keep the hero in its cell, so one cave serves all the cases and only
    // the direction changes.
    Play({"###", "#@#", "###"});
    ASSERT_TRUE(StepUntilPlaying());
    for (const Case& c : cases) {
        tg::GameOptions::InputSensitivity = c.sensitivity;
        eng::Input::SetVirtualAxis("Horizontal", c.h);
        eng::Input::SetVirtualAxis("Vertical", c.v);
        Step();
        EXPECT_EQ(Hero()->Direction(), c.expected) << c.sensitivity << " " << c.h << " " << c.v;
        EXPECT_EQ(Hero()->Cell(), Vec2i(1, 1));
    }
}

TEST_F(HeroTest, CollectsADiamondByWalkingInOrByCatchingIt) {
    struct Case {
        std::initializer_list<Key> keys;
        Vec2i heroCell;
    };
    // Walking in takes the hero to (2, 1). With Space held it takes the diamond from (1, 1) and
    // stays there.
    for (const Case& c : {Case{{Key::Right}, {2, 1}}, Case{{Key::Right, Key::Space}, {1, 1}}}) {
        Play({"####", "#@*#", "####"});
        ASSERT_TRUE(StepUntilPlaying());
        auto* diamond = At<tg::Diamond>({2, 1});
        ASSERT_NE(diamond, nullptr);
        bool collected = false;  // a collected diamond is freed at the end of its frame
        const eng::Subscription removal =
            diamond->OnEntityRemoved.Subscribe([&collected](tg::Entity&) { collected = true; });
        Hold(c.keys);
        // A move lasts 13 steps, so 15 cover the whole walk into the diamond's cell.
        Step(15);
        EXPECT_TRUE(collected);
        EXPECT_EQ(At<tg::Diamond>({2, 1}), nullptr);
        EXPECT_EQ(Run().DiamondsCollected(), 1);
        EXPECT_EQ(Hero()->Cell(), c.heroCell);
        EXPECT_EQ(SoundsOf("collect_diamond"), 1u);
        Hold({});
    }
}

// The hero steps aside to (2, 1) and the boulder drops into (1, 1), the cell it left, so the hero
// must survive.
TEST_F(HeroTest, ABoulderOnTheHerosHeadWaitsUntilTheMoveIsOverThenFalls) {
    Play({"####", "#O.#", "#@.#", "####"});
    ASSERT_TRUE(StepUntilPlaying());
    auto* boulder = At<tg::Boulder>({1, 2});
    ASSERT_NE(boulder, nullptr);
    Hold({Key::Right});
    Step();
    // One step is enough to start the move, which runs to its end without the key.
    Hold({});
    EXPECT_EQ(Hero()->Cell(), Vec2i(2, 1));
    // While the hero's box still overlaps the cell below, the boulder rests.
    Step(11);
    EXPECT_EQ(boulder->Cell(), Vec2i(1, 2));
    EXPECT_EQ(boulder->State(), tg::FallRollState::RESTING);
    Step();  // the move completes and wakes the boulder; it falls on its next turn
    Step();
    EXPECT_EQ(boulder->State(), tg::FallRollState::FALLING);
    EXPECT_EQ(boulder->Cell(), Vec2i(1, 1));
    EXPECT_EQ(Hero()->State(), HeroState::PLAYING);
}

TEST_F(HeroTest, AFallingBoulderCrushesTheHero) {
    // The empty cell between boulder and hero matters: a boulder resting on the hero's head does
    // no harm, only one that arrives falling.
    Play({"###", "#O#", "#.#", "#@#", "###"});
    ASSERT_TRUE(StepUntilPlaying());
    tg::Hero* hero = Hero();
    // The cave waits for the first order; then the boulder falls through the gap onto the hero.
    Step(20);
    EXPECT_NE(At<tg::Boulder>({1, 3}), nullptr);
    // An order into the wall counts as the first one but leaves the hero under the boulder.
    FirstOrderAgainst(Key::Left);
    // The bound of 100 steps lets the test fail instead of hanging if the hero is never hit.
    for (int i = 0; i < 100 && hero->State() != HeroState::DEAD; ++i) Step();
    EXPECT_EQ(hero->State(), HeroState::DEAD);
    EXPECT_EQ(hero->DeathCause(), tg::EntityDeath::CRUSHED);
    EXPECT_EQ(analytics.Count("e_p_dead_crushed"), 1u);
    EXPECT_EQ(tg::PlayState::Current.Lives, 2);
}

// The first cause wins. The second Explode must change neither the cause nor the lives, and must
// report nothing, so one life is lost and one death counted.
TEST_F(HeroTest, AHeroAlreadyDeadDoesNotDieAgain) {
    Play({"####", "#@.#", "####"});
    ASSERT_TRUE(StepUntilPlaying());
    tg::Hero* hero = Hero();
    // Crushed and blasted in the same step.
    hero->Explode(tg::EntityDeath::CRUSHED);
    hero->Explode(tg::EntityDeath::EXPLOSION);
    EXPECT_EQ(hero->State(), HeroState::DEAD);
    EXPECT_EQ(hero->DeathCause(), tg::EntityDeath::CRUSHED);
    EXPECT_EQ(tg::PlayState::Current.Lives, 2);
    EXPECT_EQ(analytics.Count("e_p_dead_crushed"), 1u);
    EXPECT_EQ(analytics.Count("e_p_dead_explosion"), 0u);
    EXPECT_EQ(analytics.Count("e_p_lose_life"), 1u);
    Step();
    EXPECT_EQ(Run().GetHero(), nullptr);  // collected at the end of the step
}

TEST_F(HeroTest, BlockedMovesPlayIdleAndStillCountAsTheFirstOrder) {
    // Wall, destructible wall, closed exit (a diamond keeps it closed).
    for (const char* right : {"#", "%", "&"}) {
        // The diamond lies behind the obstacle at (3, 1), out of the hero's reach, so it cannot be
        // collected and open the exit.
        Play({"#####", std::string("#@") + right + "*#", "#####"});
        ASSERT_TRUE(StepUntilPlaying());
        Hold({Key::Right});
        // Longer than the 13 steps of a move, so a hero that got through would have left (1, 1).
        Step(20);
        EXPECT_EQ(Hero()->Cell(), Vec2i(1, 1)) << right;
        EXPECT_TRUE(cave->Registry().HasHeroActed()) << right;
        Hold({});
    }
}

}  // namespace

namespace {

// Separate fixture for the item button, whose level needs a start bonus that the test puts into
// PlayState itself.
class HeroItemTest : public tgtest::LevelRunTest {};

TEST_F(HeroItemTest, PlacesItsStartingBombsUntilNoneIsLeft) {
    tg::PlayState state;
    state.Lines = {"#####", "#@..#", "#####"};
    state.Timer = 120;
    state.Lives = 3;
    state.IsFirstTry = true;
    state.StartBonusType = tg::RewardBonusType::ITEM_BOMB;
    state.StartBonusAmount = 2;
    // The state has to be in place before Reload, which starts the level with its lines and its
    // two bombs.
    tg::PlayState::Current = state;
    Reload();
    ASSERT_TRUE(StepUntilPlaying());
    EXPECT_EQ(Hero()->ActiveItem(), tg::ItemKind::BOMB);
    eng::GameObject* counter = engine->ActiveScene().Find("item button counter", true);
    // The text is inactive at this point, as checked below, and the lookup must find it all the
    // same.
    eng::GameObject* text = engine->ActiveScene().Find("item button text", true);
    ASSERT_TRUE(counter && text);
    EXPECT_EQ(counter->GetComponent<eng::ui::Text>()->text, "2");
    EXPECT_FALSE(text->ActiveSelf());

    // Right picks the cell for the bomb, (2, 1). Both keys stay down to the end of the test, so
    // every later step asks for another bomb.
    Hold({eng::Key::Right, eng::Key::X});  // the item button alone places, it never walks
    Step();
    auto* bomb = At<tg::Bomb>({2, 1});
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->IsIgnited());
    EXPECT_EQ(Hero()->Cell(), eng::Vec2i(1, 1));
    EXPECT_EQ(Hero()->ActiveItemQuantity(), 1);
    EXPECT_EQ(counter->GetComponent<eng::ui::Text>()->text, "1");

    // The cell is taken now: nothing more is placed there.
    Step();
    EXPECT_EQ(Hero()->ActiveItemQuantity(), 1);
    bomb->Remove();
    // With the first bomb gone the cell is free again and the held button places the second. The
    // quantity goes from 1 to 0, the active item becomes NONE, and the button shows its text in
    // place of the counter.
    Step(2);
    EXPECT_EQ(Hero()->ActiveItemQuantity(), 0);
    EXPECT_EQ(Hero()->ActiveItem(), tg::ItemKind::NONE);
    EXPECT_TRUE(text->ActiveSelf());
    EXPECT_FALSE(counter->ActiveSelf());
}

}  // namespace
