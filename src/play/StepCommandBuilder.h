#pragma once
// The one place where the player's input becomes the step command: each fixed step the play
// screen asks Build once, hands the result to the hero and lets the recorder write it. The
// movement axes count past the threshold 1 - sensitivity (strictly); of two directions only
// the stronger axis stays, vertical on a tie; the action and item buttons are held or not.
#include "play/GameActions.h"
#include "world/StepKeys.h"

namespace tg {

class StepCommandBuilder {
public:
    // Defines the game's controls with the engine's input.
    StepCommandBuilder();

    // This step's command from eng::Input, with the input sensitivity option.
    StepKeys Build(float inputSensitivity);

private:
    GameActions::Ids _controls;
};

}  // namespace tg
