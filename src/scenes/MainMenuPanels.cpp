/*
 * Builds two modal panels out of kit widgets, each a backdrop with a centred box. The reward
 * panel's changing parts, the icon, the amount and the tip, are created blank and handed to its
 * RewardPanel component, which also takes the click on OK. The sign-in panel is a plain message
 * with no component of its own, so only its root is returned.
 */
#include "scenes/MainMenuPanels.h"

#include "engine/AssetRefs.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/RewardPanel.h"
#include "scenes/MainMenuData.h"
#include "ui/PanelKit.h"

namespace tg {

namespace {
using eng::GameObject;
using eng::ui::TextAnchor;
using Place = PanelKit::Place;
}  // namespace

RewardPanelObjects BuildRewardPanel(const PanelKit& kit, const MainMenuData& data, const float* sfxVolume,
                                    const std::function<void()>& click) {
    GameObject* root = kit.Backdrop("RewardPanel");
    auto* panel = root->AddComponent<RewardPanel>();
    panel->Sfx = eng::AudioClips::Get(eng::ClipRef("reward"));
    panel->Tips = data.Tips;
    // Keeps the address and not the value, so a volume changed later is the one read; the float
    // must outlive the panel.
    panel->SfxVolume = sfxVolume;
    eng::Transform* box = kit.Box("RewardBox", root, {600, 440}, {300, 470});

    kit.Text(WidgetKit::Label(kit.Placed("RewardTitle", box, Place::At({0.5f, 1}, {0, -18}, {520, 60}),
                                         Place::At({0.5f, 1}, {0, -14}, {270, 44})),
                              "BONUS WON!", 46, TextAnchor::MiddleCenter, {1, 0.85f, 0.3f, 1}),
             46, 32);
    kit.Text(
        WidgetKit::Label(kit.Placed("RewardHint", box, Place::At({0.5f, 1}, {0, -80}, {540, 34}),
                                    Place::At({0.5f, 1}, {0, -62}, {270, 48})),
                         "for your next first try in this pack", 22, TextAnchor::MiddleCenter, {0.8f, 0.82f, 0.9f, 1}),
        22, 17);
    // Icon and amount stand side by side around the middle: wide, the icon spans -118 to -22 and
    // the text -10 to 150; tall, -96 to -16 and -10 to 110.
    GameObject* icon = kit.Placed("RewardBonusIcon", box, Place::At({0.5f, 1}, {-70, -124}, {96, 96}),
                                  Place::At({0.5f, 1}, {-56, -120}, {80, 80}));
    panel->BonusIcon = WidgetKit::Picture(icon, "", {1, 1, 1, 1}, false);
    // Bonus icons of different proportions fit the square without being stretched.
    panel->BonusIcon->preserveAspect = true;
    panel->BonusText =
        kit.Text(WidgetKit::Label(kit.Placed("RewardBonusText", box, Place::At({0.5f, 1}, {70, -130}, {160, 84}),
                                             Place::At({0.5f, 1}, {50, -124}, {120, 72})),
                                  "", 56, TextAnchor::MiddleLeft),
                 56, 44);
    panel->TipText = kit.Text(WidgetKit::Label(kit.Placed("RewardTip", box, Place::At({0.5f, 1}, {0, -240}, {540, 80}),
                                                          Place::At({0.5f, 1}, {0, -214}, {270, 150})),
                                               "", 24, TextAnchor::MiddleCenter, {0.85f, 0.95f, 1, 1}),
                              24, 18);
    RewardPanelObjects out;
    out.panel = panel;
    out.okButton = kit.Button("RewardOkButton", "OK", box, Place::At({0.5f, 0}, {0, 26}, {220, 62}),
                              Place::At({0.5f, 0}, {0, 20}, {160, 52}), click);
    // Captures the panel and not out, which is a local of this function.
    out.okButton->onClick.AddListener([panel] { panel->OnOkClicked(); });
    WidgetKit::FocusFirst(root, out.okButton);
    return out;
}

// There is no button to close it, so the caller has to show and hide it through the returned root.
GameObject* BuildWaitForSignInPanel(const PanelKit& kit) {
    GameObject* root = kit.Backdrop("WaitForGpgPanel");
    eng::Transform* box = kit.Box("WaitForGpgBox", root, {520, 180}, {290, 160});
    kit.Text(WidgetKit::Label(kit.Placed("WaitForGpgText", box, Place::At({0.5f, 0.5f}, {0, 0}, {460, 120}),
                                         Place::At({0.5f, 0.5f}, {0, 0}, {260, 120})),
                              "SIGNING IN...", 38, TextAnchor::MiddleCenter),
             38, 28);
    return root;
}

}  // namespace tg
