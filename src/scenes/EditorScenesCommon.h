#pragma once
// What the editor's two screens share beyond their widgets.
#include <functional>

namespace eng {
class Scene;
}

namespace tg {

// The click of the screen's buttons at the player's sound volume; empty when silent.
std::function<void()> MakeClickSound(eng::Scene& scene, float volume);
// Every button of the screen built so far, hidden ones too, makes that click.
void AddClickSounds(eng::Scene& scene, const std::function<void()>& click);

}  // namespace tg
