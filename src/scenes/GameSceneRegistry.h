#pragma once
// Registers the builder of every screen this program has with the engine.
namespace eng {
class Engine;
}

namespace tg {

void RegisterGameScenes(eng::Engine& engine);

}  // namespace tg
