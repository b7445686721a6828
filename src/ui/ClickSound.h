#pragma once
// The click of the screens' buttons.
#include <functional>

namespace eng {
class Scene;
}

namespace tg {

// The click of the screen's buttons at the player's sound volume; empty when silent. It is an
// interface sound: it plays while the world's sounds are paused.
std::function<void()> MakeClickSound(eng::Scene& scene, float volume);
// The same at the volume of the moment, read at each click (an options panel may change it).
std::function<void()> MakeClickSound(eng::Scene& scene, const float* liveVolume);
// Every button of the screen built so far, hidden ones too, makes that click.
void AddClickSounds(eng::Scene& scene, const std::function<void()>& click);

}  // namespace tg
