#include "ui/ClickSound.h"

#include "engine/AssetRefs.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace tg {

// Clicks play on the interface's own voice, which no screen owns: a button that changes
// screen is still heard. The volume option is the effects bus's.
std::function<void()> MakeClickSound(eng::Scene&, float volume) {
    if (volume <= 0) return {};
    eng::ClipPtr click = eng::AudioClips::Get(eng::ClipRef("button_click"));
    if (!click) return {};
    return [click] { eng::Audio::PlayInterface(click); };
}

std::function<void()> MakeClickSound(eng::Scene&, const float* liveVolume) {
    eng::ClipPtr click = eng::AudioClips::Get(eng::ClipRef("button_click"));
    if (!click || !liveVolume) return {};
    return [click, liveVolume] {
        if (*liveVolume > 0) eng::Audio::PlayInterface(click);
    };
}

void AddClickSounds(eng::Scene& scene, const std::function<void()>& click) {
    if (!click) return;
    for (eng::ui::Button* button : scene.FindObjectsOfType<eng::ui::Button>(true)) button->onClick.AddListener(click);
}

}  // namespace tg
