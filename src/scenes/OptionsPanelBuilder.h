#pragma once
// Builds the options panel, the same on the main menu and on the play screen: on a canvas of
// its own above the screen's, hidden, with a backdrop that keeps the screen below from being
// touched. Its seven sliders and three toggles are bound to the panel's handlers, its OK and
// Defaults buttons to the panel's and to the click sound. A wide screen shows the rows in two
// columns, a tall one in one; rows past what the box holds scroll.
#include <functional>

namespace eng {
class GameObject;
class Scene;
namespace ui {
class Button;
}
}  // namespace eng

namespace tg {

class OptionsPanel;
struct OptionValues;

struct OptionsPanelObjects {
    OptionsPanel* panel = nullptr;  // its object is the one shown and hidden
    eng::ui::Button* okButton = nullptr;
    eng::ui::Button* defaultsButton = nullptr;
};

// The panel edits options; click (may be empty) sounds on its buttons.
OptionsPanelObjects BuildOptionsPanel(eng::Scene& scene, OptionValues& options, const std::function<void()>& click);

}  // namespace tg
