// The main menu as the game builds it: its start-up and the first launch's duties, the level
// and adventure starts, the way back to the last pack, the back key, and the faults the
// menus must not repeat (the total wiped by a win, the last level never offered, a finished
// pack that could not be played at all).
#include <gtest/gtest.h>

#include "MenuTestEnv.h"
#include "ads/AdViewData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SaveTroubles.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/OptionsPanel.h"
#include "menus/PackLevelButton.h"
#include "menus/PackView.h"
#include "menus/PacksPanel.h"
#include "play/ScreenServices.h"
#include "scenes/SaveNotice.h"
#include "services/ServiceOverlay.h"
#include "ui/ConfirmDialog.h"

namespace {

using tg::LevelsPack;
using tg::MainMenuController;
using tg::PlayMode;

class MainMenuTest : public tgtest::MenuTest {
protected:
    // Esc pressed and let go, as a player taps it.
    void Back() {
        eng::Input::SetKey(eng::Key::Escape, true);
        Frames(1);
        eng::Input::SetKey(eng::Key::Escape, false);
        Frames(1);
    }
};

// Start-up has two steps. Creation reads the options and the total, hides the panels and sets the
// frame rate; the first frame sends the reports, sets the ad countdown, starts the ad loads and
// builds the pack views. Opening with no frame lets the test look in between.
TEST_F(MainMenuTest, CreationLoadsOptionsAndTotalThenTheFirstFrameDoesTheFirstLaunchDutiesOnce) {
    tg::OptionValues stored;
    tg::GameOptions::ResetToDefaults(stored);
    stored.SfxVolume = 0.3f;
    tg::GameOptions::Save(stored);
    eng::Prefs::SetInt("DiamondsWon", 500);
    // Starting from 0 shows that the 2 found after the first frame was set by the menu.
    tg::AdViewData::Init(0);

    OpenMenu(0);  // created, no frame yet
    EXPECT_FLOAT_EQ(context.Options().SfxVolume, 0.3f);
    EXPECT_EQ(tg::GameAchievements::DiamondsWon, 500);
    const std::vector<eng::GameObject*> panels{&menu.reward.panel->gameObject(), &menu.about.panel->gameObject(),
                                               &menu.options.panel->gameObject(), menu.waitForSignIn};
    for (eng::GameObject* panel : panels) EXPECT_FALSE(panel->ActiveSelf()) << panel->Name();
    EXPECT_EQ(engine->TargetFrameRate(), 30);
    EXPECT_FALSE(engine->VSync());
    EXPECT_TRUE(analytics.Reports().empty()) << "nothing is reported before the first frame";
    EXPECT_TRUE(menu.packs->Views().empty());

    Frames(1);
    const auto r = analytics.Reports();
    // The first three reports have a fixed order, and more may follow. The assertion ends the test
    // before the indexes below could run past the end.
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[0].kind, "screen");
    EXPECT_EQ(r[0].name, "s_main_menu");
    EXPECT_EQ(r[1].name, "e_start_game");
    EXPECT_EQ(r[2].name, "Diamonds");
    // The total is reported as a band and not as the exact number: 500 falls in 500 to 599.
    EXPECT_EQ(r[2].value, "500 to 599");
    EXPECT_EQ(tg::AdViewData::Countdown(), 2);
    EXPECT_EQ(ads.interstitial->loads, 1);
    EXPECT_EQ(ads.video->loads, 1);
    EXPECT_EQ(menu.packs->Views().size(), holder.Packs.size());
    EXPECT_FALSE(MainMenuController::FirstTime);

    // Back on the menu later in the launch: the screen again, the first-launch duties not.
    tg::AdViewData::Init(7);
    // The 7 differs from the 2 of a first launch, so finding it unchanged shows that the countdown
    // wasn't set again.
    OpenMenu(1);
    int starts = 0, screens = 0;
    for (const auto& report : analytics.Reports()) {
        // The reports of both menus are in this list, so the start counts once and the screen
        // twice.
        starts += report.name == "e_start_game";
        screens += report.name == "s_main_menu";
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(screens, 2);
    EXPECT_EQ(tg::AdViewData::Countdown(), 7);
}

TEST_F(MainMenuTest, TheLaunchCountdownReplacesTheMenusOwnAndTheFrameCapCanBeLifted) {
    MainMenuController::LaunchInterstitialDelay = 1;
    OpenMenu();
    EXPECT_EQ(tg::AdViewData::Countdown(), 1);

    // A launch delay of 1 won over the menu's own 2. After this reset the next menu counts as the
    // first of a launch again and gets 2, so the reset has to clear the delay as well.
    MainMenuController::ResetForNewLaunch();
    // The scene is built by hand to reach the controller after its objects exist and before it
    // wakes, which is when the flag has to be in place.
    engine->RegisterScene("uncapped", [this](eng::Scene& scene) {
        menu = tg::MainMenuScene::BuildObjects(scene, context, info, data);
        menu.controller->Force30Fps = false;  // before it wakes, as a layout value would be
    });
    engine->LoadScene("uncapped");
    Frames(1);
    EXPECT_TRUE(engine->VSync());
    EXPECT_EQ(engine->TargetFrameRate(), -1);
    EXPECT_EQ(tg::AdViewData::Countdown(), 2);
}

// Values other than the defaults are stored first, so that the wipe can be seen. It happens at
// creation, without a frame, and must reach both the values in memory and the stored ones;
// otherwise the old ones would return at the next load.
TEST_F(MainMenuTest, TheWipeoutSwitchesResetAndSaveOptionsAndTotalWithAWarning) {
    tg::OptionValues stored;
    tg::GameOptions::ResetToDefaults(stored);
    stored.Zoom = 0.4f;
    tg::GameOptions::Save(stored);
    eng::Prefs::SetInt("DiamondsWon", 77);
    info.WipeoutOptions = true;
    info.WipeoutGameAchievements = true;
    eng::LogCapture log;
    OpenMenu(0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "wipeout options, don't do this in the production game :)"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "wipeout achievements, don't do this in production game :)"));
    EXPECT_FLOAT_EQ(context.Options().Zoom, tg::GameOptions::ZOOM_DEFAULT);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("option_Zoom", 0), tg::GameOptions::ZOOM_DEFAULT);
    EXPECT_EQ(tg::GameAchievements::DiamondsWon, 0);
    // The fallback of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(eng::Prefs::GetInt("DiamondsWon", -1), 0);
}

TEST_F(MainMenuTest, ALevelStartsToUnlockOrAsAReplayAndALockedOneStaysOnTheMenu) {
    auto pack = LevelPack("first_steps", 5);
    // The last argument opens levels that haven't been won. With nothing won, level 0 is still the
    // one to unlock, while level 2, which would be locked in an ordinary pack, starts as a replay.
    auto cheat = LevelPack("boulder_puzzles", 3, true);
    UsePacks({pack, cheat});
    // The stored counter is one more than the wins. With 3, levels 0 and 1 are replays, level 2 is
    // the one to unlock, and levels 3 and 4 are locked.
    eng::Prefs::SetInt("pack_first_steps__unlockedLevels", 3);  // two won
    eng::Prefs::SetInt("pack_first_steps__hiscore1", 9);
    OpenMenu();
    struct Case {
        LevelsPack* pack;
        int level;
        bool starts;
        PlayMode mode;
        const char* event;
    } cases[] = {
        {pack.get(), 0, true, PlayMode::PACK_REPLAY, "e_replay_pack_fs_01"},
        {pack.get(), 1, true, PlayMode::PACK_REPLAY, "e_replay_pack_fs_02"},
        {pack.get(), 2, true, PlayMode::PACK_UNLOCK, "e_play_pack_fs_03"},
        {pack.get(), 3, false, PlayMode::PACK_REPLAY, ""},
        {pack.get(), 4, false, PlayMode::PACK_REPLAY, ""},
        {cheat.get(), 0, true, PlayMode::PACK_UNLOCK, "e_play_pack_bp_01"},
        {cheat.get(), 2, true, PlayMode::PACK_REPLAY, "e_replay_pack_bp_03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack->Dir + " level " + std::to_string(c.level));
        scenes.loaded.clear();
        // The state is emptied each round, so that a refused click can be seen to leave Pack null
        // and not a pack from the round before.
        tg::PlayState::Current = tg::PlayState{};
        const size_t reports = analytics.Reports().size();
        EXPECT_EQ(menu.controller->OnPackLevelClicked(*c.pack, c.level), c.starts);
        if (!c.starts) {
            EXPECT_TRUE(scenes.loaded.empty());
            EXPECT_EQ(analytics.Reports().size(), reports);
            EXPECT_EQ(tg::PlayState::Current.Pack, nullptr);
            continue;
        }
        EXPECT_EQ(scenes.loaded, std::vector<std::string>{"play"});
        EXPECT_EQ(analytics.Reports().back().name, c.event);
        EXPECT_EQ(tg::PlayState::Current.Mode, c.mode);
        EXPECT_EQ(tg::PlayState::Current.Pack, c.pack);
        EXPECT_EQ(tg::PlayState::Current.LevelSlot, c.level);
    }
    // The last case started a level without a stored hiscore. Level 1 of the first pack has 9
    // stored, and the start copies it into the play state.
    EXPECT_EQ(tg::PlayState::Current.Hiscore, 0);
    menu.controller->OnPackLevelClicked(*pack, 1);
    EXPECT_EQ(tg::PlayState::Current.Hiscore, 9);
}

TEST_F(MainMenuTest, EveryLevelOfAPackIsOfferedAndAFinishedOrOddCounterStillPlays) {
    struct Case {
        int stored;    // the pack's unlock counter as stored (12 levels)
        int toUnlock;  // the level offered to unlock, -1 for none
        int replays;   // levels 0 .. replays-1 are replays
    } cases[] = {
        {12, 11, 11},              // the last level is the one to win
        {13, -1, 12},              // all won: every level a replay
        {500, -1, 12}, {0, 0, 0},  // not a counter: read as nothing won
        {-4, 0, 0},
    };
    auto pack = LevelPack("first_steps", 12);
    UsePacks({pack});
    for (const Case& c : cases) {
        SCOPED_TRACE("stored counter " + std::to_string(c.stored));
        eng::Prefs::DeleteAll();
        eng::Prefs::SetInt("pack_first_steps__unlockedLevels", c.stored);
        *pack = *LevelPack("first_steps", 12);  // read afresh
        OpenMenu();
        const auto& buttons = Page(0)->LevelButtons();
        ASSERT_EQ(buttons.size(), 12u);
        for (int level = 0; level < 12; ++level) {
            const bool replay = level < c.replays, toUnlock = level == c.toUnlock;
            EXPECT_EQ(buttons[static_cast<size_t>(level)]->IsLocked(), !(replay || toUnlock)) << level;
        }
        EXPECT_EQ(Page(0)->LevelsWonText->text, std::to_string(c.replays) + " / 12 WON");
        const int last = 11;
        scenes.loaded.clear();
        EXPECT_EQ(menu.controller->OnPackLevelClicked(*pack, last), c.replays == 12 || c.toUnlock == last);
        if (!scenes.loaded.empty()) {
            EXPECT_EQ(tg::PlayState::Current.LevelSlot, last);
            EXPECT_EQ(tg::PlayState::Current.Mode, c.toUnlock == last ? PlayMode::PACK_UNLOCK : PlayMode::PACK_REPLAY);
            EXPECT_FALSE(tg::PlayState::Current.Lines.empty());
        }
        if (c.toUnlock >= 0) {
            EXPECT_TRUE(menu.controller->OnPackLevelClicked(*pack, c.toUnlock));
            EXPECT_EQ(tg::PlayState::Current.Mode, PlayMode::PACK_UNLOCK);
        }
    }
}

TEST_F(MainMenuTest, APerfectWinAddsToTheStoredTotalInsteadOfReplacingIt) {
    auto pack = LevelPack("first_steps", 3);
    UsePacks({pack});
    eng::Prefs::SetInt("DiamondsWon", 500);
    OpenMenu();
    EXPECT_EQ(menu.diamondTotal->text, "500") << "the menu shows the total at all times";
    ASSERT_TRUE(menu.controller->OnPackLevelClicked(*pack, 0));
    // The play screen's report of a perfect win of one diamond: counted twice.
    for (tg::ILevelRunReport* report : context.Reports()) report->OnLevelWon(tg::PlayState::Current, 2);
    EXPECT_EQ(tg::GameAchievements::DiamondsWon, 502);
    EXPECT_EQ(eng::Prefs::GetInt("DiamondsWon"), 502);
    EXPECT_EQ(pack->GetHiscore(0), 2);
    EXPECT_TRUE(pack->IsPlayToUnlockLevel(1));
    OpenMenu();  // back on the menu: the new total, one level of three won
    EXPECT_EQ(menu.diamondTotal->text, "502");
    EXPECT_EQ(Page(0)->LevelsWonText->text, "1 / 3 WON");
}

TEST_F(MainMenuTest, AnAdventureIsMadeAfterAFrameHasShownItsGeneratingLine) {
    UsePacks();
    eng::Prefs::SetInt("adv_Adventure__advUnlockCounter", 100);
    // Wins of every size, so that the event's count can only be the tiny ones.
    for (const auto& [key, value] : {std::pair{"advStatGamesPlayed", 20},
                                     {"advStatGamesWon", 12},
                                     {"advStatGamesWonFirstLife", 5},
                                     {"advWinsTiny", 3},
                                     {"advWinsSmall", 9}})
        eng::Prefs::SetInt(std::string("adv_Adventure__") + key, value);
    OpenMenu();
    tg::PackView* page = Page(3);
    ASSERT_TRUE(page->Pack()->IsAdventureMode);
    ASSERT_TRUE(page->AdventureTinyButton->Interactable());
    page->AdventureTinyButton->Press();
    EXPECT_FALSE(page->AdventurePlayButtonsGroup->ActiveSelf());
    ASSERT_TRUE(page->AdventureGeneratingText->gameObject().ActiveSelf());
    EXPECT_EQ(page->AdventureGeneratingText->text, "GENERATING TINY LEVEL...");
    EXPECT_TRUE(scenes.loaded.empty());
    const int64_t drawn = platform->FramesRendered();
    Frames(1);
    EXPECT_TRUE(scenes.loaded.empty()) << "the frame that shows the line comes first";
    Frames(1);
    EXPECT_GT(platform->FramesRendered(), drawn);
    EXPECT_EQ(scenes.loaded, std::vector<std::string>{"play"});
    EXPECT_EQ(tg::PlayState::Current.Mode, PlayMode::ADVENTURE);
    EXPECT_EQ(tg::PlayState::Current.AdventureSize, tg::LevelSize::TINY);
    const auto r = analytics.Reports().back();
    EXPECT_EQ(r.name, "e_play_adv_adv_tin");
    EXPECT_EQ(r.param, "size_won");
    EXPECT_EQ(r.value, "3");
    Frames(2);
    EXPECT_EQ(scenes.loaded.size(), 1u) << "one level for one click";
}

// The keys start on the next level to play of the page shown (back from a level, its pack's
// page); a page turned by its arrow keeps the focus on the new page.
TEST_F(MainMenuTest, TheKeysStartOnTheNextLevelToPlay) {
    UsePacks({LevelPack("first_steps", 5), LevelPack("boulder_puzzles", 3, true)});
    OpenMenu(2);
    eng::ui::FocusNavigator* keys = menu.navigator;
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->Focused(), Page(0)->LevelButtons().at(0)->GetButton());
    EXPECT_TRUE(keys->RingShown());
    Page(0)->NextButton->Press();
    Frames(2);
    ASSERT_TRUE(keys->Focused());
    bool onTheNewPage = false;
    for (const eng::Transform* t = &keys->Focused()->transform(); t; t = t->Parent())
        onTheNewPage |= t == &Page(1)->transform();
    EXPECT_TRUE(onTheNewPage) << keys->Focused()->gameObject().Name();
    tg::PlayState::Current.Pack = holder.Packs[1].get();  // back from a level of the second pack
    context.SetPlay(tg::PlayState::Current);
    OpenMenu(2);
    EXPECT_EQ(menu.packs->CurrentPage(), 1);
    EXPECT_EQ(menu.navigator->Focused(), Page(1)->LevelButtons().at(0)->GetButton());
}

// A notch of the wheel over the strip turns one page (towards the player: the next), within
// the first and the last; over anything else, or under an open panel, it turns nothing.
TEST_F(MainMenuTest, TheWheelOverTheStripTurnsAPageANotch) {
    OpenMenu();
    const eng::Rect strip = eng::ui::RectTransform::Of(menu.packs->gameObject())->ScreenRect();
    const eng::Rect bar = eng::ui::RectTransform::Of(menu.optionsButton->gameObject())->ScreenRect();
    auto wheel = [this](eng::Vec2 at, float notches) {
        platform->SetInputScript([at, notches](int64_t) {
            eng::Input::SetMousePosition(at);
            eng::Input::AddMouseWheel(notches);
        });
        Frames(1);
        platform->SetInputScript(nullptr);
        Frames(1);
        return menu.packs->CurrentPage();
    };
    const eng::Vec2 overStrip{strip.x + strip.w / 2, strip.y + 20};
    const int last = static_cast<int>(menu.packs->Views().size()) - 1;
    ASSERT_GE(last, 2);
    EXPECT_EQ(wheel(overStrip, -1), 1);
    EXPECT_EQ(wheel(overStrip, -2), 3 > last ? last : 3);
    EXPECT_EQ(wheel(overStrip, -9), last) << "kept at the last page";
    EXPECT_EQ(wheel(overStrip, 1), last - 1);
    EXPECT_EQ(wheel(overStrip, 9), 0) << "kept at the first page";
    EXPECT_FLOAT_EQ(menu.packs->ScrollX(), 0) << "on a page, never between two";
    EXPECT_EQ(wheel({bar.x + bar.w / 2, bar.y + bar.h / 2}, -1), 0) << "not over the strip";
    menu.optionsButton->Press();
    EXPECT_EQ(wheel(overStrip, -1), 0) << "under the options panel";
}

TEST_F(MainMenuTest, BackFromALevelShowsItsPackButTheFirstMenuShowsTheFirst) {
    UsePacks();
    OpenMenu();
    EXPECT_EQ(menu.packs->ScrollX(), 0);
    // The click alone is enough: the next menu finds its page through the pack left in
    // PlayState::Current.
    ASSERT_TRUE(menu.controller->OnPackLevelClicked(*holder.Packs[2], 0));
    OpenMenu();
    EXPECT_EQ(menu.packs->CurrentPage(), 2);
    // Later pages lie to the right, so the content moves left and the offset is negative: page 2
    // at a width of 100 would be -200.
    EXPECT_FLOAT_EQ(menu.packs->ScrollX(), -2 * menu.packs->PageWidth());
    // With no pack in the state there is nothing to return to, and the menu opens on the first
    // page.
    tg::PlayState::Current = tg::PlayState{};  // a user level played since
    OpenMenu();
    EXPECT_EQ(menu.packs->CurrentPage(), 0);
}

TEST_F(MainMenuTest, BackClosesTheOpenPanelThenAsksBeforeQuittingWhenTheGameSaysSo) {
    OpenMenu();
    auto press = [this](eng::Key key) {
        eng::Input::SetKey(key, true);
        Frames(1);
        eng::Input::SetKey(key, false);
        Frames(1);
    };
    auto back = [&press] { press(eng::Key::Escape); };
    tg::ConfirmDialog* question = menu.quitQuestion;
    menu.optionsButton->Press();
    EXPECT_TRUE(menu.options.panel->gameObject().ActiveSelf());
    EXPECT_TRUE(Reported("e_show_options"));
    back();
    EXPECT_FALSE(menu.options.panel->gameObject().ActiveSelf());
    EXPECT_FALSE(question->IsAsking());
    menu.aboutButton->Press();
    EXPECT_TRUE(Reported("e_show_about"));
    back();
    EXPECT_FALSE(menu.about.panel->gameObject().ActiveSelf());
    EXPECT_FALSE(question->IsAsking());
    // A service's view over the menu (an ad, the leaderboard): back closes it, as its own
    // close button does, and nothing else.
    const tg::ServiceOverlay view = tg::ServiceOverlay::Build(engine->ActiveScene(), "View", "A VIEW", {300, 200});
    ASSERT_EQ(engine->ActiveScene().Find("View", true), view.root);
    back();
    EXPECT_EQ(engine->ActiveScene().Find("View", true), nullptr);  // gone, and freed
    EXPECT_FALSE(question->IsAsking());
    // The notice of a failed save is no view of a service: it leaves the back key alone.
    tg::SaveNotice::Install(engine->ActiveScene());
    eng::SaveTroubles::Report(eng::SaveTroubles::Cause::DISK_FULL);
    Frames(1);
    EXPECT_FALSE(Reported("e_exit_game"));

    // On the bare menu back asks; back on the question means STAY, and so does STAY.
    back();
    ASSERT_TRUE(question->IsAsking());
    EXPECT_EQ(question->Question->text, "Quit Tumblegrot?");
    EXPECT_EQ(question->ConfirmButton->gameObject().GetComponentInChildren<eng::ui::Text>()->text, "QUIT");
    EXPECT_TRUE(question->ConfirmButton->HasFocus()) << "Esc, then Enter quits";
    back();
    EXPECT_FALSE(question->IsAsking());
    back();
    ASSERT_TRUE(question->IsAsking());
    question->CancelButton->Press();
    EXPECT_FALSE(question->IsAsking());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(Reported("e_exit_game"));
    // Enter on QUIT quits.
    back();
    press(eng::Key::Enter);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Reported("e_exit_game"));

    menu.controller->Infos.QuitOnEscPressed = false;
    back();
    EXPECT_FALSE(question->IsAsking());
    menu.exitButton->Press();
    EXPECT_EQ(quits, 2);
    menu.editorButton->Press();
    EXPECT_EQ(scenes.loaded, std::vector<std::string>{"editor - menu"});
    EXPECT_TRUE(Reported("e_open_editor_menu"));
}

// Back waits while the player signs in and while an adventure level is being made.
TEST_F(MainMenuTest, BackAsksNothingWhileSigningInOrGenerating) {
    OpenMenu();
    auto back = [this] {
        eng::Input::SetKey(eng::Key::Escape, true);
        Frames(1);
        eng::Input::SetKey(eng::Key::Escape, false);
    };
    menu.waitForSignIn->SetActive(true);
    back();
    EXPECT_FALSE(menu.quitQuestion->IsAsking());
    menu.waitForSignIn->SetActive(false);
    Frames(1);
    menu.controller->RequestAdventure(*holder.Packs[0], tg::LevelSize::TINY);
    menu.controller->OnBackPressed();
    EXPECT_FALSE(menu.quitQuestion->IsAsking());
}

TEST_F(MainMenuTest, BackClosesTheRewardPanelAndWaitsForTheSignInInsteadOfQuitting) {
    auto pack = LevelPack("first_steps", 2);
    UsePacks({pack});
    data.RewardBonusRoulette = {{1, tg::RewardBonusType::DIAMONDS, 5}};
    tg::AdViewData::Init(1);
    OpenMenu();
    // The panel of a watched video's bonus: back closes it as its OK button does.
    Page(0)->PlayVideoForBonusButton->Press();
    ads.video->FireReward({1, "bonus"});
    ads.video->FireClosed();
    Frames(3);
    ASSERT_TRUE(menu.reward.panel->gameObject().ActiveSelf());
    Back();
    EXPECT_FALSE(menu.reward.panel->gameObject().ActiveSelf());
    EXPECT_EQ(pack->Bonus(), tg::RewardBonusType::DIAMONDS);
    EXPECT_EQ(quits, 0);

    // Signing in to the leaderboard: back waits for the answer, which comes first.
    menu.leaderboardButton->Press();
    ASSERT_TRUE(menu.waitForSignIn->ActiveSelf());
    Back();
    EXPECT_TRUE(menu.waitForSignIn->ActiveSelf());
    EXPECT_EQ(quits, 0);
    ASSERT_EQ(services.signIns.size(), 1u);
    services.signIns[0](false, "");
    Frames(1);
    EXPECT_FALSE(menu.waitForSignIn->ActiveSelf());
    Back();
    EXPECT_TRUE(menu.quitQuestion->IsAsking()) << "the bare menu asks before it quits";
    EXPECT_EQ(quits, 0);
}

// In a page the player leaves through the browser: no EXIT button, and back on the bare menu
// asks whether to leave; LEAVE leaves the page as the game ends.
TEST_F(MainMenuTest, InAPageBackAsksWhetherToLeaveThePageAndThereIsNoExitButton) {
    int left = 0;
    context.LeavePage = [&left] { ++left; };
    OpenMenu();
    EXPECT_EQ(menu.exitButton, nullptr);
    EXPECT_EQ(engine->ActiveScene().Find("ExitButton"), nullptr);
    auto back = [this] {
        eng::Input::SetKey(eng::Key::Escape, true);
        Frames(1);
        eng::Input::SetKey(eng::Key::Escape, false);
        Frames(1);
    };
    menu.optionsButton->Press();
    back();
    EXPECT_FALSE(menu.options.panel->gameObject().ActiveSelf());
    EXPECT_FALSE(menu.quitQuestion->IsAsking());
    back();
    ASSERT_TRUE(menu.quitQuestion->IsAsking());
    EXPECT_EQ(menu.quitQuestion->Question->text, "Leave Tumblegrot?");
    EXPECT_EQ(menu.quitQuestion->ConfirmButton->gameObject().GetComponentInChildren<eng::ui::Text>()->text, "LEAVE");
    back();
    EXPECT_FALSE(menu.quitQuestion->IsAsking());
    EXPECT_EQ(left, 0);
    back();
    menu.quitQuestion->ConfirmButton->Press();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Reported("e_exit_game"));
}

}  // namespace
