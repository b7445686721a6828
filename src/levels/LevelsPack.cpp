/*
 * Keeps a pack's progress (pending bonus, unlocked levels and hiscores, or adventure counters) in
 * preference storage and starts its levels. Progress is read on first use and then served from
 * memory; methods that change it load first, because a save writes the whole state and would
 * otherwise replace stored progress with unread fields. Starting a level reads its file, then puts
 * a fresh PlayState, with a copy of the bonus, in PlayState::Current.
 */
#include "levels/LevelsPack.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Prefs.h"
#include "levels/FileHelper.h"

namespace tg {

namespace {

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

std::string SpacesToUnderscores(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// Stored counts, hiscores and totals are never negative; a negative one is read as the default.
int32_t StoredCount(const std::string& key, int32_t fallback, int32_t min = 0) {
    return eng::Prefs::GetIntInRange(key, fallback, min, kMaxInt);
}

}  // namespace

// Progress is tied to the folder name, or to the pack's name in adventure mode, so renaming either
// starts from empty progress. The keys appended begin with an underscore too: folder "first steps"
// gives "pack_first_steps__bonusType".
std::string LevelsPack::StorageKeyPrefix() const {
    if (IsAdventureMode) return "adv_" + SpacesToUnderscores(Name) + "_";
    return "pack_" + SpacesToUnderscores(Dir) + "_";
}

// Loading, saving and wiping all walk this table, so a counter missing from it would be neither
// stored nor reset.
const std::vector<LevelsPack::AdventureCounter>& LevelsPack::AdventureCounters() {
    static const std::vector<AdventureCounter> counters{
        {"_advUnlockCounter", &LevelsPack::_advUnlockCounter},
        {"_advStatGamesPlayed", &LevelsPack::_advStatGamesPlayed},
        {"_advStatDiamondsWon", &LevelsPack::_advStatDiamondsWon},
        {"_advStatGamesWon", &LevelsPack::_advStatGamesWon},
        {"_advStatGamesWonFirstLife", &LevelsPack::_advStatGamesWonFirstLife},
        {"_advWinsTiny", &LevelsPack::_advWinsTiny},
        {"_advWinsSmall", &LevelsPack::_advWinsSmall},
        {"_advWinsMedium", &LevelsPack::_advWinsMedium},
        {"_advWinsLarge", &LevelsPack::_advWinsLarge},
        {"_advWinsExtraLarge", &LevelsPack::_advWinsExtraLarge},
    };
    return counters;
}

void LevelsPack::LoadOnDemand() {
    if (_loaded) return;
    LoadState();
    _loaded = true;
}

// The largest amount that later sums can take without overflowing int32_t. With 3 lives per level
// the limit is 2147483644, and adding the 3 gives exactly the maximum; for diamonds it is
// 1073741823, which doubles to 2147483646. A negative base counts as 0, since subtracting it would
// itself overflow.
int32_t LevelsPack::MaxBonusAmount(RewardBonusType type) const {
    switch (type) {
        case RewardBonusType::NONE: return 0;
        // Added to the pack's own lives or seconds when the level starts.
        case RewardBonusType::LIFE: return kMaxInt - std::max(LivesPerLevel, 0);
        case RewardBonusType::TIMER: return kMaxInt - std::max(TimerPerLevel, 0);
        // Counted as collected diamonds, which a perfect win doubles.
        case RewardBonusType::DIAMONDS: return kMaxInt / 2;
        default: break;
    }
    // -1 lies below the minimum of 0 that LoadState asks for, so no stored amount fits an unknown
    // type.
    return IsItemBonus(type) ? kMaxInt : -1;  // items, or no such bonus
}

// The type is read before the amount because the amount's upper limit depends on it.
void LevelsPack::LoadState() {
    const std::string prefix = StorageKeyPrefix();
    const auto type = static_cast<RewardBonusType>(
        eng::Prefs::GetIntInRange(prefix + "_bonusType", 0, 0, static_cast<int32_t>(RewardBonusTypes().back())));
    // The bonus is one thing: an amount it cannot use refuses the whole of it.
    const int32_t stored = eng::Prefs::GetInt(prefix + "_bonusAmount", 0);
    const int32_t amount = eng::Prefs::GetIntInRange(prefix + "_bonusAmount", 0, 0, MaxBonusAmount(type));
    // The raw and the range-checked reading differ only when the stored amount was refused.
    // 2000000000 diamonds exceed the limit of 1073741823, so the type becomes NONE.
    _bonusType = amount == stored ? type : RewardBonusType::NONE;
    _bonusAmount = amount;
    if (IsAdventureMode) {
        for (const AdventureCounter& c : AdventureCounters()) this->*c.member = StoredCount(prefix + c.key, 0);
    } else {
        // Above the whole pack won means the whole pack won (the pack may have lost levels).
        _unlockedLevels = StoredCount(prefix + "_unlockedLevels", 1, 1);
        // The count is one more than the levels won, so a pack of 10 ends at 11; a stored 15 is
        // read as 11.
        if (_unlockedLevels > LevelCount() + 1) {
            eng::Log::Warning("reading stored " + prefix + "_unlockedLevels = " + std::to_string(_unlockedLevels) +
                              " as " + std::to_string(LevelCount() + 1) + ": every level of the pack won");
            _unlockedLevels = LevelCount() + 1;
        }
        // Scores are keyed by position in LevelFiles, not by file name, so reordering the files
        // would hand scores to other levels.
        std::vector<int32_t> scores(LevelFiles.size(), 0);
        for (size_t i = 0; i < scores.size(); ++i) scores[i] = StoredCount(prefix + "_hiscore" + std::to_string(i), 0);
        _hiScores = std::move(scores);
    }
}

void LevelsPack::SaveState() {
    const std::string prefix = StorageKeyPrefix();
    eng::Prefs::SetInt(prefix + "_bonusType", static_cast<int32_t>(_bonusType));
    eng::Prefs::SetInt(prefix + "_bonusAmount", _bonusAmount);
    if (IsAdventureMode) {
        for (const AdventureCounter& c : AdventureCounters()) eng::Prefs::SetInt(prefix + c.key, this->*c.member);
    } else {
        eng::Prefs::SetInt(prefix + "_unlockedLevels", _unlockedLevels);
        if (!_hiScores) _hiScores = std::vector<int32_t>(LevelFiles.size(), 0);
        // Files may have been added since the scores were read: every level gets its key.
        _hiScores->resize(LevelFiles.size(), 0);
        for (size_t i = 0; i < _hiScores->size(); ++i)
            eng::Prefs::SetInt(prefix + "_hiscore" + std::to_string(i), (*_hiScores)[i]);
    }
    eng::Prefs::Save();
}

// Needs no loading first, since everything is overwritten. Dropping the scores makes SaveState
// build a new list and write a 0 for every level of a normal pack.
void LevelsPack::Wipeout() {
    _bonusAmount = 0;
    _unlockedLevels = 1;
    _bonusType = RewardBonusType::NONE;
    _hiScores.reset();
    for (const AdventureCounter& c : AdventureCounters()) this->*c.member = 0;
    SaveState();
}

RewardBonusType LevelsPack::Bonus() {
    LoadOnDemand();
    return _bonusType;
}

int32_t LevelsPack::UnlockedLevels() {
    LoadOnDemand();
    return _unlockedLevels;
}

// The developer cheat opens levels but does not count them as won.
int32_t LevelsPack::LevelsWon() {
    LoadOnDemand();
    return std::clamp(_unlockedLevels - 1, 0, LevelCount());
}

// With _unlockedLevels at 4, levels 0 to 3 are open: 0 to 2 for replay and 3 as the one to win
// next.
bool LevelsPack::IsUnlocked(int32_t level) {
    LoadOnDemand();
    return DevCheatUnlocked || level < _unlockedLevels;
}

// Once all 10 levels of a pack are won the count is 11, and 10 matches no level.
bool LevelsPack::IsPlayToUnlockLevel(int32_t level) {
    LoadOnDemand();
    return _unlockedLevels - 1 == level;
}

bool LevelsPack::IsReplayLevel(int32_t level) {
    LoadOnDemand();
    return DevCheatUnlocked || level < _unlockedLevels - 1;
}

void LevelsPack::UnlockNextLevel() {
    LoadOnDemand();
    // Stops at one past the level count, the value that means the whole pack is won.
    if (_unlockedLevels <= LevelCount()) ++_unlockedLevels;
    SaveState();
}

int32_t LevelsPack::GetHiscore(int32_t level) {
    LoadOnDemand();
    if (!_hiScores || level < 0 || level >= static_cast<int32_t>(_hiScores->size())) return 0;
    return (*_hiScores)[static_cast<size_t>(level)];
}

std::string LevelsPack::PackFolder() const { return FileHelper::JoinPath(PacksRootDir, Dir); }

// The index is checked before it is used on LevelFiles, and the names before they are joined, so
// the path stays inside the pack's folder. A file whose first line is blank is refused as empty,
// even if text follows.
std::optional<std::vector<std::string>> LevelsPack::ReadLevelLines(int32_t level) const {
    if (level < 0 || level >= LevelCount()) {
        eng::Log::Error(Dir + ": no level " + std::to_string(level) + " in a pack of " + std::to_string(LevelCount()) +
                        " levels");
        return std::nullopt;
    }
    const std::string& file = LevelFiles[static_cast<size_t>(level)];
    if (!FileHelper::IsPlainName(file) || !FileHelper::IsPlainName(Dir)) {
        eng::Log::Error(Dir + ": level " + std::to_string(level) + " cannot be started: level file \"" + file +
                        "\" is not a file name in the pack's folder");
        return std::nullopt;
    }
    auto lines = FileHelper::ReadAllLines(PackFolder(), file);
    if (!lines) {
        eng::Log::Error(Dir + ": level " + std::to_string(level) + " cannot be started: level file " +
                        FileHelper::JoinPath(PackFolder(), file) + " is missing or unreadable");
        return std::nullopt;
    }
    if (lines->empty() || lines->front().empty()) {
        eng::Log::Error(Dir + ": level " + std::to_string(level) + " cannot be started: level file " +
                        FileHelper::JoinPath(PackFolder(), file) + " is empty");
        return std::nullopt;
    }
    return lines;
}

bool LevelsPack::SetupPackLevel(PlayMode mode, int32_t level, int32_t hiscore) {
    // Reading comes first, so a failure leaves the current play state untouched.
    auto lines = ReadLevelLines(level);
    if (!lines) return false;
    StartPlayState(mode, level, std::move(*lines), hiscore, std::string(), LevelSize::TINY);
    return true;
}

// Uses the bonus fields as they are, so the caller must have loaded the pack. The bonus is copied,
// not cleared: it stays pending until SpendBonus. The state points back to this pack, which must
// outlive it.
void LevelsPack::StartPlayState(PlayMode mode, int32_t slot, std::vector<std::string> lines, int32_t hiscore,
                                std::string adventureSeed, LevelSize adventureSize) {
    PlayState s;
    s.Mode = mode;
    s.Pack = this;
    s.LevelSlot = slot;
    s.Lines = std::move(lines);
    s.Lives = LivesPerLevel;
    s.Timer = TimerPerLevel;
    s.KeepDiamondsCollected = 0;
    s.StartBonusType = _bonusType;
    s.StartBonusAmount = _bonusAmount;
    s.AdventureSeedAsString = std::move(adventureSeed);
    s.AdventureSize = adventureSize;
    s.IsFirstTry = true;
    s.Hiscore = hiscore;
    s.UsedRewardedVideoLastChance = false;
    PlayState::Current = std::move(s);
}

// When the whole pack is won the index equals the level count, so this logs an error and returns
// false.
bool LevelsPack::SetupNewPlayToUnlockMode() {
    LoadOnDemand();
    return SetupPackLevel(PlayMode::PACK_UNLOCK, _unlockedLevels - 1, -1);
}

bool LevelsPack::SetupNewReplayMode(int32_t level) {
    LoadOnDemand();
    return SetupPackLevel(PlayMode::PACK_REPLAY, level, GetHiscore(level));
}

// Returns the gain over the old best, taken before the best is replaced: 26 diamonds against 20
// give 6, while 15 give -5 and save nothing. Unlocking the next level is left to UnlockNextLevel.
int32_t LevelsPack::OnPackLevelWon(int32_t level, int32_t diamondsCollected) {
    LoadOnDemand();
    if (!_hiScores) _hiScores = std::vector<int32_t>(LevelFiles.size(), 0);
    if (level < 0 || level >= static_cast<int32_t>(_hiScores->size())) {
        eng::Log::Error(Dir + ": win reported for level " + std::to_string(level) + " which the pack does not have");
        return 0;
    }
    int32_t& best = (*_hiScores)[static_cast<size_t>(level)];
    const int32_t improvement = eng::SaturatingSub(diamondsCollected, best);
    if (diamondsCollected > best) {
        best = diamondsCollected;
        SaveState();
    }
    return improvement;
}

// Replaces a pending bonus instead of adding to it.
void LevelsPack::GiveBonus(RewardBonusType type, int32_t amount) {
    LoadOnDemand();
    _bonusType = type;
    _bonusAmount = amount;
    SaveState();
}

void LevelsPack::SpendBonus() {
    LoadOnDemand();
    _bonusType = RewardBonusType::NONE;
    _bonusAmount = 0;
    SaveState();
}

bool LevelsPack::IsNew() {
    LoadOnDemand();
    if (IsAdventureMode) return IsAdventureUnlocked() && _advStatGamesPlayed == 0;
    return !DevCheatUnlocked && _unlockedLevels == 1;
}

}  // namespace tg
