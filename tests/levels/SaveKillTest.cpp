// Saves that survive being killed: a child process saves options, a pack win and a user level
// over and over and is killed (SIGKILL) at random moments. After every kill everything must
// load as it would at the next start, hold every save the child had finished, and hold each
// win whole: the unlock, the hiscore, the adventure counter and the diamond total together.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "PackTestEnv.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "levels/GameAchievements.h"
#include "levels/GameOptions.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "levels/UserLevels.h"
#include "world/TextLevelParser.h"

namespace tg {
namespace {

constexpr int kSlot = 3;

// What the child has finished saving: 'O' options, 'P' a pack win, 'U' a user level.
struct Ack {
    char kind;
    int32_t count;
};

// A level whose second row spells the count (digits are cells without a tile).
std::vector<std::string> CountedLevel(int32_t count) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%09d", count);
    const std::string wall(13, '#');
    return {wall, std::string("#@") + digits + "&#", wall};
}

// The packs of the game in small: a level pack of two levels and an adventure.
struct Packs {
    std::shared_ptr<LevelsPack> levels = std::make_shared<LevelsPack>();
    std::shared_ptr<LevelsPack> adventure = std::make_shared<LevelsPack>();
    PacksHolder holder;
    Packs() {
        levels->Dir = "levels";
        levels->LevelFiles = {"a.txt", "b.txt"};
        adventure->Name = "Adventure";
        adventure->IsAdventureMode = true;
        holder.Packs = {levels, adventure};
    }
};

// The child: starts as the game does, then saves until it is killed.
[[noreturn]] void SaveForever(int ackFd) {
    eng::Log::SetEcho(false);
    eng::Prefs::OpenDefault();
    UserLevels::ClearStaleTempFiles();
    GameOptions::Load();
    GameAchievements::Load();
    Packs packs;
    UserLevels::CurrentSaveSlot = kSlot;
    auto options = static_cast<int32_t>(GameOptions::InputPositioning);
    int32_t wins = packs.levels->GetHiscore(0);
    int32_t userSaves = std::stoi(UserLevels::Load()[1].substr(2, 9));

    auto ack = [ackFd](char kind, int32_t count) {
        const Ack a{kind, count};
        if (::write(ackFd, &a, sizeof a) != sizeof a) ::_exit(1);
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        GameOptions::InputPositioning = static_cast<float>(++options);
        GameOptions::Save();
        ack('O', options);
        {
            // As the play screen reports a win in unlock mode.
            eng::Prefs::Batch oneSave;
            packs.levels->UnlockNextLevel();
            packs.holder.OnPackLevelWon(*packs.levels, 0, ++wins);
        }
        ack('P', wins);
        if (!UserLevels::Save(CountedLevel(++userSaves))) ::_exit(1);
        ack('U', userSaves);
    }
    ::_exit(0);
}

class SaveKillTest : public testing::PackTest {
protected:
    // Everything as the next start finds it, checked against what the child acknowledged.
    void CheckStoredState(const std::map<char, int32_t>& acked) {
        eng::LogCapture log;
        eng::Prefs::OpenDefault();
        UserLevels::ClearStaleTempFiles();
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << "kill " << kills;
        EXPECT_FALSE(std::filesystem::exists(eng::Prefs::SetAsidePath(eng::Prefs::Path(), 1)));
        EXPECT_FALSE(std::filesystem::exists(eng::Files::TempPathOf(eng::Prefs::Path())));
        EXPECT_FALSE(std::filesystem::exists(eng::Files::TempPathOf(UserLevels::GetLevelFilePath(kSlot))));

        GameOptions::Load();
        GameAchievements::Load();
        const auto options = static_cast<int32_t>(GameOptions::InputPositioning);
        Packs packs;
        const int32_t wins = packs.levels->GetHiscore(0);
        UserLevels::CurrentSaveSlot = kSlot;
        const std::vector<std::string> level = UserLevels::Load();
        std::string why;
        ASSERT_TRUE(TextLevelParser::ValidateLevelLines(level, &why)) << why;
        ASSERT_EQ(level.size(), 3u);
        const int32_t userSaves = std::stoi(level[1].substr(2, 9));
        EXPECT_EQ(level, CountedLevel(userSaves));

        // Never behind what was finished, at most the one save the kill cut off from its ack.
        const std::pair<int32_t, char> stored[] = {{options, 'O'}, {wins, 'P'}, {userSaves, 'U'}};
        for (const auto& [count, kind] : stored) {
            const int32_t done = acked.count(kind) ? acked.at(kind) : last[kind];
            EXPECT_GE(count, done) << kind << " lost a finished save at kill " << kills;
            EXPECT_LE(count, done + 1) << kind;
            EXPECT_GE(count, last[kind]) << kind;
            last[kind] = count;
        }
        // A win is whole: one improvement of 1 per win, the full count into the total.
        EXPECT_EQ(packs.levels->UnlockedLevels(), std::min(wins, 2) + 1);
        EXPECT_EQ(packs.adventure->UnlockCounter(), wins);
        EXPECT_EQ(GameAchievements::DiamondsWon, wins * (wins + 1) / 2);
    }

    int kills = 0;
    std::map<char, int32_t> last;
};

TEST_F(SaveKillTest, KillsAtRandomMomentsNeverLoseOrTearASave) {
    // The starting point: nothing won, the count of option saves in InputPositioning.
    GameOptions::ResetToDefaults();
    GameOptions::InputPositioning = 0;
    GameOptions::Save();
    UserLevels::CurrentSaveSlot = kSlot;
    ASSERT_TRUE(UserLevels::Save(CountedLevel(0)));
    last = {{'O', 0}, {'P', 0}, {'U', 0}};

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    int killedMidSave = 0;
    for (kills = 1; kills <= 240; ++kills) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;

        std::map<char, int32_t> acked;
        Ack a{};
        while (::read(fds[0], &a, sizeof a) == sizeof a) acked[a.kind] = a.count;
        ::close(fds[0]);
        killedMidSave += std::filesystem::exists(eng::Files::TempPathOf(eng::Prefs::Path())) ||
                         std::filesystem::exists(eng::Files::TempPathOf(UserLevels::GetLevelFilePath(kSlot)));
        CheckStoredState(acked);
        if (HasFatalFailure()) return;
    }
    std::printf(
        "[ figures  ] 240 kills, %d of them during a save; finished: %d option saves, %d wins, %d user levels\n",
        killedMidSave, last['O'], last['P'], last['U']);
    EXPECT_GT(killedMidSave, 0);  // the kills did land inside saves
}

}  // namespace
}  // namespace tg
