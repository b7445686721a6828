#pragma once
// A level pack: its authored settings (from LevelsPacks/<Dir>/pack.json) and the player's
// progress in it, read from the preference storage on first use and saved after each change.
// An adventure pack has no level files: its levels come from its generator.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/PlayState.h"

namespace tg {

class AdventureGenerator;

class LevelsPack {
public:
    static constexpr const char* PacksRootDir = "LevelsPacks";
    static constexpr int32_t MAX_ADVENTURE_SEED = 2147483647;  // seeds are below this

    // Settings.
    std::string Name;
    std::string DevComments = "developper comments here...";
    std::string AnalyticsTag = "xx";
    bool DevCheatUnlocked = false;
    int32_t LivesPerLevel = 0;
    int32_t TimerPerLevel = 0;
    bool IsAdventureMode = false;
    std::string Dir;
    std::vector<std::string> LevelFiles;
    int32_t DiamondsToUnlock = 0;
    std::shared_ptr<AdventureGenerator> Generator;
    int32_t WinsToUnlockSmall = 10;
    int32_t WinsToUnlockMedium = 20;
    int32_t WinsToUnlockLarge = 30;
    int32_t WinsToUnlockExtraLarge = 40;

    // Progress storage.
    void LoadOnDemand();
    void LoadState();
    void SaveState();
    std::string StorageKeyPrefix() const;
    void Wipeout();

    // Level packs.
    RewardBonusType Bonus();
    int32_t BonusAmount() const { return _bonusAmount; }  // read Bonus first: this does not load
    int32_t LevelCount() const { return static_cast<int32_t>(LevelFiles.size()); }
    int32_t UnlockedLevels();
    // How many of its levels the player has won (the levels before the one to win next).
    int32_t LevelsWon();
    bool IsUnlocked(int32_t level);
    bool IsPlayToUnlockLevel(int32_t level);
    bool IsReplayLevel(int32_t level);
    void UnlockNextLevel();
    int32_t GetHiscore(int32_t level);
    // Fill PlayState::Current; false (logged, the record untouched) when the level file is
    // missing or unreadable or there is no such level.
    bool SetupNewPlayToUnlockMode();
    bool SetupNewReplayMode(int32_t level);
    // Improvement over the previous hiscore (<= 0 when no record); a record is stored.
    int32_t OnPackLevelWon(int32_t level, int32_t diamondsCollected);
    void GiveBonus(RewardBonusType type, int32_t amount);
    // The largest amount of that bonus the level set-up can add without overflowing (-1 for
    // a type that is no bonus). A stored bonus beyond it, or negative, is refused when read.
    int32_t MaxBonusAmount(RewardBonusType type) const;
    void SpendBonus();
    bool IsNew();
    // "LevelsPacks/<Dir>", relative to the packaged assets.
    std::string PackFolder() const;
    // The lines of level file i, or nothing (logged) when it cannot be read.
    std::optional<std::vector<std::string>> ReadLevelLines(int32_t level) const;

    // Adventure packs.
    bool IsAdventureUnlocked();
    int32_t UnlockCounter();
    int32_t AdventureStatGamesPlayed();
    int32_t AdventureStatDiamondsWon();
    int32_t AdventureStatGamesWon();
    int32_t AdventureStatGamesWonFirstLife();
    int32_t AdventureSizeWins(LevelSize size);
    bool IsAdventureSizeUnlocked(LevelSize size);
    void OnAdventureAnyLevelWon(int32_t diamondsCollected);
    void OnAdventureLevelWon(int32_t diamondsCollected, bool wonOnFirstTry, LevelSize adventureSize);
    // Draws seeds until the generator gives a level, then fills PlayState::Current. False
    // (logged) only when the pack has no usable generator.
    bool SetupNewAdventure(LevelSize levelSize);
    // The same adventure level again (its lines and seed), counted as a game played; false
    // (logged) for empty lines.
    bool SetupAdventureReplay(std::vector<std::string> lines, std::string seedText, LevelSize levelSize);
    static int32_t RandomAdventureSeed();
    static char LevelSizeCharKey(LevelSize size);
    static std::string AdventureSeedToString(int32_t seed, LevelSize size);
    static int32_t StringToAdventureSeed(const std::string& seedString);

private:
    bool SetupPackLevel(PlayMode mode, int32_t level, int32_t hiscore);
    // A first try of these lines from this pack, with its lives, timer and starting bonus.
    void StartPlayState(PlayMode mode, int32_t slot, std::vector<std::string> lines, int32_t hiscore,
                        std::string adventureSeed, LevelSize adventureSize);
    // The adventure counters, each stored under "_" and its name, in the order they are kept.
    struct AdventureCounter {
        const char* key;
        int32_t LevelsPack::*member;
    };
    static const std::vector<AdventureCounter>& AdventureCounters();

    bool _loaded = false;
    int32_t _unlockedLevels = 1;
    RewardBonusType _bonusType = RewardBonusType::NONE;
    int32_t _bonusAmount = 0;
    std::optional<std::vector<int32_t>> _hiScores;
    int32_t _advUnlockCounter = 0;
    int32_t _advStatGamesPlayed = 0;
    int32_t _advStatDiamondsWon = 0;
    int32_t _advStatGamesWon = 0;
    int32_t _advStatGamesWonFirstLife = 0;
    int32_t _advWinsTiny = 0;
    int32_t _advWinsSmall = 0;
    int32_t _advWinsMedium = 0;
    int32_t _advWinsLarge = 0;
    int32_t _advWinsExtraLarge = 0;
};

}  // namespace tg
