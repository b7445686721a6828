// Items with the real hero: what it may walk into, and picking a placed bomb or mine back up.
#include <string>
#include <vector>

#include "inhabitants/Bomb.h"
#include "inhabitants/Hero.h"
#include "inhabitants/Mine.h"
#include "levels/PlayState.h"
#include "world/LevelRunTestSupport.h"

namespace {

using eng::Key;
using eng::Vec2i;

// Drives the real hero over bombs and mines by holding keys for counted steps, then reads its
// stock and the cells. Level and starting stock go into the shared play state, and the reload that
// follows builds the run from them. Keys are pressed only once play has begun and released after
// each order.
class ItemTest : public tgtest::LevelRunTest {
protected:
    // Current must be filled before Reload, or the run would start without these lines and this
    // stock.
    void PlayWithItems(tg::RewardBonusType bonus, const std::vector<std::string>& lines, int32_t amount = 2) {
        tg::PlayState state;
        state.Lines = lines;
        state.Timer = 120;
        state.Lives = 3;
        state.IsFirstTry = true;
        state.StartBonusType = bonus;
        state.StartBonusAmount = amount;
        tg::PlayState::Current = state;
        Reload();
    }
};

TEST_F(ItemTest, HeroWalksBackIntoALitBombOrAnArmedMineAndTakesItAgain) {
    struct Case {
        tg::RewardBonusType bonus;
        tg::ItemKind kind;
    };
    for (const Case& c : {Case{tg::RewardBonusType::ITEM_BOMB, tg::ItemKind::BOMB},
                          Case{tg::RewardBonusType::ITEM_MINE, tg::ItemKind::MINE}}) {
        SCOPED_TRACE(tg::ToString(c.kind));
        PlayWithItems(c.bonus, {"######", "#@...#", "######"});
        ASSERT_TRUE(StepUntilPlaying());
        Hold({Key::Right, Key::X});
        // One step lays an item from (1, 1) into (2, 1), taking the stock from 2 to 1; walking in
        // later brings it back to 2.
        Step();
        Hold({});
        auto* item = At<tg::Item>({2, 1});
        ASSERT_NE(item, nullptr);
        auto* bomb = dynamic_cast<tg::Bomb*>(item);
        auto* mine = dynamic_cast<tg::Mine*>(item);
        EXPECT_TRUE(bomb ? bomb->IsIgnited() : mine && mine->IsArmed());
        EXPECT_EQ(Hero()->ActiveItemQuantity(), 1);
        Step(5);
        EXPECT_TRUE(item->CanHeroMoveIn(*Hero()));
        Hold({Key::Right});
        Step(10);
        Hold({});
        EXPECT_EQ(Hero()->ActiveItem(), c.kind);
        EXPECT_EQ(Hero()->ActiveItemQuantity(), 2);
        EXPECT_EQ(At<tg::Item>({2, 1}), nullptr);
        // 200 steps are 4 s, longer than the 150 steps a lit bomb takes to blow in the mine tests.
        Step(200);  // a picked-up bomb burns no more
        EXPECT_EQ(Hero()->State(), tg::HeroState::PLAYING);
    }
}

TEST_F(ItemTest, HeroCarryingAnotherKindMayNotWalkIntoAnItem) {
    PlayWithItems(tg::RewardBonusType::ITEM_BOMB, {"#####", "#@x.#", "#####"});
    ASSERT_TRUE(StepUntilPlaying());
    auto* mine = At<tg::Mine>({2, 1});
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(mine->CanHeroMoveIn(*Hero()));
    Hold({Key::Right, Key::Space});  // grabbing it is refused too: it is pushed instead
    Step();
    Hold({});
    EXPECT_EQ(Hero()->ActiveItem(), tg::ItemKind::BOMB);
    EXPECT_TRUE(mine->IsMoving());
    // The mine is registered in its target cell from the first step of the push, while it is still
    // sliding.
    EXPECT_EQ(mine->Cell(), Vec2i(3, 1));
}

TEST_F(ItemTest, ABombPickedUpOnTopOfTheMostTheHeroCanCarryKeepsTheCountThere) {
    // One more than INT32_MAX would overflow, so the sum has to stop at the top.
    PlayWithItems(tg::RewardBonusType::ITEM_BOMB, {"#####", "#@b.#", "#####"}, INT32_MAX);
    ASSERT_TRUE(StepUntilPlaying());
    Hold({Key::Right});
    Step(10);
    Hold({});
    EXPECT_EQ(Hero()->ActiveItem(), tg::ItemKind::BOMB);
    EXPECT_EQ(Hero()->ActiveItemQuantity(), INT32_MAX);
}

}  // namespace
