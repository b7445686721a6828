#include "ui/ClickSound.h"

#include "engine/AssetRefs.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace tg {

std::function<void()> MakeClickSound(eng::Scene& scene, float volume) {
    if (volume <= 0) return {};
    eng::ClipPtr click = eng::AudioClips::Get(eng::ClipRef("button_click"));
    if (!click) return {};
    auto* source = scene.CreateObject("UiSounds")->AddComponent<eng::AudioSource>();
    source->group = eng::SoundGroup::Interface;
    source->SetVolume(volume);
    return [source, click] { source->PlayOneShot(click); };
}

std::function<void()> MakeClickSound(eng::Scene& scene, const float* liveVolume) {
    eng::ClipPtr click = eng::AudioClips::Get(eng::ClipRef("button_click"));
    if (!click || !liveVolume) return {};
    auto* source = scene.CreateObject("UiSounds")->AddComponent<eng::AudioSource>();
    source->group = eng::SoundGroup::Interface;
    return [source, click, liveVolume] {
        if (*liveVolume > 0) source->PlayOneShot(click, *liveVolume, 1);
    };
}

void AddClickSounds(eng::Scene& scene, const std::function<void()>& click) {
    if (!click) return;
    for (eng::ui::Button* button : scene.FindObjectsOfType<eng::ui::Button>(true)) button->onClick.AddListener(click);
}

}  // namespace tg
