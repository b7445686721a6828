#include "menus/RewardPanel.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levels/GameOptions.h"
#include "menus/PacksPanel.h"

namespace tg {

void RewardPanel::Awake() {
    _audio = gameObject().AddComponent<eng::AudioSource>();
    _audio->group = eng::SoundGroup::Interface;
    _audio->clip = Sfx;
}

void RewardPanel::Setup(PacksPanel* panel, const std::string& bonusSprite, const std::string& bonusText) {
    _panel = panel;
    if (BonusIcon) BonusIcon->sprite = bonusSprite;
    if (BonusText) BonusText->text = bonusText;
    _playAudio = true;
    eng::RequestFrame();  // its sound in the next frame
    if (TipText && !Tips.empty()) {
        // A tip is for the eye only: it draws from the cosmetic generator.
        const int32_t i = eng::Random::Cosmetic().Range(0, static_cast<int32_t>(Tips.size()));
        TipText->text = Tips[static_cast<size_t>(i)];
    }
}

void RewardPanel::Update() {
    if (!_playAudio) return;
    _playAudio = false;
    if (!_audio) return;
    if ((SfxVolume ? *SfxVolume : GameOptions::SfxVolume) <= 0) return;
    _audio->clip = Sfx;
    _audio->SetVolume(1);  // the options' volume is the effects bus's
    _audio->Play();
}

void RewardPanel::OnOkClicked() {
    if (_panel) _panel->RefreshAllPackBonusStatus();
    gameObject().SetActive(false);
}

}  // namespace tg
