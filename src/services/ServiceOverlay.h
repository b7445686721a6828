#pragma once
// A full-screen view that the local services draw over whatever screen is showing (the test
// ad, the leaderboard): a dark backdrop that takes every touch and the focus meant for the
// screen below, a centred panel with a title, and a close button in the panel's corner, which
// the back key presses too. A view's own
// component on the root hears, in its OnDestroy, that the overlay went: closed by the player
// or destroyed with its screen.
#include <string>

#include "engine/Math.h"

namespace eng {
class GameObject;
class Scene;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

struct ServiceOverlay {
    eng::GameObject* root = nullptr;
    eng::Transform* panel = nullptr;
    eng::ui::Text* title = nullptr;
    eng::ui::Button* closeButton = nullptr;

    // Builds it in scene, objects named after name ("TestAd", "TestAdPanel", "TestAdCloseButton").
    static ServiceOverlay Build(eng::Scene& scene, const std::string& name, const std::string& title,
                                eng::Vec2 panelSize);
    // A label in the panel, its centre at position from the panel's centre (canvas units).
    eng::ui::Text* AddLabel(const std::string& name, const std::string& text, eng::Vec2 position, eng::Vec2 size,
                            float fontSize, eng::Color color = eng::Color::White()) const;
    // Closes it as the close button does.
    void Close() const;
};

}  // namespace tg
