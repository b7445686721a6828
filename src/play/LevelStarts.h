#pragma once
// Starting a level the player chose: a pack level (the next to win, or one won before), an
// adventure of a size, and, from the banner of a won run, the next level or the same one
// again. Each fills the context's play state as the menus always have and sends the start
// event they send; none loads a screen, except the stop's StartChosen.
#include <cstdint>

#include "levels/PlayState.h"

namespace tg {

class GameContext;
class LevelsPack;

class LevelStarts {
public:
    // A level of the pack, if it is the next to win or one won before; false (nothing sent,
    // the play state untouched) for a locked level or one whose file cannot be read.
    static bool PackLevel(GameContext& context, LevelsPack& pack, int32_t level);
    // A newly generated adventure level of that size; false when the pack cannot make one.
    static bool Adventure(GameContext& context, LevelsPack& pack, LevelSize size);

    // Whether a won run of that play state has a next level: a pack level with one after it
    // that the win opens or that is open already, or an adventure (a new level of the same
    // size).
    static bool HasNextLevel(const PlayState& won);
    // After a win of the context's play state: the next level.
    static bool NextLevel(GameContext& context);
    // After a win: the same level again, as a first try. A pack level is replayed as the
    // pack replays it; an adventure level is the same cave, counted as a game of its own;
    // a user level starts over as firstTry (its play state when its first try began).
    static bool Replay(GameContext& context, const PlayState& firstTry);

    // The interstitial stop is done: the level the play state says the player chose next,
    // started (the play screen loaded); false when none was chosen or it cannot start, and
    // the stop goes back as usual.
    static bool StartChosen(GameContext& context);
};

}  // namespace tg
