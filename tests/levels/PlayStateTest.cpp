/*
 * Pins the starting values of a PlayState, the title it builds for each mode, the shared Current
 * record and some enumeration names. Most tests work on records of their own; the one that writes
 * Current clears it again, so the order of tests does not matter. Pack is a plain pointer, so the
 * pack it points to must outlive the record's use of it.
 */
#include <gtest/gtest.h>

#include "levels/LevelsPack.h"
#include "levels/PlayState.h"

namespace {

using tg::PlayMode;
using tg::PlayState;

TEST(PlayStateTest, StartsEmpty) {
    const PlayState s;
    EXPECT_EQ(s.Mode, PlayMode::PACK_REPLAY);
    EXPECT_EQ(s.Pack, nullptr);
    EXPECT_EQ(s.LevelSlot, 0);
    EXPECT_TRUE(s.Lines.empty());
    EXPECT_EQ(s.Lives, 0);
    EXPECT_EQ(s.Timer, 0);
    EXPECT_EQ(s.KeepDiamondsCollected, 0);
    EXPECT_EQ(s.StartBonusType, tg::RewardBonusType::NONE);
    EXPECT_EQ(s.StartBonusAmount, 0);
    EXPECT_EQ(s.AdventureSeedAsString, "");
    EXPECT_EQ(s.AdventureSize, tg::LevelSize::TINY);
    EXPECT_FALSE(s.IsFirstTry);
    EXPECT_EQ(s.Hiscore, 0);
    EXPECT_FALSE(s.UsedRewardedVideoLastChance);
    EXPECT_EQ(s.Title, "");
    EXPECT_EQ(s.Next, PlayState::AfterStop::GO_BACK);
}

TEST(PlayStateTest, TitleByMode) {
    tg::LevelsPack pack;
    pack.Name = "Crystal Caves";
    struct Case {
        PlayMode mode;
        int32_t slot;
        int32_t hiscore;
        const char* seed;
        const char* title;
    };
    // Slots count from 0 and titles from 1, so slot 2 reads "3". A hiscore of -1 leaves its line
    // out, and an adventure shows its seed in place of a number. The last mode matches no known
    // value and gets the fallback text.
    const Case cases[] = {
        {PlayMode::PACK_REPLAY, 2, 15, "", "Crystal Caves\n3\nHiscore 15"},
        {PlayMode::PACK_UNLOCK, 0, -1, "", "Crystal Caves\n1"},
        {PlayMode::ADVENTURE, -1, -1, "T-1234", "Crystal Caves\nT-1234"},
        {PlayMode::USER_LEVEL, 11, 0, "", "USER LEVEL 12"},
        {static_cast<PlayMode>(9), 0, 0, "", "MISSING DESC FOR MODE 9"},
    };
    for (const auto& c : cases) {
        PlayState s;
        s.Mode = c.mode;
        // A user level belongs to no pack, so its title must be built without reading the pointer.
        s.Pack = c.mode == PlayMode::USER_LEVEL ? nullptr : &pack;
        s.LevelSlot = c.slot;
        s.Hiscore = c.hiscore;
        s.AdventureSeedAsString = c.seed;
        EXPECT_EQ(s.LevelTitle(), c.title) << tg::ToString(c.mode);
        s.Title = "caves/01_first_steps.txt";  // a title of its own replaces the mode's
        EXPECT_EQ(s.LevelTitle(), "caves/01_first_steps.txt") << tg::ToString(c.mode);
    }
}

TEST(PlayStateTest, CurrentIsOneSharedRecord) {
    PlayState next;
    next.Mode = PlayMode::USER_LEVEL;
    next.LevelSlot = 4;
    next.Lines = {"####", "#@&#", "####"};
    PlayState::Current = next;
    EXPECT_EQ(PlayState::Current.LevelTitle(), "USER LEVEL 5");
    EXPECT_EQ(PlayState::Current.Lines.size(), 3u);
    // Current outlives the test, so it goes back to an empty record.
    PlayState::Current = PlayState{};
}

TEST(PlayStateTest, EnumerationNames) {
    EXPECT_EQ(tg::ToString(PlayMode::PACK_UNLOCK), "PACK_UNLOCK");
    EXPECT_EQ(tg::ToString(tg::LevelSize::EXTRA_LARGE), "EXTRA_LARGE");
    EXPECT_EQ(tg::ToString(tg::RewardBonusType::ITEM_STICKY_BOMB), "ITEM_STICKY_BOMB");
}

}  // namespace
