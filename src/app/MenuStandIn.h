#pragma once
// While the game has no main menu, the launch does what the first main menu of a launch does
// for the services: the achievements loaded (wins add to them and save them), an interstitial
// asked for, the start event and the user properties sent, and the interstitial countdown set.
#include <optional>

namespace eng {
class Scene;
}

namespace tg {

class MenuStandIn {
public:
    static constexpr int INTERSTITIAL_INITIAL_DELAY = 2;  // the main menu's countdown at launch

    // The advertising controller is made in scene; adCountdown replaces the menu's countdown.
    static void StartOfLaunch(eng::Scene& scene, std::optional<int> adCountdown);
};

}  // namespace tg
