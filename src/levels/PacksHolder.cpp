/*
 * Keeps the one pack list and passes each reported win on to whatever counts it. Awake claims the
 * static It and then fills Packs, so the other methods expect it to have run. A win goes first to
 * the pack played, then through FeedAdventures to the adventure packs, and last to the saved
 * diamond total.
 */
#include "levels/PacksHolder.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Prefs.h"
#include "levels/GameAchievements.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"

namespace tg {

PacksHolder* PacksHolder::It = nullptr;

void PacksHolder::Awake() {
    // A second holder destroys its own object and returns before it touches It or loads any packs.
    if (It != nullptr && It != this) {
        eng::GameObject::Destroy(&gameObject());
        return;
    }
    It = this;
    eng::GameObject::DontDestroyOnLoad(&gameObject());
    if (Packs.empty() && LoadPacksFromAssets) Packs = LevelsPackLoader::LoadAll(nullptr, &LoadProblems);
    if (WipeoutGameState) {
        eng::Log::Warning("wipeout game state, dont do this in production :)");
        eng::Prefs::Batch oneSave;
        for (auto& pack : Packs) pack->Wipeout();
    }
}

void PacksHolder::OnDestroy() {
    // A duplicate destroyed in Awake was never It, so it must not clear the pointer to the holder
    // in use.
    if (It == this) It = nullptr;
}

void PacksHolder::FeedAdventures(int32_t diamonds) {
    for (auto& pack : Packs)
        if (pack->IsAdventureMode) pack->OnAdventureAnyLevelWon(diamonds);
}

void PacksHolder::OnPackLevelWon(LevelsPack& pack, int32_t level, int32_t diamondsCollected) {
    eng::Prefs::Batch oneSave;  // the hiscore, every adventure's counter and the total together
    const int32_t improvement = pack.OnPackLevelWon(level, diamondsCollected);
    // Adventures get the improvement, the total the whole haul: if the pack returns 3 for 10
    // diamonds collected, adventures are fed 3 and DiamondsWon grows by 10.
    if (improvement > 0) FeedAdventures(improvement);
    GameAchievements::DiamondsWon = eng::SaturatingAdd(GameAchievements::DiamondsWon, diamondsCollected);
    GameAchievements::Save();
}

void PacksHolder::OnAdventureLevelWon(LevelsPack& pack, int32_t diamondsCollected, bool wonOnFirstTry,
                                      LevelSize adventureSize) {
    eng::Prefs::Batch oneSave;
    pack.OnAdventureLevelWon(diamondsCollected, wonOnFirstTry, adventureSize);
    FeedAdventures(diamondsCollected);
    GameAchievements::DiamondsWon = eng::SaturatingAdd(GameAchievements::DiamondsWon, diamondsCollected);
    GameAchievements::Save();
}

// An adventure pack answers for itself; another pack counts as soon as its level 0 is unlocked.
int32_t PacksHolder::CountPacksUnlocked() {
    int32_t count = 0;
    for (auto& pack : Packs)
        if (pack->IsAdventureMode ? pack->IsAdventureUnlocked() : pack->IsUnlocked(0)) ++count;
    return count;
}

LevelsPack* PacksHolder::FindPack(const std::string& dir) const {
    for (auto& pack : Packs)
        if (pack->Dir == dir) return pack.get();
    return nullptr;
}

}  // namespace tg
