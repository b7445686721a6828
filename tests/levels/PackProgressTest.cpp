// Level pack progress: storage keys, unlock and replay rules, hiscores, bonus, wipe-out and
// the set-up of a level from the pack folder.
#include <gtest/gtest.h>

#include "PackTestEnv.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "levels/LevelsPack.h"
#include "levels/PlayState.h"

namespace tg {
namespace {

using testing::PackTest;

// Checks a pack by planting values in eng::Prefs or calling its methods, then comparing its
// answers with what is stored and with PlayState::Current. MakeLevelPack only names level0.txt,
// level1.txt and so on, so tests that start a level from known contents write those files into a
// scratch asset folder first. A pack loads its progress on first use and then works from memory,
// so stored values must be planted before the first query, and table tests build a fresh pack for
// each row. The fixture opens an empty preference store for each test.
LevelsPack MakeLevelPack(const std::string& dir, int levels, bool cheat = false) {
    LevelsPack p;
    p.Name = "Pack " + dir;
    p.Dir = dir;
    p.DevCheatUnlocked = cheat;
    p.LivesPerLevel = 3;
    p.TimerPerLevel = 90;
    for (int i = 0; i < levels; ++i) p.LevelFiles.push_back("level" + std::to_string(i) + ".txt");
    return p;
}

class PackProgress : public PackTest {};

// A level pack builds its prefix from Dir and an adventure from Name, with spaces turned into
// underscores. The prefix already ends in an underscore and each suffix starts with one, which
// gives the double underscore. Changing either side would cut players off from their saved
// progress.
TEST_F(PackProgress, StorageKeysUseUnderscoresAndADoubleUnderscoreBeforeTheSuffix) {
    struct Case {
        bool adventure;
        std::string name, dir, prefix;
    } cases[] = {
        {false, "First Steps", "first steps", "pack_first_steps_"},
        {false, "x", "first_steps", "pack_first_steps_"},
        {true, "Deep Adventure", "adventure", "adv_Deep_Adventure_"},
    };
    for (const auto& c : cases) {
        LevelsPack p;
        p.Name = c.name;
        p.Dir = c.dir;
        p.IsAdventureMode = c.adventure;
        EXPECT_EQ(p.StorageKeyPrefix(), c.prefix) << c.dir;
    }

    LevelsPack pack = MakeLevelPack("first steps", 2);
    // The counter starts at 1, so one unlock stores 2. The same save writes a hiscore for each
    // level file, including levels that were not won yet.
    pack.UnlockNextLevel();
    EXPECT_EQ(eng::Prefs::GetInt("pack_first_steps__unlockedLevels"), 2);
    EXPECT_TRUE(eng::Prefs::HasKey("pack_first_steps__hiscore0"));
    EXPECT_TRUE(eng::Prefs::HasKey("pack_first_steps__hiscore1"));
    EXPECT_TRUE(eng::Prefs::HasKey("pack_first_steps__bonusType"));
    EXPECT_FALSE(eng::Prefs::HasKey("pack_first_steps__advUnlockCounter"));

    // A folder spelt with an underscore instead of the space shares the progress.
    LevelsPack twin = MakeLevelPack("first_steps", 2);
    // Both folder names give the prefix pack_first_steps_, so this pack loads the counter saved by
    // the other one.
    EXPECT_EQ(twin.UnlockedLevels(), 2);

    LevelsPack adv;
    adv.Name = "Deep Adventure";
    adv.IsAdventureMode = true;
    // An adventure saves its own set of keys: the unlock counter and the wins per size are
    // written, while the level counter and hiscores of level packs are not.
    adv.OnAdventureAnyLevelWon(4);
    EXPECT_EQ(eng::Prefs::GetInt("adv_Deep_Adventure__advUnlockCounter"), 4);
    EXPECT_TRUE(eng::Prefs::HasKey("adv_Deep_Adventure__advWinsExtraLarge"));
    EXPECT_FALSE(eng::Prefs::HasKey("adv_Deep_Adventure__unlockedLevels"));
    EXPECT_FALSE(eng::Prefs::HasKey("adv_Deep_Adventure__hiscore0"));
}

// With counter n, levels 0 to n-1 are unlocked, level n-1 is the one to play for the next unlock,
// and the levels below it are replays. For n = 2 that means level 1 is to be unlocked and level 0
// is a replay. At 4, one more than the three levels, nothing is left to unlock. The cheat opens
// and makes replayable all three levels, but the level to unlock still follows the counter.
TEST_F(PackProgress, UnlockAndReplayRulesFollowTheCounterUnlessCheatUnlocked) {
    struct Expect {
        int counter;
        bool cheat;
        // level 0, 1, 2 of a pack of 3
        bool unlocked[3], toUnlock[3], replay[3];
    } table[] = {
        {1, false, {true, false, false}, {true, false, false}, {false, false, false}},
        {2, false, {true, true, false}, {false, true, false}, {true, false, false}},
        {4, false, {true, true, true}, {false, false, false}, {true, true, true}},
        {1, true, {true, true, true}, {true, false, false}, {true, true, true}},
        {3, true, {true, true, true}, {false, false, true}, {true, true, true}},
    };
    for (const auto& row : table) {
        // Clears the previous row's values, so that only this row's counter is in the store when
        // the new pack loads.
        eng::Prefs::DeleteAll();
        eng::Prefs::SetInt("pack_p__unlockedLevels", row.counter);
        LevelsPack p = MakeLevelPack("p", 3, row.cheat);
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE("counter " + std::to_string(row.counter) + " cheat " + std::to_string(row.cheat) + " level " +
                         std::to_string(level));
            EXPECT_EQ(p.IsUnlocked(level), row.unlocked[level]);
            EXPECT_EQ(p.IsPlayToUnlockLevel(level), row.toUnlock[level]);
            EXPECT_EQ(p.IsReplayLevel(level), row.replay[level]);
        }
    }
}

// With two levels the counter goes 1, 2, 3 and then stays at 3, which means that both levels are
// won.
TEST_F(PackProgress, UnlockNextLevelStopsAtLevelCountPlusOneButStillSaves) {
    LevelsPack p = MakeLevelPack("p", 2);
    EXPECT_TRUE(p.IsNew());
    p.UnlockNextLevel();
    EXPECT_FALSE(p.IsNew());
    p.UnlockNextLevel();
    EXPECT_EQ(p.UnlockedLevels(), 3);
    // Deleting the key behind the pack's back shows two things: the pack goes on from the 3 in
    // memory, and an unlock that cannot raise the counter still writes it back.
    eng::Prefs::DeleteKey("pack_p__unlockedLevels");
    p.UnlockNextLevel();
    EXPECT_EQ(p.UnlockedLevels(), 3);
    EXPECT_EQ(eng::Prefs::GetInt("pack_p__unlockedLevels"), 3);

    LevelsPack cheat = MakeLevelPack("c", 2, true);
    // Nothing is stored for this pack, yet the cheat alone is enough for it not to count as new.
    EXPECT_FALSE(cheat.IsNew());
}

TEST_F(PackProgress, HiscoreImprovementIsReturnedAndOnlyRecordsAreStored) {
    LevelsPack p = MakeLevelPack("p", 2);
    EXPECT_EQ(p.OnPackLevelWon(1, 0), 0);  // a first win with nothing collected is no record
    // The result is the diamonds minus the old record, so it can be negative: 12 - 0 = 12, then 9
    // - 12 = -3, then 15 - 12 = 3. The 9 leaves the record at 12; otherwise the last step would
    // return 6.
    EXPECT_EQ(p.OnPackLevelWon(1, 12), 12);
    EXPECT_EQ(p.OnPackLevelWon(1, 9), -3);
    EXPECT_EQ(p.GetHiscore(1), 12);
    EXPECT_EQ(p.OnPackLevelWon(1, 15), 3);
    EXPECT_EQ(eng::Prefs::GetInt("pack_p__hiscore1"), 15);
    EXPECT_EQ(p.GetHiscore(0), 0);
    EXPECT_EQ(p.OnPackLevelWon(7, 5), 0);  // no such level: logged, nothing stored
    EXPECT_FALSE(eng::Prefs::HasKey("pack_p__hiscore7"));
}

// Values below the valid range, under 1 for the counter and under 0 for a hiscore, are replaced by
// the default with a warning. A counter that is too large is cut to the level count plus one
// without a warning, here 3 for two levels. INT32_MAX is a valid hiscore and is kept.
TEST_F(PackProgress, StoredNumbersAtTheIntegerLimitsAreUsedOrRefusedWithoutOverflow) {
    struct Case {
        const char* key;  // after "pack_p_"
        int32_t stored;
        int32_t unlocked, hiscore0;  // as read
        bool warned;
    } cases[] = {
        {"_unlockedLevels", INT32_MIN, 1, 0, true},    {"_unlockedLevels", 0, 1, 0, true},
        {"_unlockedLevels", INT32_MAX, 3, 0, false},  // more than the pack has: all won
        {"_hiscore0", INT32_MIN, 1, 0, true},          {"_hiscore0", -1, 1, 0, true},
        {"_hiscore0", INT32_MAX, 1, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        eng::Prefs::DeleteAll();
        eng::Prefs::SetInt(std::string("pack_p_") + c.key, c.stored);
        // The capture has to exist before the first query, because the stored values are read, and
        // warned about, only then.
        eng::LogCapture log;
        LevelsPack p = MakeLevelPack("p", 2);
        EXPECT_EQ(p.UnlockedLevels(), c.unlocked) << c.key << " " << c.stored;
        EXPECT_EQ(p.GetHiscore(0), c.hiscore0) << c.key << " " << c.stored;
        EXPECT_EQ(log.Contains(eng::LogLevel::Warning, std::string("ignoring stored pack_p_") + c.key), c.warned)
            << c.key << " " << c.stored;
        // What these values feed stays within the integers.
        p.IsPlayToUnlockLevel(0);
        // The results of these calls do not matter here; they run so that their arithmetic is
        // exercised with the extreme stored values.
        p.IsReplayLevel(1);
        p.SetupNewPlayToUnlockMode();
        p.UnlockNextLevel();
        // A counter read as 1 moves to 2, while one already cut to 3 stays there.
        EXPECT_EQ(p.UnlockedLevels(), c.unlocked == 3 ? 3 : 2) << c.key << " " << c.stored;
        // With a stored record of INT32_MAX the result is 5 - INT32_MAX, a large negative number
        // that still fits in 32 bits.
        EXPECT_EQ(p.OnPackLevelWon(0, 5), 5 - c.hiscore0) << c.key << " " << c.stored;
        // Level 1 has no record yet, so the improvement is the whole INT32_MAX.
        EXPECT_EQ(p.OnPackLevelWon(1, INT32_MAX), INT32_MAX);
    }
}

// A bonus of lives or time is kept only if adding it to the pack's own value still fits an
// int32_t. For the timer of 90, INT32_MAX - 90 is the last amount accepted and one more is
// refused. Bombs have no such sum and may reach INT32_MAX. Negative amounts and unknown types are
// refused too, and a refused bonus reads as NONE with amount 0, never as half a pair.
TEST_F(PackProgress, AStoredBonusIsKeptOnlyWhenTheLevelCanUseIt) {
    const int32_t timer = 90, lives = 3;  // of MakeLevelPack
    struct Case {
        int32_t type, amount;
        RewardBonusType readType;
        int32_t readAmount;
    } cases[] = {
        {static_cast<int32_t>(RewardBonusType::LIFE), 2, RewardBonusType::LIFE, 2},
        {static_cast<int32_t>(RewardBonusType::LIFE), INT32_MAX - lives, RewardBonusType::LIFE, INT32_MAX - lives},
        {static_cast<int32_t>(RewardBonusType::LIFE), INT32_MAX, RewardBonusType::NONE, 0},
        {static_cast<int32_t>(RewardBonusType::TIMER), INT32_MAX - timer, RewardBonusType::TIMER, INT32_MAX - timer},
        {static_cast<int32_t>(RewardBonusType::TIMER), INT32_MAX - timer + 1, RewardBonusType::NONE, 0},
        {static_cast<int32_t>(RewardBonusType::DIAMONDS), INT32_MAX / 2, RewardBonusType::DIAMONDS, INT32_MAX / 2},
        {static_cast<int32_t>(RewardBonusType::DIAMONDS), INT32_MAX, RewardBonusType::NONE, 0},
        {static_cast<int32_t>(RewardBonusType::ITEM_BOMB), INT32_MAX, RewardBonusType::ITEM_BOMB, INT32_MAX},
        {static_cast<int32_t>(RewardBonusType::ITEM_MINE), -1, RewardBonusType::NONE, 0},
        {99, 3, RewardBonusType::NONE, 0},
        {-1, 0, RewardBonusType::NONE, 0},
    };
    for (const Case& c : cases) {
        eng::Prefs::DeleteAll();
        eng::Prefs::SetInt("pack_p__bonusType", c.type);
        eng::Prefs::SetInt("pack_p__bonusAmount", c.amount);
        LevelsPack p = MakeLevelPack("p", 2);
        // Bonus() has to be asked first, since it triggers the load; BonusAmount() on a fresh pack
        // returns 0 whatever is stored.
        EXPECT_EQ(p.Bonus(), c.readType) << c.type << " " << c.amount;
        EXPECT_EQ(p.BonusAmount(), c.readAmount) << c.type << " " << c.amount;
    }
}

TEST_F(PackProgress, ProgressIsReadLazilyAndHiscoresBeyondTheFilesAreIgnored) {
    eng::Prefs::SetInt("pack_p__unlockedLevels", 2);
    eng::Prefs::SetInt("pack_p__hiscore0", 8);
    // Index 5 lies beyond the two level files, so this value must not show up as a hiscore.
    eng::Prefs::SetInt("pack_p__hiscore5", 99);
    eng::Prefs::SetInt("pack_p__bonusType", static_cast<int>(RewardBonusType::LIFE));
    eng::Prefs::SetInt("pack_p__bonusAmount", 2);
    LevelsPack p = MakeLevelPack("p", 2);
    EXPECT_EQ(p.BonusAmount(), 0);  // not loaded yet
    // This call loads the stored progress, after which the amount is available as well.
    EXPECT_EQ(p.Bonus(), RewardBonusType::LIFE);
    EXPECT_EQ(p.BonusAmount(), 2);
    EXPECT_EQ(p.GetHiscore(0), 8);
    EXPECT_EQ(p.GetHiscore(5), 0);
    p.SpendBonus();
    // The default of -1 tells a stored 0, which is NONE, from a key that was removed.
    EXPECT_EQ(eng::Prefs::GetInt("pack_p__bonusType", -1), 0);
    p.GiveBonus(RewardBonusType::TIMER, 30);
    EXPECT_EQ(eng::Prefs::GetInt("pack_p__bonusType"), static_cast<int>(RewardBonusType::TIMER));
    EXPECT_EQ(eng::Prefs::GetInt("pack_p__bonusAmount"), 30);
}

TEST_F(PackProgress, WipeoutResetsMemoryAndStorage) {
    LevelsPack p = MakeLevelPack("p", 2);
    p.UnlockNextLevel();
    p.OnPackLevelWon(0, 6);
    p.GiveBonus(RewardBonusType::DIAMONDS, 3);
    p.Wipeout();
    EXPECT_EQ(p.UnlockedLevels(), 1);
    EXPECT_EQ(p.GetHiscore(0), 0);
    EXPECT_EQ(p.Bonus(), RewardBonusType::NONE);
    EXPECT_EQ(eng::Prefs::GetInt("pack_p__unlockedLevels"), 1);
    // Wiping writes the starting values instead of deleting the keys; the default of -1 would
    // expose a missing key.
    EXPECT_EQ(eng::Prefs::GetInt("pack_p__hiscore0", -1), 0);
    EXPECT_EQ(eng::Prefs::GetInt("pack_p__bonusAmount", -1), 0);

    // A pack wiped before its first use reads the wiped values.
    eng::Prefs::SetInt("pack_q__unlockedLevels", 3);
    // This pack has not loaded the stored 3 when it is wiped, so a later lazy load must not bring
    // that value back.
    LevelsPack q = MakeLevelPack("q", 2);
    q.Wipeout();
    EXPECT_EQ(q.UnlockedLevels(), 1);
}

TEST_F(PackProgress, SetupsFillThePlayStateFromTheLevelFiles) {
    auto assets = UseScratchAssets();
    // Windows line ends are used here and plain ones in level2.txt; the lines handed to the game
    // must contain neither.
    testing::WriteText(assets / "LevelsPacks/p/level0.txt", "####\r\n#@&#\r\n####\r\n");
    testing::WriteText(assets / "LevelsPacks/p/level2.txt", "###\n#@#\n#&#\n###\n");
    LevelsPack p = MakeLevelPack("p", 3);
    p.GiveBonus(RewardBonusType::LIFE, 1);

    ASSERT_TRUE(p.SetupNewPlayToUnlockMode());
    // A reference, not a copy, so the checks after the replay set-up below see the new state.
    const PlayState& s = PlayState::Current;
    EXPECT_EQ(s.Mode, PlayMode::PACK_UNLOCK);
    EXPECT_EQ(s.Pack, &p);
    EXPECT_EQ(s.LevelSlot, 0);
    EXPECT_EQ(s.Lines, (std::vector<std::string>{"####", "#@&#", "####"}));
    EXPECT_EQ(s.Lives, 3);
    EXPECT_EQ(s.Timer, 90);
    EXPECT_EQ(s.StartBonusType, RewardBonusType::LIFE);
    EXPECT_EQ(s.StartBonusAmount, 1);
    // A level played for its unlock carries -1 in place of a record; the replay below carries the
    // stored 4.
    EXPECT_EQ(s.Hiscore, -1);
    EXPECT_TRUE(s.IsFirstTry);
    EXPECT_TRUE(s.AdventureSeedAsString.empty());

    p.OnPackLevelWon(2, 4);
    // Leaves a mark from an earlier game, which the next set-up has to clear.
    PlayState::Current.UsedRewardedVideoLastChance = true;
    ASSERT_TRUE(p.SetupNewReplayMode(2));
    EXPECT_EQ(s.Mode, PlayMode::PACK_REPLAY);
    EXPECT_EQ(s.LevelSlot, 2);
    EXPECT_EQ(s.Hiscore, 4);
    EXPECT_EQ(s.Lines.size(), 4u);
    EXPECT_FALSE(s.UsedRewardedVideoLastChance);
}

TEST_F(PackProgress, AMissingLevelFileCannotBeStartedAndKeepsItsIndex) {
    auto assets = UseScratchAssets();
    testing::WriteText(assets / "LevelsPacks/p/level0.txt", "#@&#\n");
    testing::WriteText(assets / "LevelsPacks/p/level2.txt", "#&@#\n");
    LevelsPack p = MakeLevelPack("p", 3);
    p.UnlockNextLevel();  // level 1 is now the one to unlock, and its file is missing
    PlayState::Current = PlayState{};
    // An arbitrary marker that shows whether a failed set-up writes to the play state.
    PlayState::Current.LevelSlot = 77;

    eng::LogCapture log;
    EXPECT_FALSE(p.SetupNewPlayToUnlockMode());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "LevelsPacks/p/level1.txt is missing or unreadable"));
    EXPECT_EQ(PlayState::Current.LevelSlot, 77);  // untouched
    EXPECT_FALSE(p.SetupNewReplayMode(1));
    // Three files give the indices 0 to 2, so 3 and -1 are refused just like the level without a
    // file.
    EXPECT_FALSE(p.SetupNewReplayMode(3));
    EXPECT_FALSE(p.SetupNewReplayMode(-1));

    // The levels around it keep their own index.
    ASSERT_TRUE(p.SetupNewReplayMode(0));
    EXPECT_EQ(PlayState::Current.Lines, std::vector<std::string>{"#@&#"});
    // Moves the counter from 2 to 3, so level 2 comes next. Its slot and its text both have to
    // match, which would fail if the missing level 1 were dropped from the list and the later ones
    // moved down.
    p.UnlockNextLevel();
    ASSERT_TRUE(p.SetupNewPlayToUnlockMode());
    EXPECT_EQ(PlayState::Current.LevelSlot, 2);
    EXPECT_EQ(PlayState::Current.Lines, std::vector<std::string>{"#&@#"});
}

}  // namespace
}  // namespace tg
