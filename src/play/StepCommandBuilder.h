#pragma once
// The one place where the player's input becomes the step command: each fixed step the play
// screen asks Build once, hands the result to the hero and lets the recorder write it. The
// movement axes count past the threshold 1 - sensitivity (strictly); of two directions only
// the stronger axis stays, vertical on a tie; the action and item buttons are held or not.
//
// Taps are kept: a direction pressed while the hero is still gliding into a cell would be let
// go before the hero could take it, so each press waits in a queue (up to MAX_QUEUED) and the
// hero is given one per order, oldest first. A press is a direction coming from none; turning
// from one held direction to another counts only when nothing waits, so a thumb rocking on
// the stick's diagonal cannot pile up moves. With nothing queued the held direction is given,
// so holding a key walks on as before.
#include <cstddef>
#include <deque>

#include "engine/Math.h"
#include "play/GameActions.h"
#include "world/StepKeys.h"

namespace tg {

class StepCommandBuilder {
public:
    static constexpr size_t MAX_QUEUED = 8;

    // Defines the game's controls with the engine's input.
    StepCommandBuilder();

    // This step's command from eng::Input, with the input sensitivity option. heroTakesOrder:
    // the hero acts on this step's command (it plays and is not in the middle of a move).
    StepKeys Build(float inputSensitivity, bool heroTakesOrder = true);
    // Forgets the presses still waiting (the hero died, the run ended).
    void ClearQueue() { _queue.clear(); }
    size_t Queued() const { return _queue.size(); }

    // The command the axes and buttons give now, with no queue.
    StepKeys Read(float inputSensitivity) const;

private:
    GameActions::Ids _controls;
    std::deque<eng::Vec2i> _queue;
    eng::Vec2i _lastRead;  // the direction read at the last step
};

}  // namespace tg
