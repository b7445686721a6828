#pragma once
// The panel that announces the bonus a rewarded video won: its icon and amount, a random tip,
// and the reward sound, played once the panel is up at the player's sound volume (through the
// interface's sounds, which play on during a pause).
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace tg {

class PacksPanel;

class RewardPanel : public eng::Component {
public:
    eng::ui::Image* BonusIcon = nullptr;
    eng::ui::Text* BonusText = nullptr;
    eng::ClipPtr Sfx;
    eng::ui::Text* TipText = nullptr;
    std::vector<std::string> Tips;
    const float* SfxVolume = nullptr;  // the player's sound volume (none: the program's)

    // Created: its own sound source with Sfx.
    void Awake() override;
    // The sound asked for by Setup, once.
    void Update() override;

    // Remembers the strip, shows the bonus and a tip, asks for the sound.
    void Setup(PacksPanel* panel, const std::string& bonusSprite, const std::string& bonusText);
    // The pages' bonus corners refreshed, the panel hidden.
    void OnOkClicked();

    bool SoundPending() const { return _playAudio; }

private:
    PacksPanel* _panel = nullptr;
    eng::AudioSource* _audio = nullptr;
    bool _playAudio = false;
};

}  // namespace tg
