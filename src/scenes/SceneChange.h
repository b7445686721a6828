#pragma once
// Scene changes asked for by the screens. A screen that is not built into this program yet
// (the menus, the interstitial stop) ends the program instead, so a level given on the
// command line can be played before the menus exist.
#include <string>

namespace tg {

class SceneChange {
public:
    static void Go(const std::string& sceneName);
    // Where a user level run goes on while the interstitial stop is not part of this program
    // (the editor, for a level played from it); empty: the run ends the program.
    static void SetUserLevelReturn(const std::string& sceneName);
};

}  // namespace tg
