/*
 * Turns a player's choice into a filled play state. For pack and adventure levels the pack's setup
 * call writes PlayState::Current, TakeSetUp carries that into the context, and the start event
 * goes out last, so a refused setup returns false before either step. NextLevel and Replay read
 * the finished run from the context and mostly come back through PackLevel or Adventure.
 * StartChosen sits on top of them and loads the play scene once one of them succeeds.
 */
#include "play/LevelStarts.h"

#include "levels/GameScenes.h"
#include "levels/LevelsPack.h"
#include "play/GameContext.h"

namespace tg {

namespace {

// The packs fill the program's record: a context with a record of its own gets a copy.
void TakeSetUp(GameContext& context) {
    if (&context.Play() != &PlayState::Current) context.Play() = PlayState::Current;
}

bool IsPackMode(PlayMode mode) { return mode == PlayMode::PACK_REPLAY || mode == PlayMode::PACK_UNLOCK; }

}  // namespace

bool LevelStarts::PackLevel(GameContext& context, LevelsPack& pack, int32_t level) {
    if (level < 0 || level >= pack.LevelCount()) return false;
    bool replay = false;
    if (pack.IsPlayToUnlockLevel(level)) {
        if (!pack.SetupNewPlayToUnlockMode()) return false;
    } else if (pack.IsReplayLevel(level)) {
        if (!pack.SetupNewReplayMode(level)) return false;
        replay = true;
    } else {
        return false;
    }
    TakeSetUp(context);
    context.Analytics().SendPlayPackEvent(pack, level, replay);
    return true;
}

bool LevelStarts::Adventure(GameContext& context, LevelsPack& pack, LevelSize size) {
    if (!pack.SetupNewAdventure(size)) return false;
    TakeSetUp(context);
    context.Analytics().SendPlayAdventureEvent(pack, size, pack.AdventureSizeWins(size));
    return true;
}

bool LevelStarts::HasNextLevel(const PlayState& won) {
    LevelsPack* pack = won.Pack;
    if (!pack) return false;
    if (won.Mode == PlayMode::ADVENTURE) return pack->IsAdventureMode;
    if (!IsPackMode(won.Mode) || pack->IsAdventureMode) return false;
    // In a pack of 20 levels, winning slot 19 gives next 20, which equals LevelCount, so there is
    // no next level.
    const int32_t next = won.LevelSlot + 1;
    if (next < 0 || next >= pack->LevelCount()) return false;
    // The win of the level to unlock opens the next one (asked before or after it is recorded).
    return won.Mode == PlayMode::PACK_UNLOCK || pack->IsPlayToUnlockLevel(next) || pack->IsReplayLevel(next);
}

bool LevelStarts::NextLevel(GameContext& context) {
    const PlayState won = context.Play();
    if (!HasNextLevel(won)) return false;
    if (won.Mode == PlayMode::ADVENTURE) return Adventure(context, *won.Pack, won.AdventureSize);
    return PackLevel(context, *won.Pack, won.LevelSlot + 1);
}

bool LevelStarts::Replay(GameContext& context, const PlayState& firstTry) {
    // A copy, not a reference: the setup calls below overwrite the play state while the fields of
    // won are still needed, such as AdventureSize for the event.
    const PlayState won = context.Play();
    if (IsPackMode(won.Mode) && won.Pack) return PackLevel(context, *won.Pack, won.LevelSlot);
    if (won.Mode == PlayMode::ADVENTURE && won.Pack) {
        if (!won.Pack->SetupAdventureReplay(won.Lines, won.AdventureSeedAsString, won.AdventureSize)) return false;
        TakeSetUp(context);
        context.Analytics().SendPlayAdventureEvent(*won.Pack, won.AdventureSize,
                                                   won.Pack->AdventureSizeWins(won.AdventureSize));
        return true;
    }
    // Without the lines of the first try there is nothing to start over from, so the play state is
    // left alone.
    if (won.Mode != PlayMode::USER_LEVEL || firstTry.Lines.empty()) return false;
    PlayState again = firstTry;
    again.IsFirstTry = true;
    again.KeepDiamondsCollected = 0;
    again.UsedRewardedVideoLastChance = false;
    again.Next = PlayState::AfterStop::GO_BACK;
    context.Play() = again;
    context.Analytics().SendPlayUserLevelEvent(again.LevelSlot);
    return true;
}

bool LevelStarts::StartChosen(GameContext& context) {
    const PlayState::AfterStop next = context.Play().Next;
    // The choice is taken out before it is acted on, so if HasNextLevel refuses it, a later call
    // finds GO_BACK and starts nothing.
    context.Play().Next = PlayState::AfterStop::GO_BACK;
    bool started = false;
    if (next == PlayState::AfterStop::NEXT_LEVEL) started = NextLevel(context);
    if (next == PlayState::AfterStop::REPLAY) started = Replay(context, context.FirstTry);
    // Loaded only after the play state is filled, because the play screen reads its level from
    // there.
    if (started) context.Scenes().LoadScene(GameScenes::PLAY);
    return started;
}

}  // namespace tg
