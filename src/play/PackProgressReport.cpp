/*
 * Chooses by play mode which pack records a win updates, and makes the changes inside one
 * preferences batch.
 */
#include "play/PackProgressReport.h"

#include "engine/Prefs.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "levels/PlayState.h"
#include "play/GameContext.h"

namespace tg {

void PackProgressReport::OnLevelWon(PlayState& ps, int32_t diamonds) {
    PacksHolder* holder = _context.Packs();
    eng::Prefs::Batch oneSave;  // the unlock and the rest of the win reach the disk together
    switch (ps.Mode) {
        case PlayMode::PACK_REPLAY:
            if (holder && ps.Pack) holder->OnPackLevelWon(*ps.Pack, ps.LevelSlot, diamonds);
            break;
        case PlayMode::PACK_UNLOCK:
            // The unlock needs only the pack, so it happens even without a holder.
            if (ps.Pack) ps.Pack->UnlockNextLevel();
            if (holder && ps.Pack) holder->OnPackLevelWon(*ps.Pack, ps.LevelSlot, diamonds);
            break;
        case PlayMode::ADVENTURE:
            // An adventure win passes the first-try flag and adventure size instead of a level
            // slot.
            if (holder && ps.Pack) holder->OnAdventureLevelWon(*ps.Pack, diamonds, ps.IsFirstTry, ps.AdventureSize);
            break;
        case PlayMode::USER_LEVEL: break;
    }
}

}  // namespace tg
