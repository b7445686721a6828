#pragma once
// The main menu's two small panels, hidden at start: the reward panel (the bonus a video won,
// a tip and OK) and the one shown while the player signs in to the game services.
#include <functional>

namespace eng {
class GameObject;
namespace ui {
class Button;
}
}  // namespace eng

namespace tg {

class RewardPanel;
struct MainMenuData;
struct PanelKit;

struct RewardPanelObjects {
    RewardPanel* panel = nullptr;
    eng::ui::Button* okButton = nullptr;
};

RewardPanelObjects BuildRewardPanel(const PanelKit& kit, const MainMenuData& data, const float* sfxVolume,
                                    const std::function<void()>& click);
eng::GameObject* BuildWaitForSignInPanel(const PanelKit& kit);

}  // namespace tg
