#pragma once
// Scene changes asked for by the screens. A screen that is not built into this program yet
// (the menus, the interstitial stop) ends the program instead, so a level given on the
// command line can be played before the menus exist.
#include <string>

#include "play/PlayServices.h"

namespace tg {

class SceneChange : public ISceneChanger {
public:
    void LoadScene(const std::string& name) override { Go(name); }
    static void Go(const std::string& sceneName);
};

}  // namespace tg
