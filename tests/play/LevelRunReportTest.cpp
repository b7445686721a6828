// How a won level run is recorded: the context's reports hear it (the pack progress first)
// and the analytics events follow the mode, as the play screen's win has always done.
#include <memory>
#include <string>
#include <vector>

#include "levels/GameAchievements.h"
#include "levels/LevelsPack.h"
#include "levels/PackTestEnv.h"
#include "levels/PacksHolder.h"
#include "play/GameContext.h"
#include "play/LevelRun.h"
#include "world/Cave.h"

namespace {

using tg::PlayMode;

// Keeps the event names in sending order, so comparing the whole vector also catches a repeated,
// extra or reordered event.
struct Events : tg::IAnalytics {
    std::vector<std::string> sent;
    void SendEvent(const std::string& name) override { sent.push_back(name); }
};

// Writes what it hears into a log it doesn't own. The log must be set before a run ends, because
// both handlers dereference it.
struct Heard : tg::ILevelRunReport {
    std::vector<std::string>* log = nullptr;
    void OnLevelWon(tg::PlayState&, int32_t diamonds) override { log->push_back("won " + std::to_string(diamonds)); }
    void OnHeroDied(tg::PlayState& state, tg::EntityDeath) override {
        log->push_back("died, lives " + std::to_string(state.Lives));
    }
};

class LevelRunReportTest : public tg::testing::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        // This counter is static and outlives each test, so the exact totals below hold only if it
        // starts from 0.
        tg::GameAchievements::DiamondsWon = 0;
        levels = Add(false, "levels");
        adventure = Add(true, "adventure");
        context.SetAnalytics(&events);
    }
    std::shared_ptr<tg::LevelsPack> Add(bool isAdventure, const std::string& name) {
        auto p = std::make_shared<tg::LevelsPack>();
        p->Name = p->Dir = name;
        p->IsAdventureMode = isAdventure;
        p->DiamondsToUnlock = 1000;
        if (!isAdventure) p->LevelFiles = {"l0.txt", "l1.txt", "l2.txt"};
        holder.Packs.push_back(p);
        return p;
    }
    // A new run of the mode, won with diamonds collected on the given try.
    void Win(PlayMode mode, tg::LevelsPack* pack, int slot, int diamonds, bool firstTry) {
        // A reference into the context: assigning a fresh PlayState clears whatever the previous
        // win left behind, and the run then reads the fields set here. They have to be in place
        // before Start.
        tg::PlayState& ps = context.Play();
        ps = tg::PlayState{};
        ps.Mode = mode;
        ps.Pack = pack;
        ps.LevelSlot = slot;
        ps.IsFirstTry = firstTry;
        ps.AdventureSize = tg::LevelSize::SMALL;
        ps.KeepDiamondsCollected = diamonds;
        // Cleared per win, so each expectation sees the events of one run only.
        events.sent.clear();
        run = std::make_unique<tg::LevelRun>(cave);
        run->SetContext(context);
        run->Start();
        run->OnHeroWon();
    }

    tg::PacksHolder holder;  // not in a scene: only its records are read
    std::shared_ptr<tg::LevelsPack> levels, adventure;
    Events events;
    tg::GameContext context;
    tg::Cave cave;
    std::unique_ptr<tg::LevelRun> run;
};

TEST_F(LevelRunReportTest, EachModeRecordsItsWinThroughThePackProgress) {
    context.SetPacks(&holder);
    ASSERT_EQ(levels->UnlockedLevels(), 1);

    // Slot 0 is the one unlocked level, so winning it opens the second. It was not a first try, so
    // the 6 diamonds are recorded undoubled.
    Win(PlayMode::PACK_UNLOCK, levels.get(), 0, 6, false);
    EXPECT_EQ(levels->UnlockedLevels(), 2);
    EXPECT_EQ(levels->GetHiscore(0), 6);
    EXPECT_EQ(tg::GameAchievements::DiamondsWon, 6);
    EXPECT_EQ(events.sent, (std::vector<std::string>{"e_p_win_normal", "e_p_unlock_next_level"}));

    // The total grows by the doubled amount, 6 + 10 = 16. A replay unlocks nothing, hence the
    // single event.
    Win(PlayMode::PACK_REPLAY, levels.get(), 0, 5, true);  // a perfect win records 10
    EXPECT_EQ(levels->UnlockedLevels(), 2);
    EXPECT_EQ(levels->GetHiscore(0), 10);
    EXPECT_EQ(tg::GameAchievements::DiamondsWon, 16);
    EXPECT_EQ(events.sent, (std::vector<std::string>{"e_p_win_perfect"}));

    // Adventure wins are counted per cave size and not per slot, hence the -1. Four diamonds on a
    // first try count as 8: 16 + 8 = 24.
    Win(PlayMode::ADVENTURE, adventure.get(), -1, 4, true);
    EXPECT_EQ(adventure->AdventureSizeWins(tg::LevelSize::SMALL), 1);
    EXPECT_EQ(tg::GameAchievements::DiamondsWon, 24);
    EXPECT_EQ(events.sent, (std::vector<std::string>{"e_p_win_perfect", "e_p_adv_won"}));

    // With no pack to credit, the 3 diamonds stay out of the total, which remains 24.
    Win(PlayMode::USER_LEVEL, nullptr, 0, 3, false);
    EXPECT_EQ(tg::GameAchievements::DiamondsWon, 24);
    EXPECT_EQ(events.sent, (std::vector<std::string>{"e_p_win_normal", "e_p_user_level_won"}));
}

TEST_F(LevelRunReportTest, WithoutPacksAnUnlockStillUnlocksButNothingElseIsRecorded) {
    // SetPacks was not called here, which shows that the unlock doesn't depend on the holder,
    // while the hiscore and the diamond total do.
    Win(PlayMode::PACK_UNLOCK, levels.get(), 0, 6, false);
    EXPECT_EQ(levels->UnlockedLevels(), 2);
    EXPECT_EQ(levels->GetHiscore(0), 0);
    EXPECT_EQ(tg::GameAchievements::DiamondsWon, 0);
}

TEST_F(LevelRunReportTest, EveryReportHearsTheEndInTheOrderAdded) {
    std::vector<std::string> log;
    Heard first, second;
    first.log = second.log = &log;
    context.AddReport(&first);
    context.AddReport(&second);
    Win(PlayMode::USER_LEVEL, nullptr, 0, 2, false);
    // Set after the win. The log then reads 2, so the life is taken before the reports are called.
    context.Play().Lives = 3;
    run->OnHeroDead(tg::EntityDeath::ENEMY);
    EXPECT_EQ(log, (std::vector<std::string>{"won 2", "won 2", "died, lives 2", "died, lives 2"}));
}

}  // namespace
