// The adventure members of LevelsPack: unlocks, statistics, seeds and the level set-up.
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "levels/AdventureGenerator.h"
#include "levels/LevelsPack.h"

namespace tg {

// The running counter is compared with the threshold and never spent here, so a pack with
// DiamondsToUnlock at 0 is open from the first start.
bool LevelsPack::IsAdventureUnlocked() {
    LoadOnDemand();
    return DevCheatUnlocked || _advUnlockCounter >= DiamondsToUnlock;
}

int32_t LevelsPack::UnlockCounter() {
    LoadOnDemand();
    return _advUnlockCounter;
}

int32_t LevelsPack::AdventureStatGamesPlayed() {
    LoadOnDemand();
    return _advStatGamesPlayed;
}

int32_t LevelsPack::AdventureStatDiamondsWon() {
    LoadOnDemand();
    return _advStatDiamondsWon;
}

int32_t LevelsPack::AdventureStatGamesWon() {
    LoadOnDemand();
    return _advStatGamesWon;
}

int32_t LevelsPack::AdventureStatGamesWonFirstLife() {
    LoadOnDemand();
    return _advStatGamesWonFirstLife;
}

int32_t LevelsPack::AdventureSizeWins(LevelSize size) {
    LoadOnDemand();
    switch (size) {
        case LevelSize::TINY: return _advWinsTiny;
        case LevelSize::SMALL: return _advWinsSmall;
        case LevelSize::MEDIUM: return _advWinsMedium;
        case LevelSize::LARGE: return _advWinsLarge;
        case LevelSize::EXTRA_LARGE: return _advWinsExtraLarge;
    }
    eng::Log::Error("size wins: unhandled adventure size " + ToString(size));
    return 0;
}

// A size opens through wins at the size just below it, not through wins overall: with the default
// of 10 in WinsToUnlockSmall, the tenth tiny win opens the small levels, and medium then looks at
// small wins alone. A threshold of 0 opens its size at once.
bool LevelsPack::IsAdventureSizeUnlocked(LevelSize size) {
    LoadOnDemand();
    if (DevCheatUnlocked) return true;
    switch (size) {
        case LevelSize::TINY: return true;
        case LevelSize::SMALL: return _advWinsTiny >= WinsToUnlockSmall;
        case LevelSize::MEDIUM: return _advWinsSmall >= WinsToUnlockMedium;
        case LevelSize::LARGE: return _advWinsMedium >= WinsToUnlockLarge;
        case LevelSize::EXTRA_LARGE: return _advWinsLarge >= WinsToUnlockExtraLarge;
    }
    eng::Log::Error("adv size unlocked: unhandled adventure size " + ToString(size));
    return false;
}

// Raises the unlock counter alone; the statistics and the wins by size are kept apart and move in
// OnAdventureLevelWon.
void LevelsPack::OnAdventureAnyLevelWon(int32_t diamondsCollected) {
    LoadOnDemand();
    _advUnlockCounter = eng::SaturatingAdd(_advUnlockCounter, diamondsCollected);
    SaveState();
}

void LevelsPack::OnAdventureLevelWon(int32_t diamondsCollected, bool wonOnFirstTry, LevelSize adventureSize) {
    // The stored counts must be in place before anything is added, or the sums would start from
    // the initial zeros.
    LoadOnDemand();
    // Every count stops at the integer limit rather than wrap round to a negative one.
    auto count = [](int32_t& counter, int32_t add) { counter = eng::SaturatingAdd(counter, add); };
    count(_advStatDiamondsWon, diamondsCollected);
    count(_advStatGamesWon, 1);
    if (wonOnFirstTry) count(_advStatGamesWonFirstLife, 1);
    switch (adventureSize) {
        case LevelSize::TINY: count(_advWinsTiny, 1); break;
        case LevelSize::SMALL: count(_advWinsSmall, 1); break;
        case LevelSize::MEDIUM: count(_advWinsMedium, 1); break;
        case LevelSize::LARGE: count(_advWinsLarge, 1); break;
        case LevelSize::EXTRA_LARGE: count(_advWinsExtraLarge, 1); break;
        default: eng::Log::Error("on won: unhandled adventure size " + ToString(adventureSize)); break;
    }
    SaveState();
}

int32_t LevelsPack::RandomAdventureSeed() { return eng::Random::Shared().Range(0, MAX_ADVENTURE_SEED); }

bool LevelsPack::SetupNewAdventure(LevelSize levelSize) {
    LoadOnDemand();
    // This text stands when the pointer is null, because the test below then stops before IsUsable
    // can give its own reason.
    std::string why = "no generator";
    if (!Generator || !Generator->IsUsable(&why)) {
        eng::Log::Error(Dir + ": adventure cannot be started: " + why);
        return false;
    }
    int32_t seed = 0;
    std::string seedText;
    std::optional<std::vector<std::string>> lines;
    // The loop ends only with lines in hand and has no limit on draws, so the usability check
    // above must come first. Seed and text are renewed together, so after the loop both describe
    // the accepted level.
    while (!lines) {
        seed = RandomAdventureSeed();
        seedText = AdventureSeedToString(seed, levelSize);
        lines = Generator->GenerateAdventureLevel(*this, seed, levelSize);
        if (!lines)
            eng::Log::Warning(Dir + ": seed " + std::to_string(seed) + " generates an invalid level, get a new one...");
    }
    eng::Log::Info("adventure " + Name + " seed = " + std::to_string(seed));

    // An adventure level has no index in LevelFiles, hence -1 as its slot, and -1 again as its
    // hiscore.
    StartPlayState(PlayMode::ADVENTURE, -1, std::move(*lines), -1, seedText, levelSize);

    // Counted after the level is set up, so the early return above leaves the statistic alone.
    _advStatGamesPlayed = eng::SaturatingAdd(_advStatGamesPlayed, 1);
    SaveState();
    return true;
}

// Works from the lines it is handed and needs neither the generator nor the number behind the seed
// text, which is passed on as it is.
bool LevelsPack::SetupAdventureReplay(std::vector<std::string> lines, std::string seedText, LevelSize levelSize) {
    LoadOnDemand();
    if (lines.empty()) {
        eng::Log::Error(Dir + ": adventure " + seedText + " cannot be played again: it has no level");
        return false;
    }
    // Logged before the call below, which moves the seed text away.
    eng::Log::Info("adventure " + Name + " again, seed " + seedText);
    StartPlayState(PlayMode::ADVENTURE, -1, std::move(lines), -1, std::move(seedText), levelSize);
    _advStatGamesPlayed = eng::SaturatingAdd(_advStatGamesPlayed, 1);
    SaveState();
    return true;
}

char LevelsPack::LevelSizeCharKey(LevelSize size) {
    switch (size) {
        case LevelSize::TINY: return 'T';
        case LevelSize::SMALL: return 'S';
        case LevelSize::MEDIUM: return 'M';
        case LevelSize::LARGE: return 'L';
        case LevelSize::EXTRA_LARGE: return 'X';
    }
    eng::Log::Error("unhandled level size " + ToString(size));
    return '?';
}

// Writes the size letter, '#', then the seed in base 36 with the lowest digit first. Seed 1000 for
// a small level gives 28, then 27, so the text is "S#SR".
std::string LevelsPack::AdventureSeedToString(int32_t seed, LevelSize size) {
    std::string text;
    text += LevelSizeCharKey(size);
    text += '#';
    // Seeds are never negative; reading the bits unsigned keeps every digit in 0..Z anyway.
    uint32_t rest = static_cast<uint32_t>(seed);
    while (true) {
        const uint32_t digit = rest % 36;
        text += digit < 10 ? static_cast<char>('0' + digit) : static_cast<char>('A' + digit - 10);
        // Tested after a digit is written, so seed 0 still gets one digit ("T#0") and no needless
        // zero follows the last one.
        if (rest <= 35) break;
        rest /= 36;
    }
    return text;
}

// Reverses AdventureSeedToString, skipping the two leading characters: "S#SR" gives 28 + 27 * 36 =
// 1000. It expects digits and capital letters and does not check them; a text of two characters or
// fewer gives 0. The sums are unsigned, so an overlong text wraps round instead of overflowing a
// signed integer.
int32_t LevelsPack::StringToAdventureSeed(const std::string& seedString) {
    uint32_t seed = 0;
    uint32_t power = 1;
    for (size_t p = 2; p < seedString.size(); ++p) {
        const int32_t code = static_cast<unsigned char>(seedString[p]);
        const int32_t digit = code < 58 ? code - 48 : code - 55;
        seed += static_cast<uint32_t>(digit) * power;
        power *= 36u;
    }
    return static_cast<int32_t>(seed);
}

}  // namespace tg
