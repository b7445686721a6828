#include "scenes/SceneChange.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "levels/PlayState.h"
#include "scenes/SceneNames.h"

namespace tg {

namespace {
std::string g_userLevelReturn;
}

void SceneChange::SetUserLevelReturn(const std::string& sceneName) { g_userLevelReturn = sceneName; }

void SceneChange::Go(const std::string& sceneName) {
    if (!eng::Engine::Exists()) return;
    eng::Engine& engine = eng::Engine::It();
    if (engine.HasScene(sceneName)) {
        engine.LoadScene(sceneName);
        return;
    }
    // The interstitial stop would send a user level run back to the editor.
    if (sceneName == SceneNames::INTERSTITIAL_AD && PlayState::Current.Mode == PlayMode::USER_LEVEL &&
        !g_userLevelReturn.empty() && engine.HasScene(g_userLevelReturn)) {
        engine.LoadScene(g_userLevelReturn);
        return;
    }
    eng::Log::Info("screen \"" + sceneName + "\" is not part of this program yet: quitting");
    engine.Quit();
}

}  // namespace tg
