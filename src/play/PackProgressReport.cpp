#include "play/PackProgressReport.h"

#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "levels/PlayState.h"
#include "play/GameContext.h"

namespace tg {

void PackProgressReport::OnLevelWon(PlayState& ps, int32_t diamonds) {
    PacksHolder* holder = _context.Packs();
    switch (ps.Mode) {
        case PlayMode::PACK_REPLAY:
            if (holder && ps.Pack) holder->OnPackLevelWon(*ps.Pack, ps.LevelSlot, diamonds);
            break;
        case PlayMode::PACK_UNLOCK:
            if (ps.Pack) ps.Pack->UnlockNextLevel();
            if (holder && ps.Pack) holder->OnPackLevelWon(*ps.Pack, ps.LevelSlot, diamonds);
            break;
        case PlayMode::ADVENTURE:
            if (holder && ps.Pack) holder->OnAdventureLevelWon(*ps.Pack, diamonds, ps.IsFirstTry, ps.AdventureSize);
            break;
        case PlayMode::USER_LEVEL: break;
    }
}

}  // namespace tg
