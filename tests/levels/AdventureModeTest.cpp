// Adventure members of a pack: unlock, size unlocks, statistics, seed texts and the set-up.
#include <gtest/gtest.h>

#include "PackTestEnv.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "levels/GenPatternsCaves.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "levels/PlayState.h"

namespace tg {
namespace {

// Each test makes its packs in code, so the loader has neither checked nor completed them. They
// have no generator, and a test that starts an adventure has to give them one first.
class AdventureMode : public testing::PackTest {
protected:
    // Tests below spell out stored keys that begin with adv_Adv_, so a change of name or folder
    // here has to be matched against those keys. The defaults leave the pack locked: 20 diamonds
    // needed and no cheat.
    static LevelsPack MakeAdventure(int diamondsToUnlock = 20, bool cheat = false) {
        LevelsPack p;
        p.Name = "Adv";
        p.Dir = "adv";
        p.IsAdventureMode = true;
        p.DiamondsToUnlock = diamondsToUnlock;
        p.DevCheatUnlocked = cheat;
        p.LivesPerLevel = 2;
        p.TimerPerLevel = 60;
        return p;
    }
};

TEST_F(AdventureMode, UnlocksWhenTheCounterReachesTheThreshold) {
    // A threshold of 0 is already met by a counter of 0, so such a pack is open from the start.
    EXPECT_TRUE(MakeAdventure(0).IsAdventureUnlocked());
    LevelsPack p = MakeAdventure(10);
    EXPECT_FALSE(p.IsAdventureUnlocked());
    EXPECT_FALSE(p.IsNew());
    // 9 of 10 keeps the pack locked and the tenth diamond opens it, so reaching the threshold is
    // enough; it need not be passed.
    p.OnAdventureAnyLevelWon(9);
    EXPECT_FALSE(p.IsAdventureUnlocked());
    p.OnAdventureAnyLevelWon(1);
    EXPECT_TRUE(p.IsAdventureUnlocked());
    // The new mark was off while the pack was locked and comes on with the unlock.
    EXPECT_TRUE(p.IsNew());
    EXPECT_EQ(p.UnlockCounter(), 10);
    // The cheat flag opens the pack whatever the threshold.
    EXPECT_TRUE(MakeAdventure(1000, true).IsAdventureUnlocked());
}

TEST_F(AdventureMode, SizesUnlockByWinsAtTheSizeBelow) {
    LevelsPack p = MakeAdventure();
    const LevelSize sizes[] = {LevelSize::TINY, LevelSize::SMALL, LevelSize::MEDIUM, LevelSize::LARGE,
                               LevelSize::EXTRA_LARGE};
    // Entry s is the number of wins at sizes[s] that opens sizes[s + 1]: 10 wins at TINY open
    // SMALL, 40 at LARGE open EXTRA_LARGE. These are the defaults of the pack's WinsToUnlock
    // fields.
    const int needed[] = {10, 20, 30, 40};
    EXPECT_TRUE(p.IsAdventureSizeUnlocked(LevelSize::TINY));
    for (int s = 0; s < 4; ++s) {
        for (int w = 0; w < needed[s]; ++w) {
            // Checked before each win, so for SMALL it runs after 0 to 9 wins. The check after the
            // loop then sees the tenth win make the difference.
            EXPECT_FALSE(p.IsAdventureSizeUnlocked(sizes[s + 1])) << s << " after " << w;
            p.OnAdventureLevelWon(1, true, sizes[s]);
        }
        EXPECT_TRUE(p.IsAdventureSizeUnlocked(sizes[s + 1])) << s;
        p.OnAdventureLevelWon(1, true, sizes[s]);  // one more changes nothing
        EXPECT_TRUE(p.IsAdventureSizeUnlocked(sizes[s + 1])) << s;
        // Opening one size must not open the one after it. At s = 3 the index would be 5, past the
        // end of the array, hence the guard.
        if (s + 2 < 5) {
            EXPECT_FALSE(p.IsAdventureSizeUnlocked(sizes[s + 2])) << s;
        }
        // Wins go on counting after the unlock: TINY ends at 10 + 1 = 11.
        EXPECT_EQ(p.AdventureSizeWins(sizes[s]), needed[s] + 1);
    }

    LevelsPack cheat = MakeAdventure(20, true);
    for (LevelSize s : sizes) EXPECT_TRUE(cheat.IsAdventureSizeUnlocked(s));

    eng::LogCapture log;
    // A value outside the enum counts as locked with zero wins, and each of the two getters logs
    // an error of its own.
    EXPECT_FALSE(p.IsAdventureSizeUnlocked(static_cast<LevelSize>(9)));
    EXPECT_EQ(p.AdventureSizeWins(static_cast<LevelSize>(9)), 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "adv size unlocked: unhandled adventure size "));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "size wins: unhandled adventure size "));
}

TEST_F(AdventureMode, WinsCountStatisticsAndAnUnknownSizeStillSaves) {
    LevelsPack p = MakeAdventure();
    // Two wins, one of them on the first life, with 7 + 3 = 10 diamonds. Both add to the same size
    // counter, since that one does not depend on lives.
    p.OnAdventureLevelWon(7, true, LevelSize::MEDIUM);
    p.OnAdventureLevelWon(3, false, LevelSize::MEDIUM);
    EXPECT_EQ(p.AdventureStatGamesWon(), 2);
    EXPECT_EQ(p.AdventureStatGamesWonFirstLife(), 1);
    EXPECT_EQ(p.AdventureStatDiamondsWon(), 10);
    EXPECT_EQ(p.AdventureSizeWins(LevelSize::MEDIUM), 2);
    EXPECT_EQ(p.UnlockCounter(), 0);  // fed by the holder, not by the win itself

    eng::LogCapture log;
    // A size with no counter of its own is logged, but the general statistics still go up, here
    // from 2 games won to 3.
    p.OnAdventureLevelWon(2, true, static_cast<LevelSize>(7));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "on won: unhandled adventure size "));
    // Read from the preferences and not from the pack, to show that the error did not stop the
    // save. The double underscore is there because the prefix ends with one and the key begins
    // with one.
    EXPECT_EQ(eng::Prefs::GetInt("adv_Adv__advStatGamesWon"), 3);
}

TEST_F(AdventureMode, CountersStopAtTheIntegerLimitAndNegativeOnesReadAsZero) {
    // All ten stored counters of a pack. A new counter belongs in this list and in the count of
    // warnings at the end of the test.
    const char* keys[] = {"_advUnlockCounter",
                          "_advStatGamesPlayed",
                          "_advStatDiamondsWon",
                          "_advStatGamesWon",
                          "_advStatGamesWonFirstLife",
                          "_advWinsTiny",
                          "_advWinsSmall",
                          "_advWinsMedium",
                          "_advWinsLarge",
                          "_advWinsExtraLarge"};
    // Stored before the pack exists, so that the pack starts from these values.
    for (const char* key : keys) eng::Prefs::SetInt(std::string("adv_Adv_") + key, INT32_MAX);
    LevelsPack full = MakeAdventure();
    // Starting an adventure needs a generator, so the shipped pack lends its own. The pointer is
    // shared and stays valid after the loaded packs are gone.
    for (auto& shipped : LevelsPackLoader::LoadAll())
        if (shipped->IsAdventureMode) full.Generator = shipped->Generator;
    // A plain sum of INT32_MAX and INT32_MAX would overflow; the counter has to stay at the limit.
    // The wins below do the same to the size, diamond and game counters.
    full.OnAdventureAnyLevelWon(INT32_MAX);
    for (LevelSize size :
         {LevelSize::TINY, LevelSize::SMALL, LevelSize::MEDIUM, LevelSize::LARGE, LevelSize::EXTRA_LARGE})
        full.OnAdventureLevelWon(INT32_MAX, true, size);
    // The games played counter goes up when an adventure is set up, not when it is won, so this
    // call is needed to cover the tenth key.
    ASSERT_TRUE(full.SetupNewAdventure(LevelSize::TINY));
    for (const char* key : keys) EXPECT_EQ(eng::Prefs::GetInt(std::string("adv_Adv_") + key), INT32_MAX) << key;
    EXPECT_TRUE(full.IsAdventureSizeUnlocked(LevelSize::EXTRA_LARGE));

    for (const char* key : keys) eng::Prefs::SetInt(std::string("adv_Adv_") + key, INT32_MIN);
    eng::LogCapture log;
    LevelsPack negative = MakeAdventure();
    EXPECT_EQ(negative.UnlockCounter(), 0);
    EXPECT_EQ(negative.AdventureStatGamesPlayed(), 0);
    EXPECT_EQ(negative.AdventureSizeWins(LevelSize::LARGE), 0);
    // Three getters were called but ten warnings came: the counters are loaded together, and later
    // reads do not warn again.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 10u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "ignoring stored adv_Adv__advWinsTiny = -2147483648"));
}

// The text is a size letter, a # and the digits, lowest first. 36 is 0 + 1 * 36 and gives "01";
// 1296 is 36 * 36 and gives "001".
TEST_F(AdventureMode, SeedTextsAreBase36LeastSignificantDigitFirst) {
    struct Case {
        int32_t seed;
        LevelSize size;
        const char* text;
    } cases[] = {
        {0, LevelSize::TINY, "T#0"},
        {35, LevelSize::TINY, "T#Z"},
        {36, LevelSize::TINY, "T#01"},
        {35, LevelSize::LARGE, "L#Z"},
        {36, LevelSize::SMALL, "S#01"},
        {1296, LevelSize::MEDIUM, "M#001"},
        {2147483646, LevelSize::EXTRA_LARGE, "X#IZ0KIZ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelsPack::AdventureSeedToString(c.seed, c.size), c.text);
        // The way back gives the seed alone: "T#Z" and "L#Z" both read as 35, so a caller who
        // needs the size must keep it separately.
        EXPECT_EQ(LevelsPack::StringToAdventureSeed(c.text), c.seed) << c.text;
    }
    eng::LogCapture log;
    EXPECT_EQ(LevelsPack::LevelSizeCharKey(static_cast<LevelSize>(5)), '?');
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "unhandled level size "));
}

TEST_F(AdventureMode, SetupNewAdventureDrawsSeedsUntilALevelComes) {
    auto packs = LevelsPackLoader::LoadAll();
    LevelsPack* adventure = nullptr;
    for (auto& p : packs)
        if (p->IsAdventureMode) adventure = p.get();
    ASSERT_NE(adventure, nullptr);
    // Given before the set-up, which has to carry it into the play state as the start bonus.
    adventure->GiveBonus(RewardBonusType::TIMER, 15);

    // A second generator with the same start value foretells the first draw from the shared one,
    // provided both ask for the same range.
    eng::Random::Shared().InitState(42);
    eng::Random expected(42);
    const int32_t firstSeed = expected.Range(0, LevelsPack::MAX_ADVENTURE_SEED);

    eng::LogCapture log;
    ASSERT_TRUE(adventure->SetupNewAdventure(LevelSize::SMALL));
    const PlayState& s = PlayState::Current;
    EXPECT_EQ(s.Mode, PlayMode::ADVENTURE);
    EXPECT_EQ(s.Pack, adventure);
    // An adventure level is no entry of the pack's level list and has no hiscore, so both fields
    // hold -1.
    EXPECT_EQ(s.LevelSlot, -1);
    EXPECT_EQ(s.Lines.size(), 23u);
    EXPECT_EQ(s.Lives, adventure->LivesPerLevel);
    EXPECT_EQ(s.Timer, adventure->TimerPerLevel);
    EXPECT_EQ(s.StartBonusType, RewardBonusType::TIMER);
    EXPECT_EQ(s.StartBonusAmount, 15);
    EXPECT_EQ(s.AdventureSize, LevelSize::SMALL);
    EXPECT_EQ(s.Hiscore, -1);
    EXPECT_TRUE(s.IsFirstTry);
    const int32_t seed = LevelsPack::StringToAdventureSeed(s.AdventureSeedAsString);
    EXPECT_EQ(s.AdventureSeedAsString[0], 'S');
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "adventure " + adventure->Name + " seed = " + std::to_string(seed)));
    // Generation leaves the global generator alone, so the first draw is the first seed
    // unless it gave no level.
    if (!log.Contains(eng::LogLevel::Warning, "generates an invalid level, get a new one...")) {
        EXPECT_EQ(seed, firstSeed);
    }
    // Generating again from the seed gives the same lines, so the seed and the size are enough to
    // bring a level back.
    EXPECT_EQ(s.Lines, *adventure->Generator->GenerateAdventureLevel(*adventure, seed, LevelSize::SMALL));
    EXPECT_EQ(adventure->AdventureStatGamesPlayed(), 1);
}

// Fails its first calls, then gives a one-line level; remembers the seeds it was given.
class FlakyGenerator : public AdventureGenerator {
public:
    // With 2 here the third call is the first to give a level.
    int failuresLeft = 2;
    std::vector<int32_t> seeds;
    std::optional<std::vector<std::string>> GenerateAdventureLevel(const LevelsPack&, int32_t seed,
                                                                   LevelSize) override {
        seeds.push_back(seed);
        // The count is tested before it drops: 2 and 1 fail, 0 succeeds. It then goes below zero,
        // so later calls succeed too.
        if (failuresLeft-- > 0) return std::nullopt;
        return std::vector<std::string>{"#@&#"};
    }
    bool IsUsable(std::string*) const override { return true; }
};

TEST_F(AdventureMode, SetupNewAdventureTriesANewSeedAfterABailOut) {
    LevelsPack p = MakeAdventure();
    auto gen = std::make_shared<FlakyGenerator>();
    // The test keeps its own pointer to read the recorded seeds after the set-up.
    p.Generator = gen;
    eng::LogCapture log;
    ASSERT_TRUE(p.SetupNewAdventure(LevelSize::LARGE));
    // Two failures and one success make three calls.
    ASSERT_EQ(gen->seeds.size(), 3u);
    EXPECT_NE(gen->seeds[0], gen->seeds[1]);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "adv: seed " + std::to_string(gen->seeds[0]) +
                                                         " generates an invalid level, get a new one..."));
    // The play state must name the third seed, the one that gave the level; an earlier one would
    // name a level that does not exist.
    EXPECT_EQ(PlayState::Current.AdventureSeedAsString,
              LevelsPack::AdventureSeedToString(gen->seeds[2], LevelSize::LARGE));
    // Failed seeds do not count as games: three tries, one game played.
    EXPECT_EQ(p.AdventureStatGamesPlayed(), 1);

    // Without a generator the set-up returns false with an error, and the games played counter
    // stays at 1.
    p.Generator.reset();
    EXPECT_FALSE(p.SetupNewAdventure(LevelSize::TINY));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "adv: adventure cannot be started"));
    EXPECT_EQ(p.AdventureStatGamesPlayed(), 1);
}

}  // namespace
}  // namespace tg
