/*
 * Builds the about panel's widgets under one backdrop and gives its AboutPanel component the
 * values and labels it works with. Each widget is placed twice, first for the wide layout and then
 * for the tall one, and text with two sizes follows the same order. The panel component is made
 * first because the labels are stored in it and the button listeners call it. The caller gets back
 * the panel and its buttons.
 */
#include "scenes/AboutPanelBuilder.h"

#include <algorithm>

#include "engine/AssetRefs.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/AboutPanel.h"
#include "scenes/MainMenuData.h"
#include "ui/PanelKit.h"

namespace tg {

namespace {

using eng::GameObject;
using eng::ui::TextAnchor;
using Place = PanelKit::Place;

// The label is created at the wide size, then kit.Text receives it with both sizes.
eng::ui::Text* Line(const PanelKit& kit, const char* name, eng::Transform* box, const std::string& text, Place wide,
                    Place tall, float wideFont, float tallFont, eng::Color color = UiStyle::LABEL) {
    return kit.Text(
        WidgetKit::Label(kit.Placed(name, box, wide, tall), text, wideFont, TextAnchor::MiddleCenter, color), wideFont,
        tallFont);
}

}  // namespace

AboutPanelObjects BuildAboutPanel(const PanelKit& kit, const GameGlobalsInfo& info, const MainMenuData& data,
                                  const std::function<void()>& click) {
    GameObject* root = kit.Backdrop("AboutPanel");
    auto* panel = root->AddComponent<AboutPanel>();
    panel->Info = info;
    panel->PrivacyPolicyDocURL = info.PrivacyPolicyDocURL;
    panel->DiamondsWonFlavors = data.DiamondsWonFlavors;
    panel->DiamondsWonFlavorsLastComment = data.DiamondsWonFlavorsLastComment;
    eng::Transform* box = kit.Box("AboutBox", root, {700, 610}, {300, 620});

    const eng::Color dim{0.8f, 0.82f, 0.9f, 1};
    const eng::Color gold{1, 0.85f, 0.3f, 1};
    panel->GameName = Line(kit, "AboutGameName", box, info.GameName, Place::At({0.5f, 1}, {0, -20}, {600, 70}),
                           Place::At({0.5f, 1}, {0, -14}, {270, 50}), 56, 34, gold);
    panel->Version = Line(kit, "AboutVersion", box, info.Version, Place::At({0.5f, 1}, {0, -92}, {600, 34}),
                          Place::At({0.5f, 1}, {0, -66}, {270, 28}), 24, 18, dim);
    panel->Author = Line(kit, "AboutAuthor", box, info.Author, Place::At({0.5f, 1}, {0, -128}, {600, 34}),
                         Place::At({0.5f, 1}, {0, -96}, {270, 28}), 24, 18, dim);
    Line(kit, "DiamondsWonCaption", box, "DIAMONDS WON", Place::At({0.5f, 1}, {0, -186}, {600, 36}),
         Place::At({0.5f, 1}, {0, -146}, {270, 30}), 26, 20);
    GameObject* gem = kit.Placed("DiamondsWonIcon", box, Place::At({0.5f, 1}, {-110, -230}, {56, 56}),
                                 Place::At({0.5f, 1}, {-76, -182}, {44, 44}));
    WidgetKit::Picture(gem, eng::SpriteRef("ui_diamond_icon"), {1, 1, 1, 1}, false);
    // Shares a row with the gem: in the wide layout the gem spans -138 to -82 from the middle and
    // this box starts at -80.
    panel->DiamondsWon = Line(kit, "DiamondsWon", box, "0", Place::At({0.5f, 1}, {20, -226}, {200, 64}),
                              Place::At({0.5f, 1}, {14, -180}, {130, 48}), 52, 38);
    panel->DiamondsWonFlavorComment =
        Line(kit, "DiamondsWonFlavorComment", box, "", Place::At({0.5f, 1}, {0, -304}, {620, 70}),
             Place::At({0.5f, 1}, {0, -240}, {270, 96}), 26, 20, dim);
    // A path has no spaces to wrap at: a long one takes a smaller type instead.
    const float pathChars = static_cast<float>(std::string("data folder: ").size() + eng::Files::UserDir().size());
    // Takes a character as 0.55 of the type size wide. For 60 characters, 640 units give 640 / 33
    // = 19.4; 280 units give 8.5, which the clamp raises to 10.
    auto fitting = [pathChars](float width, float size) { return std::clamp(width / (0.55f * pathChars), 10.f, size); };
    panel->DataFolder = Line(kit, "AboutDataFolder", box, "", Place::At({0.5f, 1}, {0, -384}, {640, 36}),
                             Place::At({0.5f, 1}, {0, -346}, {280, 40}), fitting(640, 20), fitting(280, 15), dim);

    AboutPanelObjects out;
    out.panel = panel;
    // A game without a page of its own shows no button for one; the other takes the middle.
    const bool gamePage = AboutPanel::IsWebLink(info.Link);
    if (gamePage)
        out.gamePageButton =
            kit.Button("GamePageButton", "GAME PAGE", box, Place::At({0.5f, 0}, {-160, 114}, {290, 62}),
                       Place::At({0.5f, 0}, {0, 158}, {250, 52}), click, 26, 20);
    // Wide, the pair stands 160 to either side of the middle, which leaves 30 between buttons 290
    // wide. Tall, they are stacked, so this one keeps its place with or without the other.
    out.privacyButton = kit.Button("PrivacyPolicyButton", "PRIVACY POLICY", box,
                                   Place::At({0.5f, 0}, {gamePage ? 160.f : 0.f, 114}, {290, 62}),
                                   Place::At({0.5f, 0}, {0, 96}, {250, 52}), click, 26, 20);
    out.okButton = kit.Button("AboutOkButton", "OK", box, Place::At({0.5f, 0}, {0, 22}, {220, 62}),
                              Place::At({0.5f, 0}, {0, 20}, {160, 52}), click);
    // The listeners hold a plain pointer to the panel, so it must exist for as long as its buttons
    // can be pressed.
    out.okButton->onClick.AddListener([panel] { panel->OnOKClicked(); });
    WidgetKit::FocusFirst(root, out.okButton);
    // The button is null when the link is not a web link, so it is tested before it is wired.
    if (out.gamePageButton) out.gamePageButton->onClick.AddListener([panel] { panel->OnGamePageClicked(); });
    out.privacyButton->onClick.AddListener([panel] { panel->OnPrivacyPolicyClicked(); });
    return out;
}

}  // namespace tg
