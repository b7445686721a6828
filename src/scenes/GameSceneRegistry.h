#pragma once
// Registers the builder of every screen this program has with the engine, each built on the
// given context, makes the engine the context's way to change screens, and tells the engine
// the game's controls. A new screen is one line here.
namespace eng {
class Engine;
}

namespace tg {

class GameContext;

// The context must outlive the engine's use of the builders.
void RegisterGameScenes(eng::Engine& engine, GameContext& context);

}  // namespace tg
