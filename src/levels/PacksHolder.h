#pragma once
// The one owner of every level pack, alive from the first screen that holds it to the end of
// the program. The menus list its packs; the play screen reports wins through it, and it
// forwards them to the packs, to every adventure's unlock counter and to the diamond total.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "levels/PlayState.h"

namespace tg {

class LevelsPack;

class PacksHolder : public eng::Component {
public:
    // Set by the scene from the global information asset (GameGlobalsInfo.WipeoutGameState).
    bool WipeoutGameState = false;
    // Browser order. Filled from the packaged assets on creation when left empty.
    std::vector<std::shared_ptr<LevelsPack>> Packs;
    bool LoadPacksFromAssets = true;
    // Why packs of the assets could not be loaded, as logged; empty when all loaded.
    std::vector<std::string> LoadProblems;

    static PacksHolder* It;

    void Awake() override;
    void OnDestroy() override;

    // Pack win (after UnlockNextLevel in unlock mode).
    void OnPackLevelWon(LevelsPack& pack, int32_t level, int32_t diamondsCollected);
    void OnAdventureLevelWon(LevelsPack& pack, int32_t diamondsCollected, bool wonOnFirstTry, LevelSize adventureSize);
    int32_t CountPacksUnlocked();

    // The pack with that folder, or null.
    LevelsPack* FindPack(const std::string& dir) const;

private:
    void FeedAdventures(int32_t diamonds);
};

}  // namespace tg
