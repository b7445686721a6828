#pragma once
// Tells the player that saves are failing: a small band near the top of whatever screen is
// showing, one cause at a time ("Progress can't be saved: the disk is full"), each cause once
// a launch, for a few seconds. It outlives the screens. On the way to the background it also
// writes again what a failed save kept in memory (a phone may end the program right after).
#include <deque>

#include "engine/Component.h"
#include "engine/SaveTroubles.h"

namespace eng {
class GameObject;
class Scene;
namespace ui {
class Text;
}
}  // namespace eng

namespace tg {

class SaveNotice : public eng::Component {
public:
    static constexpr double SHOWN_SECONDS = 6;
    eng::GameObject* Band = nullptr;  // shown while a notice is up
    eng::ui::Text* Label = nullptr;

    // Builds it in scene, kept across screen changes; hidden until a save fails.
    static SaveNotice* Install(eng::Scene& scene);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    bool IsShown() const;

private:
    std::deque<eng::SaveTroubles::Cause> _waiting;
    double _hideAt = -1;
};

}  // namespace tg
