/*
 * Assembles the menu scene and connects it. Build loads the game's info and the menu's data and
 * passes them to BuildObjects, which first sees to the ads and the packs, then creates the camera,
 * the main canvas with title, buttons and strip, and the panels on canvases of their own. The
 * controller is created last, when the widgets it needs exist; it gets pointers to them, and the
 * listeners forward the clicks and the back key to it. The context is shared throughout: its
 * options supply the sound volume and its LeavePage decides between leaving a page and quitting.
 */
#include "scenes/MainMenuScene.h"

#include <array>
#include <string>

#include "ads/GoogleAdController.h"
#include "engine/AssetRefs.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "levels/PacksHolder.h"
#include "menus/GameGlobalsInfo.h"
#include "menus/MainMenuController.h"
#include "menus/PacksPanel.h"
#include "play/GameContext.h"
#include "scenes/MainMenuData.h"
#include "scenes/MainMenuPages.h"
#include "ui/ClickSound.h"
#include "ui/ConfirmDialog.h"
#include "ui/PanelKit.h"
#include "world/ItemKinds.h"

namespace tg {

namespace {

using eng::GameObject;
using eng::ui::RectTransform;
using eng::ui::TextAnchor;
using Place = PanelKit::Place;

// A round icon with its caption under it, in the bar of buttons: wide, a slot of 112 units
// each from the left (the captions a fingertip apart on a phone on its side); tall, slots
// of an equal share of the bar across the screen.
eng::ui::Button* BarButton(const PanelKit& kit, const std::string& name, const char* icon, const char* caption,
                           eng::Transform* bar, int slot, int slots, const std::function<void()>& click) {
    // The share is the middle of the slot as a part of the bar's width: five slots give 0.1, 0.3,
    // 0.5, 0.7 and 0.9, four give 0.125, 0.375, 0.625 and 0.875.
    const float i = static_cast<float>(slot), share = (i + 0.5f) / static_cast<float>(slots);
    // Written out in full because the pivot differs from the anchor: the button is centred on its
    // share of the bar.
    const Place tall{{share, 1}, {share, 1}, {0.5f, 1}, {0, 0}, {48, 48}};
    // The 20 centres a button of 72 in its slot of 112, as (112 - 72) / 2 = 20; slot 2 starts at
    // 20 + 224 = 244.
    GameObject* o = kit.Placed(name, bar, Place::At({0, 1}, {20 + 112 * i, 0}, {72, 72}), tall);
    eng::ui::Button* button = WidgetKit::MakeButton(o, WidgetKit::Picture(o, icon));
    // A child of the button that hangs below its lower edge, as wide as the slot when the screen
    // is wide.
    GameObject* label = kit.Placed(name + " caption", &o->transform(), Place::At({0.5f, 0}, {0, -24}, {112, 22}),
                                   Place::At({0.5f, 0}, {0, -17}, {60, 16}));
    kit.Text(WidgetKit::Label(label, caption, 16, TextAnchor::MiddleCenter, {0.85f, 0.87f, 0.95f, 1}), 16, 10);
    if (click) button->onClick.AddListener(click);
    return button;
}

// Builds the window through which the pages are dragged sideways: a masked view, a content that
// moves inside it and a message for when there are no packs. No page is made here.
PacksPanel* BuildStrip(const PanelKit& kit) {
    GameObject* o = kit.Placed("PacksPanel", kit.canvas, Place::At({0.5f, 0}, {0, 14}, {920, 590}),
                               Place::At({0.5f, 0}, {0, 90}, {300, 560}));
    WidgetKit::Picture(o, "", {1, 1, 1, 0}, true);  // takes the drags between the buttons
    // Cuts off the parts of the pages that lie outside the strip.
    o->AddComponent<eng::ui::RectMask>();
    GameObject* none = kit.Placed("NoPacks", &o->transform(), Place::At({0.5f, 0.5f}, {0, 0}, {820, 400}),
                                  Place::At({0.5f, 0.5f}, {0, 0}, {280, 500}));
    eng::ui::Text* noPacks =
        kit.Text(WidgetKit::Label(none, "", 24, TextAnchor::MiddleCenter, {1, 0.75f, 0.55f, 1}), 24, 14);
    none->SetActive(false);
    auto* scroll = o->AddComponent<eng::ui::ScrollView>();
    GameObject* content = kit.ui.Node("PacksContent", &o->transform());
    auto* rt = RectTransform::Of(*content);
    // Pinned to the left edge at full height with no width yet; the pivot on the left makes it
    // grow to the right when it is given one.
    rt->SetAnchors({0, 0}, {0, 1});
    rt->pivot = {0, 0.5f};
    rt->sizeDelta = {0, 0};
    scroll->content = rt;
    scroll->horizontal = true;
    scroll->vertical = false;
    auto* panel = o->AddComponent<PacksPanel>();
    panel->NoPacksText = noPacks;
    return panel;
}

}  // namespace

MainMenuScene::Objects MainMenuScene::BuildObjects(eng::Scene& scene, GameContext& context, const GameGlobalsInfo& info,
                                                   const MainMenuData& data) {
    Objects out;
    // First, so that they are awake before the menu asks for them.
    GoogleAdController::Ensure(scene);
    // Only a context without packs gets a holder; one that is already there is used as it stands,
    // without taking the wipeout state from info.
    if (!context.Packs()) {
        auto* holder = scene.CreateObject("packs holder")->AddComponent<PacksHolder>();
        holder->WipeoutGameState = info.WipeoutGameState;
    }
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<eng::Camera>()->backgroundColor = {0.06f, 0.05f, 0.09f, 1};
    out.navigator = WidgetKit{scene}.EventSystem();

    const PanelKit kit = PanelKit::OnCanvasOfItsOwn(scene, "Canvas", 0);
    out.canvas = kit.layout->Canvas;
    out.layout = kit.layout;
    // The sound is given the address of the volume, so the context's options have to outlive the
    // scene's buttons.
    const std::function<void()> click = MakeClickSound(scene, &context.Options().SfxVolume);

    kit.Text(WidgetKit::Label(kit.Placed("MenuTitle", kit.canvas, Place::At({0, 1}, {26, -8}, {420, 62}),
                                         Place::At({0, 1}, {12, -10}, {186, 48})),
                              info.GameName, 48, TextAnchor::MiddleLeft, {1, 0.85f, 0.3f, 1}),
             48, 32);  // held upright, clear of the total beside it on a phone of 280 dp
    // The diamonds won in all: under the title, or beside it on a tall screen.
    GameObject* total = kit.Placed("DiamondTotal", kit.canvas, Place::At({0, 1}, {26, -70}, {240, 40}),
                                   Place::At({1, 1}, {-8, -14}, {100, 40}));
    WidgetKit::Picture(kit.ui.Node("DiamondTotal icon", &total->transform(), {0, 0.5f}, {6, 0}, {30, 30}),
                       eng::SpriteRef("ui_diamond_icon"), {1, 1, 1, 1}, false);
    GameObject* totalLabel = kit.ui.Stretched("DiamondTotalText", &total->transform());
    RectTransform::Of(*totalLabel)->anchoredPosition = {22, 0};  // clear of the icon
    // Loses 44 units, all on the left because of the shift of 22: the text spans 44 to 240 when
    // wide and 44 to 100 when tall.
    RectTransform::Of(*totalLabel)->sizeDelta = {-44, 0};
    out.diamondTotal =
        kit.Text(WidgetKit::Label(totalLabel, "0", 28, TextAnchor::MiddleLeft, {0.75f, 0.95f, 1, 1}), 28, 22);
    // A page is left through the browser, never by a button of its own.
    const bool exitButton = !context.LeavePage;
    // The count sets the bar's width, 560 units for five slots or 448 for four, and the shares on
    // a tall screen, so no gap stays where the exit button would be.
    const int slots = exitButton ? 5 : 4;
    // Tall: across the screen, a slot for each button.
    const Place tallBar{{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-8, 72}};
    GameObject* bar = kit.Placed("MenuButtons", kit.canvas,
                                 Place::At({1, 1}, {-12, -10}, {112 * static_cast<float>(slots), 100}), tallBar);
    out.editorButton =
        BarButton(kit, "EditorButton", eng::SpriteRef("ui_editor_icon"), "EDITOR", &bar->transform(), 0, slots, click);
    out.leaderboardButton = BarButton(kit, "LeaderboardButton", eng::SpriteRef("ui_leaderboard_icon"), "SCORES",
                                      &bar->transform(), 1, slots, click);
    out.optionsButton = BarButton(kit, "OptionsButton", eng::SpriteRef("ui_options_icon"), "OPTIONS", &bar->transform(),
                                  2, slots, click);
    out.aboutButton =
        BarButton(kit, "AboutButton", eng::SpriteRef("ui_about_icon"), "ABOUT", &bar->transform(), 3, slots, click);
    // Otherwise out.exitButton keeps its null, which is tested again before the listener is added.
    if (exitButton)
        out.exitButton =
            BarButton(kit, "ExitButton", eng::SpriteRef("ui_exit_icon"), "EXIT", &bar->transform(), 4, slots, click);
    out.packs = BuildStrip(kit);
    // Has to be set before the strip makes its first page.
    out.packs->PackViewTemplate = MakePackViewTemplate(kit, data, click);

    // A second canvas with an order of its own, so that the panels come over the menu; the options
    // panel makes another for itself.
    const PanelKit panels = PanelKit::OnCanvasOfItsOwn(scene, "PanelsCanvas", UiStyle::MENU_PANELS_ORDER);
    out.reward = BuildRewardPanel(panels, data, &context.Options().SfxVolume, click);
    out.about = BuildAboutPanel(panels, info, data, click);
    out.waitForSignIn = BuildWaitForSignInPanel(panels);
    out.options = BuildOptionsPanel(scene, context.Options(), click);
    // The same question and the same confirm handler serve both cases; only the words differ.
    const ConfirmDialog::Words quitWords = context.LeavePage
                                               ? ConfirmDialog::Words{"Leave " + info.GameName + "?", "LEAVE", "STAY"}
                                               : ConfirmDialog::Words{"Quit " + info.GameName + "?", "QUIT", "STAY"};
    out.quitQuestion = ConfirmDialog::Build(scene, "QuitQuestion", quitWords, click);
    out.quitQuestion->FocusConfirm = true;  // Esc then Enter quits

    // The fields are filled after the component is added, so its constructor cannot use any of
    // them.
    out.controller = scene.CreateObject("MainMenu")->AddComponent<MainMenuController>();
    MainMenuController* c = out.controller;
    c->UseContext(context);
    c->Infos = info;
    c->PacksPanel = out.packs;
    c->OptionsPanel = out.options.panel;
    c->AboutPanel = out.about.panel;
    c->WaitForGpgPanel = out.waitForSignIn;
    c->RewardPanel = out.reward.panel;
    c->QuitQuestion = out.quitQuestion;
    c->DiamondTotalText = out.diamondTotal;
    c->RewardBonusRoulette = data.RewardBonusRoulette;
    c->BonusSprites = {{RewardBonusType::TIMER, eng::SpriteRef("bonus_icon_timer")},
                       {RewardBonusType::LIFE, eng::SpriteRef("bonus_icon_life")},
                       {RewardBonusType::DIAMONDS, eng::SpriteRef("bonus_icon_diamonds")}};
    // Runs after the three fixed icons: a bonus type that is already in the table gets the item's
    // icon instead, and a new one is added.
    for (const ItemKindRow& item : ITEM_KINDS)
        c->BonusSprites[static_cast<RewardBonusType>(item.BonusType)] = item.BonusIcon;
    // The listeners copy the controller's pointer, because out is a local and a reference to it
    // would dangle once this function returns.
    out.editorButton->onClick.AddListener([c] { c->OnEditorClicked(); });
    out.leaderboardButton->onClick.AddListener([c] { c->OnGpgClicked(); });
    out.optionsButton->onClick.AddListener([c] { c->OnOptionsClicked(); });
    out.aboutButton->onClick.AddListener([c] { c->OnAboutClicked(); });
    if (out.exitButton) out.exitButton->onClick.AddListener([c] { c->OnExitClicked(); });
    out.quitQuestion->OnConfirm = [c] { c->OnQuitConfirmed(); };
    out.navigator->onBack = [c] { c->OnBackPressed(); };
    PacksPanel* packs = out.packs;
    // Asks the strip anew at each call, so the answer can follow the pages as they change.
    out.navigator->preferredFocus = [packs] { return packs->PreferredFocus(); };
    return out;
}

// The returned pointers are dropped, as the scene owns what was made. The info and the data are
// temporaries that end with this statement, so whatever the menu needs later must have been copied
// by then.
void MainMenuScene::Build(eng::Scene& scene, GameContext& context) {
    BuildObjects(scene, context, GameGlobalsInfo::LoadFromAssets(), MainMenuData::LoadFromAssets());
}

}  // namespace tg
