/*
 * Turns each requested scene name into a scene load or, with a logged reason, the end of the
 * program; without an engine the request is dropped.
 */
#include "scenes/SceneChange.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "levels/GameScenes.h"

namespace tg {

namespace {
bool g_oneLevelLaunch = false;
}

void SceneChange::SetOneLevelLaunch(bool oneLevel) { g_oneLevelLaunch = oneLevel; }

void SceneChange::Go(const std::string& sceneName) {
    if (!eng::Engine::Exists()) return;
    eng::Engine& engine = eng::Engine::It();
    const bool wayBack = sceneName == GameScenes::MAIN_MENU || sceneName == GameScenes::EDITOR_EDIT;
    // Tested before HasScene, so a one-level launch quits even where the menu could be loaded.
    if (g_oneLevelLaunch && wayBack) {
        eng::Log::Info("the level given on the command line is over: quitting");
        engine.Quit();
        return;
    }
    if (engine.HasScene(sceneName)) {
        engine.LoadScene(sceneName);
        return;
    }
    eng::Log::Info("screen \"" + sceneName + "\" is not part of this program: quitting");
    engine.Quit();
}

}  // namespace tg
