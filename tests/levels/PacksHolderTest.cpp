// PacksHolder: wins reach the packs, every adventure's unlock counter and the diamond total.
#include <gtest/gtest.h>

#include "PackTestEnv.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "levels/GameAchievements.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "support/CountingDisk.h"

namespace tg {
namespace {

// Runs wins through a PacksHolder with one level pack and two adventures, and checks what reaches
// the packs, the shared diamond total and the preferences. The fixture keeps the same shared
// pointers as holder.Packs, so changes made through the holder show up directly in levels, advA
// and advB. GameAchievements::DiamondsWon and PacksHolder::It are static: the total is reset
// before each test, and the scene test destroys its holders before it ends.
class PacksHolderTest : public testing::PackTest {
protected:
    void SetUp() override {
        // Has to run first, as it opens the empty preference store that the packs use.
        PackTest::SetUp();
        GameAchievements::DiamondsWon = 0;
        levels = Add(false, "levels", 100);
        advA = Add(true, "A", 10);
        advB = Add(true, "B", 10);
    }
    std::shared_ptr<LevelsPack> Add(bool adventure, const std::string& name, int threshold) {
        auto p = std::make_shared<LevelsPack>();
        p->Name = name;
        p->Dir = name;
        p->IsAdventureMode = adventure;
        p->DiamondsToUnlock = threshold;
        // Only the level pack gets level files; the adventures are opened by their diamond
        // threshold instead.
        if (!adventure) p->LevelFiles = {"l0.txt", "l1.txt"};
        holder.Packs.push_back(p);
        return p;
    }
    PacksHolder holder;  // not in a scene: only its reports are tested here
    std::shared_ptr<LevelsPack> levels, advA, advB;
};

// Only a positive improvement goes to the adventures, while the total grows by all collected
// diamonds. After a record of 5, a win with 3 gives -2, so the counters stay at 5 and the total
// becomes 8. A win with 8 then adds 3 to the counters and 8 to the total.
TEST_F(PacksHolderTest, HiscoreImprovementsFeedEveryAdventureAndAllDiamondsTheTotal) {
    struct Step {
        int diamonds;
        int counterAfter;  // of both adventures
        int totalAfter;
    } steps[] = {
        {5, 5, 5},   // first record: improvement 5
        {3, 5, 8},   // below the record: nothing fed, the total still grows
        {8, 8, 16},  // beats it by 3
        {0, 8, 16},
    };
    for (const auto& s : steps) {
        holder.OnPackLevelWon(*levels, 1, s.diamonds);
        EXPECT_EQ(advA->UnlockCounter(), s.counterAfter) << s.diamonds;
        EXPECT_EQ(advB->UnlockCounter(), s.counterAfter) << s.diamonds;
        EXPECT_EQ(GameAchievements::DiamondsWon, s.totalAfter) << s.diamonds;
    }
    EXPECT_EQ(eng::Prefs::GetInt("DiamondsWon"), 16);
    EXPECT_EQ(levels->GetHiscore(1), 8);
}

TEST_F(PacksHolderTest, AdventureWinFeedsEveryAdventureIncludingTheWinner) {
    holder.OnAdventureLevelWon(*advA, 7, false, LevelSize::SMALL);
    EXPECT_EQ(advA->UnlockCounter(), 7);
    EXPECT_EQ(advB->UnlockCounter(), 7);
    EXPECT_EQ(advA->AdventureStatDiamondsWon(), 7);
    EXPECT_EQ(advA->AdventureStatGamesWon(), 1);
    // The win was reported with false as its third argument, so it counts as a game won but not as
    // one won on the first life.
    EXPECT_EQ(advA->AdventureStatGamesWonFirstLife(), 0);
    EXPECT_EQ(advB->AdventureStatGamesWon(), 0);
    EXPECT_EQ(advA->AdventureSizeWins(LevelSize::SMALL), 1);
    EXPECT_EQ(GameAchievements::DiamondsWon, 7);
}

TEST_F(PacksHolderTest, TheTotalAndTheCountersStopAtTheIntegerLimit) {
    GameAchievements::DiamondsWon = INT32_MAX - 1;
    holder.OnPackLevelWon(*levels, 0, INT32_MAX);
    // The first win has already filled both counters to INT32_MAX, so this one would overflow them
    // if they did not stop at the limit.
    holder.OnAdventureLevelWon(*advA, INT32_MAX, true, LevelSize::TINY);
    EXPECT_EQ(GameAchievements::DiamondsWon, INT32_MAX);
    EXPECT_EQ(advA->UnlockCounter(), INT32_MAX);
    EXPECT_EQ(advB->UnlockCounter(), INT32_MAX);
    EXPECT_EQ(eng::Prefs::GetInt("DiamondsWon"), INT32_MAX);
}

TEST_F(PacksHolderTest, AWinIsOneSave) {
    // Swapped in after the set-up, so only the writes caused by the wins below are counted.
    auto disk = std::make_shared<tgtest::CountingDisk>();
    eng::Files::SetFileSystem(disk);
    holder.OnPackLevelWon(*levels, 0, 4);  // the record, both adventures and the total
    EXPECT_EQ(disk->writes, 1);
    holder.OnAdventureLevelWon(*advA, 3, true, LevelSize::TINY);
    EXPECT_EQ(disk->writes, 2);
    eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
}

TEST_F(PacksHolderTest, CountPacksUnlockedAndFindPack) {
    EXPECT_EQ(holder.CountPacksUnlocked(), 1);  // level 0 of a level pack is always open
    // Both adventures receive the 10 diamonds, and reaching the threshold of 10 exactly is enough,
    // so the count rises from 1 to 3.
    holder.OnAdventureLevelWon(*advA, 10, true, LevelSize::TINY);
    EXPECT_EQ(holder.CountPacksUnlocked(), 3);
    EXPECT_EQ(holder.FindPack("B"), advB.get());
    EXPECT_EQ(holder.FindPack("nope"), nullptr);
}

TEST_F(PacksHolderTest, FirstHolderLivesOnASecondDestroysItselfAndWipeoutWipes) {
    // Raises the counter to 2, so that a wipe, which puts it back to 1, can be noticed.
    levels->UnlockNextLevel();
    eng::Scene scene("menu");
    eng::LogCapture log;
    auto* first = scene.CreateObject("packs")->AddComponent<PacksHolder>();  // loads the shipped packs
    ASSERT_EQ(PacksHolder::It, first);
    EXPECT_FALSE(first->Packs.empty());
    EXPECT_TRUE(first->gameObject().SurvivesSceneLoad());

    // The callback sets the fields before the component starts up, which is when the wipe flag is
    // looked at. Sharing holder.Packs means that a wipe by this holder would reach levels.
    eng::GameObject* secondObject = scene.Instantiate("packs again", [&](eng::GameObject& o) {
        auto* second = o.AddComponent<PacksHolder>();
        second->WipeoutGameState = true;
        second->Packs = holder.Packs;
    });
    EXPECT_TRUE(secondObject->IsDestroyed());
    EXPECT_EQ(PacksHolder::It, first);
    EXPECT_EQ(levels->UnlockedLevels(), 2);  // the second one did nothing
    // Clears PacksHolder::It, without which the next holder would be a second one again and
    // destroy itself.
    scene.DestroyEverything();
    EXPECT_EQ(PacksHolder::It, nullptr);

    eng::Scene other("again");
    // The same settings as for the rejected holder, but now as the first one, so the wipe does
    // take place.
    other.Instantiate("packs", [&](eng::GameObject& o) {
        auto* h = o.AddComponent<PacksHolder>();
        h->WipeoutGameState = true;
        h->Packs = holder.Packs;
    });
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "wipeout game state, dont do this in production :)"));
    EXPECT_EQ(levels->UnlockedLevels(), 1);
    other.DestroyEverything();
}

}  // namespace
}  // namespace tg
