// The pack strip: its labels, the size buttons of an adventure, the arrows and titles that
// pulse towards a new pack, the level buttons by level state, the bonus corner, and the
// rewarded video that spins the roulette and shows the reward panel.
#include <gtest/gtest.h>

#include "MenuTestEnv.h"
#include "ads/AdViewData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "menus/PackLevelButton.h"
#include "presentation/ShakingUIElement.h"
#include "presentation/WigglingUIElement.h"

namespace {

using tg::LevelsPack;
using tg::MainMenuController;
using tg::PackView;
using tg::RewardBonusType;

// Drives the main menu's pack strip on a headless engine by pressing buttons, scripting touches
// and firing ad callbacks, then reads the labels, active flags and scroll position that result. A
// test usually writes stored progress to eng::Prefs, calls UsePacks to fill the holder, and then
// OpenMenu to build the pages from it. Each OpenMenu replaces the engine and its scene, so page
// pointers must be fetched again afterwards. The two tests without the fixture call static
// functions and open no menu.
class PackBrowserTest : public tgtest::MenuTest {
protected:
    // False both when the object has no WigglingUIElement and when it has one that is switched
    // off, so a caller cannot tell these apart.
    static bool Pulses(const eng::Component* c) {
        const auto* w = c->gameObject().GetComponent<tg::WigglingUIElement>();
        return w && w->enabled();
    }
    static bool Shown(const eng::Component* c) { return c->gameObject().ActiveInHierarchy(); }
    static std::string Label(const eng::ui::Button* b) {
        return b->gameObject().GetComponentInChildren<eng::ui::Text>(true)->text;
    }
    // One frame with a finger at p in that phase.
    void Finger(eng::TouchPhase phase, eng::Vec2 p) {
        eng::Touch t;
        t.position = p;
        t.phase = phase;
        // The touch is set from inside the input script so that the one frame run next sees it.
        // The script is then removed, or later plain Frames calls would go on repeating the same
        // touch.
        platform->SetInputScript([t](int64_t) { eng::Input::SetTouches({t}); });
        Frames(1);
        platform->SetInputScript(nullptr);
    }
    // A finger on the strip moved by step each frame for moves frames, held still for still
    // frames and lifted.
    // A finger down, moves frames of step each, still frames held, then lifted; liftMoving:
    // the last move comes in the frame of the lift (a quick throw on a slow frame).
    void Swipe(eng::Vec2 step, int moves, int still, bool liftMoving = false) {
        const eng::Rect r = eng::ui::RectTransform::Of(menu.packs->gameObject())->ScreenRect();
        eng::Vec2 at{r.x + r.w / 2, r.y + r.h * 0.9f};
        Finger(eng::TouchPhase::Began, at);
        // With liftMoving the loop starts at 1 and the step left out is added to the position of
        // the lift. Two moves then give one Moved frame and one step in the Ended frame; a single
        // move gives no Moved frame at all.
        for (int i = liftMoving ? 1 : 0; i < moves; ++i) Finger(eng::TouchPhase::Moved, at = at + step);
        for (int i = 0; i < still; ++i) Finger(eng::TouchPhase::Stationary, at);
        Finger(eng::TouchPhase::Ended, liftMoving ? at + step : at);
    }
    // The adventure pack of the shipped packs, its progress as stored before the menu reads it.
    std::shared_ptr<LevelsPack> Adventure() {
        // Gives the first adventure pack in the holder, or null if there is none, so UsePacks must
        // have loaded the shipped packs before a caller uses the result.
        for (const auto& p : holder.Packs)
            if (p->IsAdventureMode) return p;
        return nullptr;
    }
};

TEST(PackViewLabels, PercentsAndWinsToUnlock) {
    struct Case {
        int value, max;
        const char* text;
    } cases[] = {{0, 0, "---%"}, {5, 0, "---%"}, {0, 3, "000%"},   {1, 3, "033%"},
                 {2, 3, "066%"}, {3, 3, "100%"}, {7, 700, "001%"}, {1, 1000, "000%"}};
    // A maximum of zero gives dashes instead of a division. Otherwise the percentage is cut, not
    // rounded: 2 of 3 is 66.67 and shows 066%, and 1 of 1000 is 0.1 and shows 000%.
    for (const Case& c : cases) EXPECT_EQ(PackView::PercentString(c.value, c.max), c.text) << c.value << "/" << c.max;
    EXPECT_EQ(PackView::WinsToUnlockString(2, 5), "2 / 5");
    EXPECT_EQ(PackView::WinsToUnlockString(0, 10), "0 / 10");
}

TEST_F(PackBrowserTest, TheSizeButtonsOpenOneSizeAtATimeAndShowTheProgressTowardsTheNext) {
    struct Case {
        int tiny, small, medium, large;  // wins at each size (thresholds 10, 20, 30, 40)
        bool cheat;
        int interactable;
        std::array<std::string, 5> labels;
    } cases[] = {
        {3, 0, 0, 0, false, 1, {"TINY", "3 / 10", "???", "???", "???"}},
        {10, 4, 0, 0, false, 2, {"TINY", "SMALL", "4 / 20", "???", "???"}},
        {10, 20, 7, 0, false, 3, {"TINY", "SMALL", "MEDIUM", "7 / 30", "???"}},
        {10, 20, 30, 5, false, 4, {"TINY", "SMALL", "MEDIUM", "LARGE", "5 / 40"}},
        {10, 20, 30, 40, false, 5, {"TINY", "SMALL", "MEDIUM", "LARGE", "EXTRA\nLARGE"}},
        {0, 0, 0, 0, true, 5, {"TINY", "SMALL", "MEDIUM", "LARGE", "EXTRA\nLARGE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tiny) + " " + std::to_string(c.small) + " " + std::to_string(c.medium) + " " +
                     std::to_string(c.large) + (c.cheat ? " cheat" : ""));
        // Wipes the counts of the previous case, which would otherwise still be stored.
        eng::Prefs::DeleteAll();
        // 100 is the full count that the locked page asks for ("0 / 100" in the next test), so the
        // adventure itself is open and only the sizes are in question.
        eng::Prefs::SetInt("adv_Adventure__advUnlockCounter", 100);
        eng::Prefs::SetInt("adv_Adventure__advWinsTiny", c.tiny);
        eng::Prefs::SetInt("adv_Adventure__advWinsSmall", c.small);
        eng::Prefs::SetInt("adv_Adventure__advWinsMedium", c.medium);
        eng::Prefs::SetInt("adv_Adventure__advWinsLarge", c.large);
        UsePacks();
        // Set after UsePacks, since that call replaces the packs in the holder and the flag would
        // be lost with the old ones.
        Adventure()->DevCheatUnlocked = c.cheat;
        const PackView::SizeButtons look = PackView::AdventureSizeButtons(*Adventure());
        EXPECT_EQ(look.interactable, c.interactable);
        EXPECT_EQ(look.labels, c.labels);

        // The page shows the same.
        OpenMenu();
        // The adventure is the fourth page when the shipped packs are loaded.
        PackView* page = Page(3);
        const std::array<eng::ui::Button*, 5> buttons{page->AdventureTinyButton, page->AdventureSmallButton,
                                                      page->AdventureMediumButton, page->AdventureLargeButton,
                                                      page->AdventureExtraLargeButton};
        for (size_t i = 0; i < 5; ++i) {
            // The open sizes run from the left without a gap, so a count of 2 means indexes 0 and
            // 1.
            EXPECT_EQ(buttons[i]->Interactable(), static_cast<int>(i) < c.interactable) << i;
            EXPECT_EQ(Label(buttons[i]), c.labels[i]) << i;
        }
    }
}

TEST_F(PackBrowserTest, TheAdventurePageShowsItsLockOrItsStatistics) {
    UsePacks();
    OpenMenu();
    PackView* page = Page(3);
    EXPECT_TRUE(Shown(page->LockedAventureModeDisplay->GetComponent<eng::ui::RectTransform>()));
    EXPECT_FALSE(page->UnlockedAventureModeDisplay->ActiveSelf());
    EXPECT_FALSE(Shown(page->Grid));
    EXPECT_EQ(page->AdventureModeLockCounterText->text, "0 / 100");

    // Deliberately past the 100 needed: a counter that overshoots must still count as unlocked.
    eng::Prefs::SetInt("adv_Adventure__advUnlockCounter", 150);
    eng::Prefs::SetInt("adv_Adventure__advStatGamesPlayed", 3);
    eng::Prefs::SetInt("adv_Adventure__advStatGamesWonFirstLife", 1);
    eng::Prefs::SetInt("adv_Adventure__advStatGamesWon", 2);
    eng::Prefs::SetInt("adv_Adventure__advStatDiamondsWon", 41);
    // Loads the packs again so that the new page is built from the progress just stored and not
    // from the objects of the first menu.
    UsePacks();
    OpenMenu();
    page = Page(3);
    EXPECT_FALSE(page->LockedAventureModeDisplay->ActiveSelf());
    EXPECT_EQ(page->AdventureGamesPlayedCounterText->text, "3");
    EXPECT_EQ(page->AdventureDiamondsWonCounterText->text, "41");
    // Both shares are of the 3 games played, cut to whole percents: 1 of 3 is 033% and 2 of 3 is
    // 066%.
    EXPECT_EQ(page->AdventureGamesWonFirstTryCounterText->text, "033%");
    EXPECT_EQ(page->AdventureGamesWonCounterText->text, "066%");
    EXPECT_FALSE(Shown(page->AdventureGeneratingText));
    EXPECT_EQ(page->LivesText->text, "3");
    EXPECT_EQ(page->TimerText->text, "60");
}

TEST_F(PackBrowserTest, WithThreePacksOnlyTheLastNewTheArrowsTowardsItPulse) {
    // Two unlocked levels mean that the first has been won, so these packs are no longer new. The
    // third pack gets no stored progress and is the one the others should point to.
    for (const char* dir : {"first_steps", "boulder_puzzles"})
        eng::Prefs::SetInt(std::string("pack_") + dir + "__unlockedLevels", 2);
    UsePacks({LevelPack("first_steps", 3), LevelPack("boulder_puzzles", 3), LevelPack("monster_mayhem", 3)});
    OpenMenu();
    ASSERT_EQ(menu.packs->Views().size(), 3u);
    struct Expect {
        bool prev, prevPulses, next, nextPulses, titlePulses;
    } expect[] = {
        {false, false, true, true, false},
        {true, false, true, true, false},
        {true, false, false, false, true},
    };
    // Pages 0 and 1 pulse on their next arrow, because the new pack lies to the right. Page 2 is
    // the new pack itself, so its title pulses and its prev arrow keeps still.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PackView* page = Page(i);
        EXPECT_EQ(page->PrevButton->gameObject().ActiveSelf(), expect[i].prev);
        EXPECT_EQ(page->NextButton->gameObject().ActiveSelf(), expect[i].next);
        // Pulsing is asked about only where the arrow is shown; the table makes no promise about a
        // hidden one.
        if (expect[i].prev) {
            EXPECT_EQ(Pulses(page->PrevButton), expect[i].prevPulses);
        }
        if (expect[i].next) {
            EXPECT_EQ(Pulses(page->NextButton), expect[i].nextPulses);
        }
        EXPECT_EQ(Pulses(page->Title), expect[i].titlePulses);
    }

    // The arrows move a page at a time and stop at the ends; a drag never leaves the strip.
    const float w = menu.packs->PageWidth();
    ASSERT_GT(w, 0);
    Page(0)->NextButton->Press();
    // The strip's position is negative towards the right, with page i at -i * w. No frame runs
    // between the press and this check, so an arrow must place the strip at once and not glide
    // there.
    EXPECT_FLOAT_EQ(menu.packs->ScrollX(), -w);
    Page(1)->NextButton->Press();
    EXPECT_FLOAT_EQ(menu.packs->ScrollX(), -2 * w);
    // The last page hides its next arrow, so the handler is called directly to show that it stops
    // at the end even when asked for more.
    menu.packs->OnNextPackClicked(Page(2)->Pack());
    EXPECT_FLOAT_EQ(menu.packs->ScrollX(), -2 * w);
    Page(2)->PrevButton->Press();
    EXPECT_FLOAT_EQ(menu.packs->ScrollX(), -w);
    auto* content = menu.packs->gameObject().GetComponent<eng::ui::ScrollView>()->content;
    for (const float pushedTo : {-5 * w, 3 * w, -1.5f * w}) {
        // Moves the content behind the panel's back, without a finger. After one frame -5w is
        // pulled in to -2w and 3w to 0, while -1.5w lies within the strip and stays, although it
        // is between two pages.
        content->anchoredPosition = {pushedTo, 0};
        Frames(1);
        EXPECT_FLOAT_EQ(menu.packs->ScrollX(), std::clamp(pushedTo, -2 * w, 0.f)) << pushedTo;
    }
}

TEST_F(PackBrowserTest, ADraggedStripIsHeldAtItsEndsAndSettlesOnAPageOrThrownOnTheNext) {
    UsePacks({LevelPack("first_steps", 3), LevelPack("boulder_puzzles", 3), LevelPack("monster_mayhem", 3)});
    OpenMenu();
    const float w = menu.packs->PageWidth();  // one pixel a unit at 1280 x 720
    ASSERT_GT(w, 0);
    struct Case {
        const char* name;
        int from;
        float step;  // pixels a frame (50 frames a second), rightwards
        int moves, still;
        int settles;
        bool liftMoving = false;
    };
    // A finger held still before the lift leaves only distance to decide: 20 steps adding up to
    // 40% of a page fall back, while 60% goes on to the next. Lifted while moving, speed decides,
    // so 20% covered in 3 frames is enough to turn the page. At either end there is no further
    // page, and the strip returns to the one it was on.
    const Case cases[] = {
        {"over-dragged at the first page", 0, 30, 10, 5, 0},
        {"over-dragged at the first page, let go moving", 0, 40, 8, 0, 0},
        {"over-dragged at the last page", 2, -30, 10, 5, 2},
        {"over-dragged at the last page, let go moving", 2, -40, 8, 0, 2},
        {"a slow 40%", 1, -w * 0.4f / 20, 20, 10, 1},
        {"a slow 60%", 1, -w * 0.6f / 20, 20, 10, 2},
        {"a slow 60% back", 1, w * 0.6f / 20, 20, 10, 0},
        {"a fling of 20%", 1, -w * 0.2f / 3, 3, 0, 2},
        {"a fling of 20% back", 1, w * 0.2f / 3, 3, 0, 0},
        {"a fling past the end", 2, -w * 0.2f / 3, 3, 0, 2},
        {"a fling seen only as it lifts", 1, -w * 0.2f, 1, 0, 2, true},
        {"a fling back, its last move as it lifts", 1, w * 0.1f, 2, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The false asks for a jump without a glide, so every case starts at rest on its own page,
        // wherever the last one ended.
        menu.packs->GoToPage(c.from, false);
        Frames(1);
        // Started far outside the range on the opposite sides, so the first position sampled
        // replaces both.
        float least = 1e9f, most = -1e9f;
        Swipe({c.step, 0}, c.moves, c.still, c.liftMoving);
        // It glides home, never past the strip's ends and never back the wrong way.
        const float released = menu.packs->ScrollX();
        // 60 frames are 1.2 seconds at 50 frames a second, and the strip must be at rest on its
        // page by then.
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            least = std::min(least, menu.packs->ScrollX());
            most = std::max(most, menu.packs->ScrollX());
        }
        EXPECT_EQ(menu.packs->CurrentPage(), c.settles);
        EXPECT_FLOAT_EQ(menu.packs->ScrollX(), -static_cast<float>(c.settles) * w);
        EXPECT_GE(least, -2 * w);
        EXPECT_LE(most, 0);
        const float target = -static_cast<float>(c.settles) * w;
        // The whole glide must stay between the point of release and the target page, with half a
        // pixel of tolerance. An overshoot, or a first move in the wrong direction, would widen
        // least or most beyond that span.
        EXPECT_TRUE(least >= std::min(released, target) - 0.5f && most <= std::max(released, target) + 0.5f)
            << "from " << released << " to " << target << " it went " << least << " .. " << most;
    }

    // Asked for a page, it glides there, kept within the strip; asked twice before it is
    // there, it goes on to the next.
    menu.packs->GoToPage(0, false);
    menu.packs->GoToPage(1);
    // CurrentPage already names the page asked for while the strip is still on its way. That is
    // why adding 1 after two frames asks for page 2; a page worked out from the position could
    // still be 0.
    EXPECT_EQ(menu.packs->CurrentPage(), 1);
    Frames(2);
    menu.packs->GoToPage(menu.packs->CurrentPage() + 1);
    Frames(60);
    EXPECT_FLOAT_EQ(menu.packs->ScrollX(), -2 * w);
    // Page 7 does not exist, and the glide it starts must not outlive the next call. Asking for -3
    // without a glide is held to page 0 and puts the strip there at once.
    menu.packs->GoToPage(7);
    menu.packs->GoToPage(-3, false);
    EXPECT_EQ(menu.packs->CurrentPage(), 0);
    EXPECT_EQ(menu.packs->ScrollX(), 0);
}

TEST_F(PackBrowserTest, WithoutPacksTheStripSaysWhyInsteadOfStayingEmpty) {
    // The shipped assets, but for a pack list cut short.
    struct CutList : eng::AssetReader {
        eng::DirAssetReader shipped{TG_ASSETS_DIR};
        std::optional<std::string> Read(const std::string& path) override {
            // Only the pack list is cut off in mid-array. Every other path is still read from the
            // shipped files, so the menu itself can be built.
            if (path == "LevelsPacks/packs.json") return std::string("{\"Packs\": [");
            return shipped.Read(path);
        }
    };
    // Installed before OpenMenu, which calls UsePacks itself because the holder is still empty.
    // That load fails on the cut list and fills the holder's LoadProblems, the source of the
    // reason shown below.
    eng::Files::SetAssets(std::make_shared<CutList>());
    OpenMenu();
    ASSERT_NE(menu.packs->NoPacksText, nullptr);
    EXPECT_TRUE(menu.packs->NoPacksText->gameObject().ActiveInHierarchy());
    const std::string& text = menu.packs->NoPacksText->text;
    EXPECT_EQ(text.rfind("No level packs could be loaded: the game's files are damaged", 0), 0u) << text;
    EXPECT_NE(text.find("no level packs: LevelsPacks/packs.json: not valid JSON"), std::string::npos) << text;
    EXPECT_TRUE(menu.packs->Views().empty());

    // The shipped reader has to be back before UsePacks, which reads the pack list again and
    // clears the problems of the failed load.
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    UsePacks();
    OpenMenu();
    EXPECT_FALSE(menu.packs->NoPacksText->gameObject().ActiveSelf()) << "packs there: no word of it";
    // Of five problems the first three are written out and the other two only counted, so a long
    // list cannot swamp the page.
    EXPECT_EQ(tg::PacksPanel::NoPacksMessage({"a", "b", "c", "d", "e"}),
              "No level packs could be loaded: the game's files are damaged (reinstalling mends them).\n\na\n\nb\n\nc"
              "\n\n(and 2 more)");
}

TEST_F(PackBrowserTest, ASinglePackHasNoArrowsAndDoesNotScroll) {
    UsePacks({LevelPack("first_steps", 2)});
    OpenMenu();
    EXPECT_FALSE(Page(0)->PrevButton->gameObject().ActiveSelf());
    EXPECT_FALSE(Page(0)->NextButton->gameObject().ActiveSelf());
    // With one page the strip's range shrinks to the single position 0, so a push to -300 is
    // undone in the next frame.
    menu.packs->gameObject().GetComponent<eng::ui::ScrollView>()->content->anchoredPosition = {-300, 0};
    Frames(1);
    EXPECT_EQ(menu.packs->ScrollX(), 0);
}

TEST_F(PackBrowserTest, LevelButtonsShowHiscoresTheNextToWinAndLockedLevels) {
    // Three unlocked levels split the ten buttons: indexes 0 and 1 are won, index 2 is the next to
    // win, and 3 to 9 are locked.
    eng::Prefs::SetInt("pack_first_steps__unlockedLevels", 3);
    eng::Prefs::SetInt("pack_first_steps__hiscore0", 12);
    // A stored score of 0 is still a score and must show "0", not the "---" of a level that has
    // none.
    eng::Prefs::SetInt("pack_first_steps__hiscore1", 0);
    UsePacks({LevelPack("first_steps", 10)});
    OpenMenu();
    const auto& buttons = Page(0)->LevelButtons();
    ASSERT_EQ(buttons.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const tg::PackLevelButton* b = buttons[i];
        EXPECT_EQ(b->ScoreText()->text, i == 0 ? "12" : i == 1 ? "0" : "---");
        EXPECT_EQ(b->IsLocked(), i >= 3);
        EXPECT_EQ(b->NumberText->text, std::to_string(i + 1));
        const eng::Color tint = i < 2 ? data.ReplayTint : i == 2 ? data.PlayToUnlockTint : data.LockedTint;
        EXPECT_EQ(b->GetButton()->colors.normalColor, tint);
        EXPECT_EQ(b->GetButton()->colors.highlightedColor, tint);
        EXPECT_EQ(b->LockIcon->ActiveSelf(), i >= 3);
    }
    // One less than the three unlocked levels, as the last of them is open but not yet won.
    EXPECT_EQ(Page(0)->LevelsWonText->text, "2 / 10 WON");
    scenes.loaded.clear();
    // Locked: nothing starts; the button shakes and the page says which level opens it, for
    // a while, in place of the count of levels won.
    const float x = eng::ui::RectTransform::Of(buttons[5]->gameObject())->anchoredPosition.x;
    buttons[5]->GetButton()->Press();
    EXPECT_TRUE(scenes.loaded.empty());
    EXPECT_TRUE(buttons[5]->Shaker->IsShaking());
    EXPECT_TRUE(Page(0)->LockedLevelHintShown());
    EXPECT_EQ(Page(0)->LockedLevelHintText->text, "Win level 5 to open level 6");
    EXPECT_TRUE(Page(0)->LockedLevelHintText->gameObject().ActiveSelf());
    // The panel hides the count's parent object and not only the text, so the parent is what must
    // be looked at.
    EXPECT_FALSE(Page(0)->LevelsWonText->transform().Parent()->gameObject().ActiveSelf());
    Frames(3);
    EXPECT_NE(eng::ui::RectTransform::Of(buttons[5]->gameObject())->anchoredPosition.x, x);
    // Four seconds at 50 frames a second, enough for both the shake and the hint to run out.
    Frames(200);  // seconds later: all back where it was
    EXPECT_FALSE(buttons[5]->Shaker->IsShaking());
    EXPECT_FLOAT_EQ(eng::ui::RectTransform::Of(buttons[5]->gameObject())->anchoredPosition.x, x);
    EXPECT_FALSE(Page(0)->LockedLevelHintText->gameObject().ActiveSelf());
    EXPECT_TRUE(Page(0)->LevelsWonText->transform().Parent()->gameObject().ActiveSelf());
    // Index 2 is open but not yet won, so its press loads the play scene in the mode that unlocks
    // the next level.
    buttons[2]->GetButton()->Press();
    EXPECT_EQ(scenes.loaded, std::vector<std::string>{"play"});
    EXPECT_EQ(tg::PlayState::Current.Mode, tg::PlayMode::PACK_UNLOCK);
}

TEST_F(PackBrowserTest, TheBonusCornerShowsThePendingBonusElseTheVideoWhileOneIsLoaded) {
    auto bonused = LevelPack("first_steps", 2), plain = LevelPack("boulder_puzzles", 2);
    UsePacks({bonused, plain});
    // Given before the menu is built, so the page finds a bonus already pending when it first
    // draws its corner.
    bonused->GiveBonus(RewardBonusType::ITEM_MINE, 3);
    ads.loadsAtOnce = false;  // no video yet
    OpenMenu();
    // The first value tells whether the video offer is active, the second whether the bonus is.
    // Both ask the parent objects, which are the parts of the corner that get switched.
    auto corner = [](const PackView* p) {
        return std::pair{p->PlayVideoForBonusButton->transform().Parent()->gameObject().ActiveSelf(),
                         p->BonusIcon->transform().Parent()->gameObject().ActiveSelf()};
    };
    EXPECT_EQ(corner(Page(0)), std::pair(false, true));
    EXPECT_EQ(Page(0)->BonusIcon->sprite, "bonus_icon_item_mine");
    EXPECT_EQ(Page(0)->BonusText->text, "+ 3");
    // With neither a bonus nor a loaded video there is nothing to offer, and the corner stays
    // empty.
    EXPECT_EQ(corner(Page(1)), std::pair(false, false));

    ads.video->FireLoaded();  // the menu's loaded callback: the corners refresh next frame
    Frames(1);
    EXPECT_EQ(corner(Page(0)), std::pair(false, true)) << "a pending bonus is never traded for a video";
    EXPECT_EQ(corner(Page(1)), std::pair(true, false));

    // A kind without its sprite: logged, an empty icon with its amount.
    menu.controller->BonusSprites.erase(tg::RewardBonusType::ITEM_MINE);
    eng::LogCapture log;
    EXPECT_EQ(menu.controller->GetPackBonusVisuals(*bonused).sprite, "");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no sprite for bonus ITEM_MINE"));
    // Spending leaves the kind NONE and the amount 0. The visuals can still be asked for, but NONE
    // has no sprite either, so a second error is logged beside "+ 0".
    bonused->SpendBonus();
    EXPECT_EQ(menu.controller->GetPackBonusVisuals(*bonused).text, "+ 0");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no sprite for bonus NONE"));
}

TEST(BonusRoulette, TheFirstSlotThatUsesUpTheDrawIsGivenAndAWeightlessOneNever) {
    // The weights add up to 4, so the regular draws are 1 to 4: draw 1 belongs to TIMER, draws 2
    // to 4 to DIAMONDS, and LIFE has no share.
    const std::vector<tg::RewardBonusSlot> roulette{
        {1, RewardBonusType::TIMER, 30}, {0, RewardBonusType::LIFE, 1}, {3, RewardBonusType::DIAMONDS, 5}};
    struct Case {
        int r, slot;
    } cases[] = {{1, 0}, {2, 2}, {3, 2}, {4, 2}, {5, -1}, {0, 0}};
    // Each slot's weight is taken off the draw in turn. A draw of 2 has 1 left after TIMER, still
    // 1 after the weightless LIFE, and is used up by DIAMONDS at index 2. A draw of 5 has 1 left
    // after the last slot and gives -1, while 0 is used up from the start and gives slot 0.
    for (const Case& c : cases) EXPECT_EQ(MainMenuController::ChooseRouletteSlot(roulette, c.r), c.slot) << c.r;
    EXPECT_EQ(MainMenuController::ChooseRouletteSlot({}, 1), -1);
    // A roulette with nothing but weightless slots never uses up a draw of 1, so it gives no slot,
    // just as an empty one does.
    EXPECT_EQ(MainMenuController::ChooseRouletteSlot({{0, RewardBonusType::LIFE, 1}}, 1), -1);
}

TEST_F(PackBrowserTest, AVideoWatchedOnAPageGivesItsPackTheRoulettesBonusAndShowsTheReward) {
    auto pack = LevelPack("first_steps", 2), other = LevelPack("boulder_puzzles", 2);
    UsePacks({pack, other});
    // Only one slot has weight, so the total is 1 and the spin must give DIAMONDS whatever the
    // random state. It is set before OpenMenu, which builds the menu with this data.
    data.RewardBonusRoulette = {{1, RewardBonusType::DIAMONDS, 5}, {0, RewardBonusType::LIFE, 9}};
    tg::AdViewData::Init(1);
    OpenMenu();
    ASSERT_TRUE(Page(0)->PlayVideoForBonusButton->gameObject().ActiveInHierarchy());
    Page(0)->PlayVideoForBonusButton->Press();
    EXPECT_EQ(ads.video->shows, 1);
    ads.video->FireReward({1, "bonus"});
    ads.video->FireClosed();
    // No frame has run since the callbacks, so the pack must still be untouched; the bonus arrives
    // through the menu's own updates.
    EXPECT_EQ(pack->Bonus(), RewardBonusType::NONE) << "the answers only record";
    Frames(3);  // the page passes them on, the menu spins the roulette, the panel sounds
    EXPECT_EQ(pack->Bonus(), RewardBonusType::DIAMONDS);
    EXPECT_EQ(pack->BonusAmount(), 5);
    // The bonus is saved as well as held in memory. Its kind is stored as the enum's number, so
    // changing the numbers of RewardBonusType would change the meaning of bonuses already saved.
    EXPECT_EQ(eng::Prefs::GetInt("pack_first_steps__bonusType"), static_cast<int>(RewardBonusType::DIAMONDS));
    EXPECT_EQ(other->Bonus(), RewardBonusType::NONE);
    EXPECT_GE(tg::AdViewData::Countdown(), 5);
    EXPECT_EQ(ads.video->loads, 2) << "the next video is asked for";

    tg::RewardPanel* reward = menu.reward.panel;
    ASSERT_TRUE(reward->gameObject().ActiveSelf());
    EXPECT_EQ(reward->BonusText->text, "+ 5");
    EXPECT_EQ(reward->BonusIcon->sprite, "bonus_icon_diamonds");
    EXPECT_FALSE(reward->TipText->text.empty());
    // Without this flag the loop would pass unnoticed if no reward sound had been played.
    bool played = false;
    for (const auto& s : platform->sounds)
        if (s.clip == "reward") {
            played = true;
            EXPECT_FLOAT_EQ(s.volume, 1);  // the option is the effects bus's, for every sound
        }
    EXPECT_TRUE(played);
    EXPECT_FLOAT_EQ(eng::Audio::GetMixer().BusVolume(eng::SoundBus::Effects), context.Options().SfxVolume);
    EXPECT_EQ(reward->gameObject().GetComponent<eng::AudioSource>()->group, eng::SoundGroup::Interface);

    menu.reward.okButton->Press();
    EXPECT_FALSE(reward->gameObject().ActiveSelf());
    // Closing the panel does not spend the bonus: it stays pending on the page and so keeps the
    // video offer away.
    EXPECT_EQ(Page(0)->BonusText->text, "+ 5");
    // The corner switches the button's parent, so the button has to be asked whether it is active
    // in the hierarchy and not about its own flag.
    EXPECT_FALSE(Page(0)->PlayVideoForBonusButton->gameObject().ActiveInHierarchy());

    // The menu has gone: a late answer of the old video reaches nobody.
    OpenMenu();
    ads.video->FireReward({1, "bonus"});
    ads.video->FireClosed();
    // Gives the new menu frames in which it would pass on a recorded answer, if one had reached
    // it.
    Frames(2);
    EXPECT_FALSE(menu.reward.panel->gameObject().ActiveSelf());
    EXPECT_EQ(pack->BonusAmount(), 5);
}

}  // namespace
