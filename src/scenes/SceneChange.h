#pragma once
// Scene changes asked for by the screens. A screen this program does not have ends it instead
// (logged), and so does the way back from a level given on the command line, which has no
// menu or editor slot to return to.
#include <string>

#include "play/ScreenServices.h"

namespace tg {

class SceneChange : public ISceneChanger {
public:
    void LoadScene(const std::string& name) override { Go(name); }
    static void Go(const std::string& sceneName);
    // A level given on the command line: leaving its run for the main menu or the editor
    // (after the interstitial stop) ends the program.
    static void SetOneLevelLaunch(bool oneLevel);
};

}  // namespace tg
