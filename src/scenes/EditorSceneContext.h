#pragma once
// The one place the editor's screens are handed the game's shared state and services: the
// catalogue, the play state, the player's options, analytics and scene changes, all from the
// game's context.
#include "editor/EditorContext.h"

namespace tg {

class GameContext;

EditorContext MakeEditorContext(GameContext& context);

}  // namespace tg
