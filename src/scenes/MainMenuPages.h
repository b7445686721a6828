#pragma once
// The templates of the main menu's pack strip: a page (title, arrows, lives and seconds, the
// bonus corner, the level grid and the adventure area) and a level button, each placed for
// wide and tall screens and clicking.
#include <functional>

namespace eng {
class GameObject;
}

namespace tg {

struct MainMenuData;
struct PanelKit;

// Fills a fresh object with a pack page; kit must outlive the pages it makes.
std::function<void(eng::GameObject&)> MakePackViewTemplate(const PanelKit& kit, const MainMenuData& data,
                                                           const std::function<void()>& click);

}  // namespace tg
