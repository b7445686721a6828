#pragma once
// Builds the about panel of the main menu, hidden, on the panels' canvas: name, version and
// author, the diamonds won with their comment, the store page and privacy policy buttons
// and OK.
#include <functional>

namespace eng::ui {
class Button;
}

namespace tg {

class AboutPanel;
struct GameGlobalsInfo;
struct MainMenuData;
struct PanelKit;

struct AboutPanelObjects {
    AboutPanel* panel = nullptr;
    eng::ui::Button* okButton = nullptr;
    eng::ui::Button* gamePageButton = nullptr;  // null when the game has no page to open
    eng::ui::Button* privacyButton = nullptr;
};

AboutPanelObjects BuildAboutPanel(const PanelKit& kit, const GameGlobalsInfo& info, const MainMenuData& data,
                                  const std::function<void()>& click);

}  // namespace tg
