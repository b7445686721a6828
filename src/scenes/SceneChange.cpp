#include "scenes/SceneChange.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace tg {

void SceneChange::Go(const std::string& sceneName) {
    if (!eng::Engine::Exists()) return;
    eng::Engine& engine = eng::Engine::It();
    if (engine.HasScene(sceneName)) {
        engine.LoadScene(sceneName);
        return;
    }
    eng::Log::Info("screen \"" + sceneName + "\" is not part of this program yet: quitting");
    engine.Quit();
}

}  // namespace tg
