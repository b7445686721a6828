/*
 * Builds the widgets of one pack page and hands the work out as a function, so that pages are made
 * by whoever holds it. MakePackViewTemplate wraps BuildPage, which adds a PackView to an empty
 * object, creates the widgets and stores pointers to them in the view. That view is what the parts
 * share: the bonus corner, the level grid and the adventure area fill its fields, and the buttons
 * made here call its methods. Level buttons are not created here; the view receives a second
 * function for them. Where two placements or font sizes are given, the first is for a wide screen
 * and the second for a tall one.
 */
#include "scenes/MainMenuPages.h"

#include <string>

#include "engine/AssetRefs.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/PackLevelButton.h"
#include "menus/PackView.h"
#include "presentation/ShakingUIElement.h"
#include "presentation/WigglingUIElement.h"
#include "scenes/MainMenuData.h"
#include "ui/PanelKit.h"

namespace tg {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Transform;
using eng::ui::RectTransform;
using eng::ui::TextAnchor;
using Place = PanelKit::Place;
using Grid = ShapeLayout::Grid;

const Color kGold{1, 0.85f, 0.3f, 1};
const Color kDim{0.8f, 0.82f, 0.9f, 1};
const Color kCounterBack{0, 0, 0, 0.35f};

// Positions count from the middle of the parent's top edge, so a negative y goes down; in Bottom
// they count from the lower edge and a positive y goes up.
Place Top(float x, float y, float w, float h) { return Place::At({0.5f, 1}, {x, y}, {w, h}); }
Place Bottom(float x, float y, float w, float h) { return Place::At({0.5f, 0}, {x, y}, {w, h}); }

// Carries the kit and the click sound through the builders of one page. Both members are
// references, so a PageKit is good only while the caller's arguments live; the listeners below
// capture the view, never the PageKit.
struct PageKit {
    const PanelKit& kit;
    const std::function<void()>& click;

    eng::ui::Text* Label(const std::string& name, Transform* parent, const std::string& text, Place wide, Place tall,
                         float wideFont, float tallFont, TextAnchor align = TextAnchor::MiddleCenter,
                         Color color = UiStyle::LABEL) const {
        // The wide font size goes in twice: once to create the label, and once beside the tall
        // size so that the text can change with the screen's shape.
        return kit.Text(WidgetKit::Label(kit.Placed(name, parent, wide, tall), text, wideFont, align, color), wideFont,
                        tallFont);
    }
    // A round arrow that pulses while it points at a new pack.
    eng::ui::Button* Arrow(const std::string& name, Transform* page, const char* sprite, Place wide, Place tall) const {
        GameObject* o = kit.Placed(name, page, wide, tall);
        eng::ui::Button* button = WidgetKit::MakeButton(o, WidgetKit::Picture(o, sprite));
        // Added switched off, so the arrow keeps still until something enables the component.
        o->AddComponent<WigglingUIElement>()->SetEnabled(false);
        // Calling an empty std::function throws, so a missing click sound is not registered at
        // all.
        if (click) button->onClick.AddListener(click);
        return button;
    }
    // An icon and a number on a dark band: lives or seconds per level.
    eng::ui::Text* Counter(const std::string& name, Transform* page, const char* icon, Place wide, Place tall) const {
        GameObject* bg = kit.Placed(name, page, wide, tall);
        WidgetKit::Picture(bg, "", kCounterBack, false);
        GameObject* ic = kit.ui.Node(name + " icon", &bg->transform(), {0, 0.5f}, {4, 0}, {30, 30});
        WidgetKit::Picture(ic, icon, {1, 1, 1, 1}, false);
        GameObject* label = kit.ui.Stretched(name + "Text", &bg->transform());
        // The label gives up 32 units of width and moves 16 to the right, so all the room is taken
        // on the icon's side: in a band 140 wide the text spans 32 to 140 and is centred in that
        // part.
        RectTransform::Of(*label)->anchoredPosition = {16, 0};
        RectTransform::Of(*label)->sizeDelta = {-32, 0};
        return kit.Text(WidgetKit::Label(label, "0", 28, TextAnchor::MiddleCenter), 28, 22);
    }
};

// Returns the function that turns an empty object into a level button. The texts are placeholders,
// and the PackLevelButton gets the number label, the lock, the shaker and the tints it needs to
// show the level's state.
std::function<void(GameObject&)> LevelButtonTemplate(const PanelKit& kit, const MainMenuData& data,
                                                     const std::function<void()>& click) {
    const Color locked = data.LockedTint, replay = data.ReplayTint, toUnlock = data.PlayToUnlockTint;
    // Everything is captured by value, with three tints in place of the whole data, because the
    // function is stored in the view and can run long after this call has returned.
    return [kit, locked, replay, toUnlock, click](GameObject& o) {
        o.AddComponent<RectTransform>();
        eng::ui::Image* bg = WidgetKit::Picture(&o, eng::SpriteRef("ui_level_button_bg"));
        bg->preserveAspect = false;
        eng::ui::Button* button = WidgetKit::MakeButton(&o, bg);
        // The disabled colour of the button is the same locked tint that the PackLevelButton
        // receives below.
        button->colors.disabledColor = locked;
        // The score first: the level button takes the first label as its own.
        GameObject* score = kit.ui.Stretched(o.Name() + " score", &o.transform());
        // The score takes the lower half and the number the upper, each keeping 6% clear of its
        // edge: on a button 108 high the score spans about 6 to 54 and the number 54 to 102.
        RectTransform::Of(*score)->SetAnchors({0, 0.06f}, {1, 0.5f});
        kit.Text(WidgetKit::Label(score, "---", 30, TextAnchor::MiddleCenter, UiStyle::DARK_LABEL), 30, 22);
        GameObject* number = kit.ui.Stretched(o.Name() + " number", &o.transform());
        RectTransform::Of(*number)->SetAnchors({0, 0.5f}, {1, 0.94f});
        auto* lb = o.AddComponent<PackLevelButton>();
        lb->NumberText =
            kit.Text(WidgetKit::Label(number, "", 34, TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.16f, 1}), 34, 26);
        GameObject* lock = kit.ui.Node(o.Name() + " lock", &o.transform(), {1, 1}, {-3, -3}, {20, 20});
        WidgetKit::Picture(lock, eng::SpriteRef("ui_lock_icon"), {1, 1, 1, 1}, false);
        lb->LockedTint = locked;
        lb->ReplayTint = replay;
        lb->PlayToUnlockTint = toUnlock;
        lb->LockIcon = lock;
        lb->Shaker = o.AddComponent<ShakingUIElement>();
        if (click) button->onClick.AddListener(click);
    };
}

// Fills the corner with two children of the same size, the offer to play a video and the pending
// bonus. They cover each other, so they are meant to be shown one at a time.
void BuildBonusCorner(const PageKit& k, PackView& view, Transform* page) {
    GameObject* corner =
        k.kit.Placed("BonusCorner", page, Place::At({1, 1}, {-22, -14}, {210, 60}), Top(0, -96, 200, 46));
    GameObject* video = k.kit.ui.Stretched("VideoBonus", &corner->transform());
    view.PlayVideoForBonusButton = k.kit.ui.TextButton("PlayVideoForBonusButton", &video->transform(), "   BONUS", 26);
    RectTransform::Of(view.PlayVideoForBonusButton->gameObject())->Stretch();
    // TextButton creates the label itself, so it is looked up among the children to give it a size
    // for tall screens too; without a label there is nothing to resize.
    if (auto* label = view.PlayVideoForBonusButton->gameObject().GetComponentInChildren<eng::ui::Text>(true))
        k.kit.Text(label, 26, 20);
    GameObject* icon = k.kit.ui.Node("PlayVideoForBonusButton icon", &view.PlayVideoForBonusButton->transform(),
                                     {0, 0.5f}, {6, 0}, {40, 40});
    WidgetKit::Picture(icon, eng::SpriteRef("ui_video_icon"), {1, 1, 1, 1}, false);
    if (k.click) view.PlayVideoForBonusButton->onClick.AddListener(k.click);
    // The listener keeps a bare pointer. The view sits on the page and the button below it in the
    // same tree, so the two must go on being destroyed together.
    PackView* v = &view;
    view.PlayVideoForBonusButton->onClick.AddListener([v] { v->OnPlayRewardedVideoAdClicked(); });

    GameObject* pending = k.kit.ui.Stretched("PendingBonus", &corner->transform());
    WidgetKit::Picture(pending, "", {0.1f, 0.5f, 0.3f, 0.6f}, false);
    GameObject* bonusIcon = k.kit.ui.Node("BonusIcon", &pending->transform(), {0, 0.5f}, {8, 0}, {40, 40});
    view.BonusIcon = WidgetKit::Picture(bonusIcon, "", {1, 1, 1, 1}, false);
    view.BonusIcon->preserveAspect = true;
    GameObject* bonusText = k.kit.ui.Stretched("BonusText", &pending->transform());
    // Shifted by half of what the width loses, which clears the icon at 8 to 48: in a corner 210
    // wide the text spans 48 to 210.
    RectTransform::Of(*bonusText)->anchoredPosition = {24, 0};
    RectTransform::Of(*bonusText)->sizeDelta = {-48, 0};
    view.BonusText = k.kit.Text(WidgetKit::Label(bonusText, "", 30, TextAnchor::MiddleCenter, kGold), 30, 24);
    // Hidden at the start, which leaves the video offer as the one to be seen.
    pending->SetActive(false);
}

// Builds the locked and the unlocked display over each other in one area. Neither is hidden here;
// the view gets pointers to both, and to the counters and buttons inside, to choose between them.
void BuildAdventureArea(const PageKit& k, PackView& view, Transform* page) {
    const PanelKit& kit = k.kit;
    GameObject* area = kit.Placed("AdventureModeDisplay", page, Bottom(0, 16, 780, 440), Bottom(0, 8, 296, 400));
    view.AdventureModeDisplay = area;

    GameObject* locked = kit.ui.Stretched("LockedAdventure", &area->transform());
    view.LockedAventureModeDisplay = locked;
    Transform* l = &locked->transform();
    WidgetKit::Picture(kit.Placed("AdventureLockIcon", l, Top(0, -10, 96, 96), Top(0, -8, 64, 64)),
                       eng::SpriteRef("ui_lock_icon"), {1, 1, 1, 1}, false);
    k.Label("AdventureLockCaption", l, "DIAMONDS WON TO UNLOCK", Top(0, -124, 640, 40), Top(0, -80, 290, 30), 30, 17);
    view.AdventureModeLockCounterText = k.Label("AdventureModeLockCounterText", l, "0 / 0", Top(0, -174, 420, 70),
                                                Top(0, -114, 280, 52), 56, 40, TextAnchor::MiddleCenter, kGold);
    k.Label("AdventureLockHint", l,
            "Beat your best in the packs: every new diamond counts, and so does every adventure won.",
            Top(0, -262, 700, 76), Top(0, -176, 280, 120), 22, 16, TextAnchor::MiddleCenter, kDim);

    GameObject* unlocked = kit.ui.Stretched("UnlockedAdventure", &area->transform());
    view.UnlockedAventureModeDisplay = unlocked;
    Transform* u = &unlocked->transform();
    // Each row names the view's field that receives its number label, so the loop below can fill
    // four different fields with the same code.
    struct Stat {
        const char* name;
        const char* caption;
        eng::ui::Text** out;
    };
    const Stat stats[] = {
        {"AdventureGamesPlayedCounterText", "GAMES PLAYED", &view.AdventureGamesPlayedCounterText},
        {"AdventureDiamondsWonCounterText", "DIAMONDS WON", &view.AdventureDiamondsWonCounterText},
        {"AdventureGamesWonFirstTryCounterText", "WON AT FIRST TRY", &view.AdventureGamesWonFirstTryCounterText},
        {"AdventureGamesWonCounterText", "GAMES WON", &view.AdventureGamesWonCounterText},
    };
    // The bound is written by hand and has to match the number of rows in stats.
    for (int i = 0; i < 4; ++i) {
        // Lines are 46 units apart on a wide screen and 36 on a tall one: y runs -12, -58, -104,
        // -150, or -6, -42, -78, -114.
        const float wy = -12.f - 46.f * static_cast<float>(i), ty = -6.f - 36.f * static_cast<float>(i);
        // Captions end at the right and numbers start at the left, so they meet at a narrow gap:
        // wide, the caption spans -320 to 40 from the middle and the number 56 to 216.
        k.Label(std::string(stats[i].name) + "Caption", u, stats[i].caption, Top(-140, wy, 360, 40),
                Top(-48, ty, 190, 32), 26, 16, TextAnchor::MiddleRight, kDim);
        *stats[i].out =
            k.Label(stats[i].name, u, "0", Top(136, wy, 160, 40), Top(98, ty, 90, 32), 30, 20, TextAnchor::MiddleLeft);
    }
    GameObject* group = kit.Placed("AdventurePlayButtonsGroup", u, Bottom(0, 24, 760, 84), Bottom(0, 6, 282, 188));
    view.AdventurePlayButtonsGroup = group;
    auto* grid = group->AddComponent<eng::ui::GridLayout>();
    grid->childAlignment = TextAnchor::MiddleCenter;
    // The cells fill the group exactly. Wide, five columns take 5 * 140 + 4 * 15 = 760; tall, two
    // columns take 2 * 136 + 10 = 282, and five buttons make three lines, 3 * 56 + 2 * 10 = 188.
    // Another button needs new sizes here and in the group's placement.
    kit.layout->AddGrid(grid, Grid{5, {140, 84}, {15, 0}, 0}, Grid{2, {136, 56}, {10, 10}, 0});
    PackView* v = &view;
    // Pairs a button with the view's field for it and the method its click runs; the captions
    // start as placeholders.
    struct Size {
        const char* name;
        eng::ui::Button** out;
        void (PackView::*play)();
    };
    const Size sizes[] = {
        {"AdventureTinyButton", &view.AdventureTinyButton, &PackView::OnPlayTinyAdventureClicked},
        {"AdventureSmallButton", &view.AdventureSmallButton, &PackView::OnPlaySmallAdventureClicked},
        {"AdventureMediumButton", &view.AdventureMediumButton, &PackView::OnPlayMediumAdventureClicked},
        {"AdventureLargeButton", &view.AdventureLargeButton, &PackView::OnPlayLargeAdventureClicked},
        {"AdventureExtraLargeButton", &view.AdventureExtraLargeButton, &PackView::OnPlayExtraLargeAdventureClicked},
    };
    for (const Size& s : sizes) {
        eng::ui::Button* b = kit.ui.TextButton(s.name, &group->transform(), "???", 26);
        if (auto* label = b->gameObject().GetComponentInChildren<eng::ui::Text>(true)) kit.Text(label, 26, 18);
        if (k.click) b->onClick.AddListener(k.click);
        // The method pointer is copied into the listener, because the table is a local that is
        // gone when the click comes.
        b->onClick.AddListener([v, play = s.play] { (v->*play)(); });
        *s.out = b;
    }
    // Lies over the play buttons, 30 to 100 units from the bottom where they take 24 to 108, and
    // starts empty so that it does not cover them with words.
    view.AdventureGeneratingText = k.Label("AdventureGeneratingText", u, "", Bottom(0, 30, 740, 70),
                                           Bottom(0, 60, 280, 90), 36, 22, TextAnchor::MiddleCenter, kGold);
}

// Expects an object without a RectTransform or a PackView, since it adds both. The view comes
// before the widgets because the builders write into its fields.
void BuildPage(const PanelKit& kit, const MainMenuData& data, const std::function<void()>& click, GameObject& page) {
    page.AddComponent<RectTransform>();
    auto* view = page.AddComponent<PackView>();
    Transform* p = &page.transform();
    const PageKit k{kit, click};

    // Made before the other children so that it lies behind them; the negative size leaves a
    // margin of 6 units at the sides and 2 above and below.
    GameObject* back = kit.ui.Stretched(page.Name() + " back", p);
    RectTransform::Of(*back)->sizeDelta = {-12, -4};
    kit.ui.Framed(back);
    back->GetComponent<eng::ui::Image>()->raycastTarget = false;  // drags reach the strip

    view->Title =
        k.Label("Title", p, "", Top(0, -10, 440, 64), Top(0, -6, 186, 44), 44, 19, TextAnchor::MiddleCenter, kGold);
    view->Title->gameObject().AddComponent<WigglingUIElement>()->SetEnabled(false);
    // Tall, a grid of 276 units in a strip of 300 leaves about 12 on each side, too little for an
    // arrow of 44, so the arrows move up to the corners.
    view->PrevButton = k.Arrow("PrevButton", p, eng::SpriteRef("ui_arrow_left"),
                               Place::At({0, 0.5f}, {10, 0}, {72, 72}), Place::At({0, 1}, {8, -7}, {44, 44}));
    view->NextButton = k.Arrow("NextButton", p, eng::SpriteRef("ui_arrow_right"),
                               Place::At({1, 0.5f}, {-10, 0}, {72, 72}), Place::At({1, 1}, {-8, -7}, {44, 44}));
    view->PrevButton->onClick.AddListener([view] { view->OnPrevPackClicked(); });
    view->NextButton->onClick.AddListener([view] { view->OnNextPackClicked(); });
    view->LivesText =
        k.Counter("Lives", p, eng::SpriteRef("ui_heart_icon"), Top(-80, -84, 140, 40), Top(-64, -56, 118, 34));
    view->TimerText =
        k.Counter("Timer", p, eng::SpriteRef("ui_timer_icon"), Top(80, -84, 140, 40), Top(64, -56, 118, 34));
    BuildBonusCorner(k, *view, p);
    // Between the counters and the levels: how many are won, or which level opens a locked one.
    view->LevelsWonText =
        k.Counter("LevelsWon", p, eng::SpriteRef("ui_star_icon"), Top(0, -134, 280, 40), Top(0, -146, 200, 26));
    view->LockedLevelHintText = k.Label("LockedLevelHintText", p, "", Top(0, -134, 640, 40), Top(0, -146, 296, 26), 26,
                                        16, TextAnchor::MiddleCenter, {1, 0.75f, 0.55f, 1});
    // Shares its place with the counter of levels won, so it starts hidden.
    view->LockedLevelHintText->gameObject().SetActive(false);

    // Sized for twelve buttons in both shapes. Wide, six columns and two lines: 6 * 108 + 5 * 16 =
    // 728 by 2 * 108 + 16 = 232. Tall, three columns and four lines: 3 * 84 + 2 * 12 = 276 by 4 *
    // 84 + 3 * 12 = 372.
    GameObject* levels =
        kit.Placed("Levels", p, Place::At({0.5f, 0.5f}, {0, -56}, {728, 232}), Bottom(0, 14, 276, 372));
    view->Grid = levels->AddComponent<eng::ui::GridLayout>();
    view->Grid->childAlignment = TextAnchor::MiddleCenter;
    kit.layout->AddGrid(view->Grid, Grid{6, {108, 108}, {16, 16}, 0}, Grid{3, {84, 84}, {12, 12}, 0});
    view->LevelButtonTemplate = LevelButtonTemplate(kit, data, click);

    // Shares the levels' space instead of adding to it: on a tall screen it reaches from 8 to 408
    // units above the bottom, around the grid at 14 to 386.
    BuildAdventureArea(k, *view, p);
}

}  // namespace

std::function<void(GameObject&)> MakePackViewTemplate(const PanelKit& kit, const MainMenuData& data,
                                                      const std::function<void()>& click) {
    // Holds its own copies of the kit, the data and the sound, as the scene builder's locals are
    // gone once it returns. The objects the kit points to, such as its layout, still have to exist
    // when a page is made.
    return [kit, data, click](GameObject& page) { BuildPage(kit, data, click, page); };
}

}  // namespace tg
