// The level run: diamonds and exits, the countdown and its alarm, winning, dying, lives, the
// retry and the extra life, starting bonuses, pause and the end-of-run buttons.
#include <string>
#include <vector>

#include <unistd.h>
#include <filesystem>

#include "LevelRunTestSupport.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "inhabitants/Exit.h"
#include "levels/GameAchievements.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "support/CountingDisk.h"

namespace {

using eng::Key;
using eng::Vec2i;
using tg::HeroState;
using tg::PlayState;

// Adds the walk into the exit to the shared level-run fixture, which supplies the screen, the HUD
// parts and the recorders for analytics, ads and scene loads.
class LevelRunTest : public tgtest::LevelRunTest {
protected:
    // Plays until the hero has been in the exit for its whole exiting time.
    void WalkRightIntoTheExit() {
        // The keys are let go even when the 200 steps run out without a win, so callers assert the
        // WON state themselves.
        Hold({Key::Right});
        for (int i = 0; i < 200 && Hero()->State() != HeroState::WON; ++i) Step();
        Hold({});
    }
};

TEST_F(LevelRunTest, ALevelNeedingNoDiamondsOpensItsExitsInTheFirstStep) {
    Play({"#####", "#@.&#", "#####"});
    auto* exit = At<tg::Exit>({3, 1});
    ASSERT_NE(exit, nullptr);
    // Loading does not open the exit even though nothing is required; the first simulation step
    // does.
    EXPECT_FALSE(exit->IsOpen());
    Step();
    EXPECT_TRUE(exit->IsOpen());
    EXPECT_TRUE(Run().HasOpenedExits());
    EXPECT_EQ(diamonds.text->text, "0 / 0");
    EXPECT_EQ(diamonds.background->color, Hud().AllDiamondsCollectedColor);
}

TEST_F(LevelRunTest, ExitsOpenWhenTheRequiredCountIsReached) {
    // The extra diamond (worth 2) counts but is not required; two plain ones are.
    Play({"########", "#@+**.&#", "########"});
    // Rows hold one extra diamond and two plain ones, so the requirement is 2 while 4 can be
    // collected.
    EXPECT_EQ(Run().DiamondsToCollect(), 2);
    EXPECT_EQ(diamonds.text->text, "0 / 2");
    EXPECT_EQ(diamonds.background->color, Hud().DefaultDiamondsCollectedColor);
    ASSERT_TRUE(StepUntilPlaying());
    Hold({Key::Right});
    std::vector<std::pair<int, bool>> seen;  // count, exits open
    for (int i = 0; i < 80; ++i) {
        Step();
        // Stores an entry when the count changes, together with the state of the exits in that
        // same step.
        if (seen.empty() || seen.back().first != Run().DiamondsCollected())
            seen.push_back({Run().DiamondsCollected(), Run().HasOpenedExits()});
    }
    // The extra diamond alone brings the count from 0 to 2 and opens the exits before a plain one
    // is taken: the count decides, not the kind of diamond.
    const std::vector<std::pair<int, bool>> expected{{0, false}, {2, true}, {3, true}, {4, true}};
    EXPECT_EQ(seen, expected);
    // Collecting goes on past the requirement, so the first number may exceed the second.
    EXPECT_EQ(diamonds.text->text, "4 / 2");
    EXPECT_EQ(diamonds.background->color, Hud().AllDiamondsCollectedColor);
}

TEST_F(LevelRunTest, TheTimerShows3210AndKillsTheHeroOneSecondAfterZero) {
    Play({"####", "#@.#", "####"}, 3);
    ASSERT_TRUE(StepUntilPlaying());
    Step(30);  // no order yet: the timer stands still
    EXPECT_EQ(timer.text->text, "3");
    EXPECT_DOUBLE_EQ(Run().Timer(), 3.0);

    // There is wall above the hero, so this order starts the countdown without moving him.
    FirstOrderAgainst(Key::Up);  // step 1 of the countdown
    int step = 1;
    std::vector<std::string> labels{timer.text->text};
    int zeroAt = 0;
    // The hero may be gone after his death, so the pointer is tested first; 400 steps is a limit
    // against looping for good.
    while (Hero() && Hero()->State() == HeroState::PLAYING && step < 400) {
        Step();
        ++step;
        if (timer.text->text != labels.back()) labels.push_back(timer.text->text);
        if (timer.text->text == "0" && zeroAt == 0) zeroAt = step;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "0"}));
    // At 0.02 s a step, 3 s take 150 steps and bring the label to 0. One more second is 50 steps,
    // up to 200, and the death follows in step 201.
    EXPECT_EQ(step, 201);
    EXPECT_EQ(zeroAt, 150);
    EXPECT_EQ(analytics.Count("e_p_dead_timeout"), 1u);
    EXPECT_EQ(PlayState::Current.Lives, 2);
}

TEST_F(LevelRunTest, TheAlarmSoundsOnceWhenTheLabelDropsBelowTen) {
    struct Case {
        double start;
        const char* firstLabel;
        bool alarmColourAtOnce;
        int stepsToNine;  // -1: the label never drops to 9 from 10
    };
    // The label rounds up, so 9.5 shows as 10. After 25 steps of 0.02 s the timer stands at 9.0
    // and shows 9, which sounds the alarm. Starting at 9.0 gives the colour at once but no sound,
    // because there is no drop from 10.
    for (const Case& c : {Case{9.5, "10", false, 25}, Case{9.0, "9", true, -1}}) {
        Play({"####", "#@.#", "####"});
        ASSERT_TRUE(StepUntilPlaying());
        Run().SetTimer(c.start);
        // Brings the label in line with the timer just set, so it can be read before any step has
        // run.
        Hud().RefreshTimer();
        EXPECT_EQ(timer.text->text, c.firstLabel);
        EXPECT_EQ(timer.background->color == Hud().AlarmColor, c.alarmColourAtOnce);
        FirstOrderAgainst(Key::Up);
        int step = 1;
        int alarmAt = -1;
        for (; step < 300; ++step) {
            // Looked at before stepping, so the value is the number of countdown steps already
            // done, with the first order as number 1.
            if (SoundsOf("timer_alarm") > 0 && alarmAt < 0) alarmAt = step;
            Step();
        }
        EXPECT_EQ(alarmAt, c.stepsToNine) << c.start;
        EXPECT_LE(SoundsOf("timer_alarm"), 1u);
        EXPECT_EQ(timer.background->color, Hud().AlarmColor);
    }
}

TEST_F(LevelRunTest, ABonusAboveTheAlarmLetsTheAlarmSoundAgain) {
    // Set before Play, so that the level is loaded with this value: 9 + 5 = 14.
    catalogue->BonusTime.Settings["BonusValue"] = 5;
    Play({"####", "#@t#", "####"}, 9);
    ASSERT_TRUE(StepUntilPlaying());
    // A level that starts at 9 has the alarm colour from the beginning; the bonus must take it
    // away again.
    EXPECT_EQ(timer.background->color, Hud().AlarmColor);
    Hold({Key::Right, Key::Space});  // grab the bonus without moving
    Step();
    Hold({});
    // Even if this step also counts down 0.02 s, 13.98 is still shown as 14.
    EXPECT_EQ(timer.text->text, "14");
    EXPECT_EQ(timer.background->color, Hud().NoAlarmColor);
    std::string before = timer.text->text;
    // From 14 to 9 takes about 5 s, or 250 steps, well inside the limit of 400.
    for (int i = 0; i < 400 && timer.text->text != "9"; ++i) {
        before = timer.text->text;
        // Checked before each step, so an alarm sounding while the label is still 10 or more fails
        // here.
        EXPECT_EQ(SoundsOf("timer_alarm"), 0u);
        Step();
    }
    // The last label before 9 was 10, so the alarm came with that very change.
    EXPECT_EQ(before, "10");
    EXPECT_EQ(timer.text->text, "9");
    EXPECT_EQ(SoundsOf("timer_alarm"), 1u);
}

TEST_F(LevelRunTest, APerfectWinDoublesTheDiamonds) {
    struct Case {
        bool firstTry;
        int recorded;
        const char* event;
    };
    // Both runs start with 12 diamonds and collect none on the way; a first try doubles them to
    // 24, a later try keeps 12.
    for (const Case& c : {Case{true, 24, "e_p_win_perfect"}, Case{false, 12, "e_p_win_normal"}}) {
        PlayState state;
        state.Mode = tg::PlayMode::USER_LEVEL;
        state.Lines = {"#####", "#@&.#", "#####"};
        state.Timer = 120;
        state.Lives = 3;
        state.IsFirstTry = c.firstTry;
        // Twelve diamonds from the start: a bonus on a first try, kept from a death otherwise.
        state.StartBonusType = c.firstTry ? tg::RewardBonusType::DIAMONDS : tg::RewardBonusType::NONE;
        state.StartBonusAmount = 12;
        state.KeepDiamondsCollected = c.firstTry ? 0 : 12;
        // Must be in place before Reload, which builds the level from the current play state.
        PlayState::Current = state;
        // Emptied for each case, so that the count of one below belongs to this win.
        analytics.events.clear();
        Reload();
        EXPECT_EQ(Run().DiamondsCollected(), 12);
        ASSERT_TRUE(StepUntilPlaying());
        WalkRightIntoTheExit();
        ASSERT_EQ(Hero()->State(), HeroState::WON);
        EXPECT_EQ(Run().DiamondsCollected(), c.recorded);
        EXPECT_EQ(Shown(W().PerfectWinDisplay), c.firstTry);
        EXPECT_TRUE(Shown(W().LevelWonDisplay));
        EXPECT_EQ(analytics.Count(c.event), 1u);
        EXPECT_FALSE(Shown(W().TryAgainButton));
        EXPECT_EQ(PlayState::Current.Lives, 3);  // a win changes no play state
    }
}

TEST_F(LevelRunTest, AWinIsWrittenInOneSave) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("tg_win_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto disk = std::make_shared<tgtest::CountingDisk>();
    // Swapped in before the preferences are opened, so that their writes go through the counter.
    eng::Files::SetFileSystem(disk);
    eng::Prefs::Open((dir / "prefs.json").string());
    auto levels = std::make_shared<tg::LevelsPack>();
    levels->Dir = "levels";
    levels->LevelFiles = {"a.txt", "b.txt"};
    auto adventure = std::make_shared<tg::LevelsPack>();
    adventure->Name = "Adventure";
    adventure->IsAdventureMode = true;
    // A local object that both the global pointer and the context refer to, so both must be reset
    // before the test ends.
    tg::PacksHolder holder;  // not in a scene: only its reports matter here
    holder.Packs = {levels, adventure};
    tg::PacksHolder::It = &holder;
    context.SetPacks(&holder);
    // The total is static and outlives a test, so it starts from zero for the sum checked below.
    tg::GameAchievements::DiamondsWon = 0;

    struct Case {
        tg::PlayMode mode;
        tg::LevelsPack* pack;
    } cases[] = {{tg::PlayMode::PACK_UNLOCK, levels.get()}, {tg::PlayMode::ADVENTURE, adventure.get()}};
    for (const Case& c : cases) {
        PlayState state;
        state.Mode = c.mode;
        state.Pack = c.pack;
        state.LevelSlot = 0;
        state.Lines = {"######", "#@*.&#", "######"};
        state.Timer = 120;
        state.Lives = 3;
        state.IsFirstTry = true;
        PlayState::Current = state;
        Reload();
        ASSERT_TRUE(StepUntilPlaying());
        // Reset after loading, so that writes made while the level starts are not counted with
        // those of the win.
        disk->writes = 0;
        WalkRightIntoTheExit();
        ASSERT_EQ(Hero()->State(), HeroState::WON);
        // A win changes several stored values, but they have to reach the disk together in a
        // single write.
        EXPECT_EQ(disk->writes, 1) << tg::ToString(c.mode);
    }
    // The unlock, the record, the adventure counter and the total all reached the file.
    eng::Prefs::Open((dir / "prefs.json").string());
    // Opened again from the file, so these values come from the disk. One diamond doubled by a
    // perfect win gives a record of 2, and two such wins give the total of 4.
    EXPECT_EQ(eng::Prefs::GetInt("pack_levels__unlockedLevels"), 2);
    EXPECT_EQ(eng::Prefs::GetInt("pack_levels__hiscore0"), 2);
    EXPECT_EQ(eng::Prefs::GetInt("adv_Adventure__advUnlockCounter"), 4);
    EXPECT_EQ(eng::Prefs::GetInt("adv_Adventure__advWinsTiny"), 1);
    EXPECT_EQ(eng::Prefs::GetInt("DiamondsWon"), 4);

    // Detaches the global pointer and the context from the local holder, then closes the
    // preferences and puts the file system back before the directory is deleted.
    tg::PacksHolder::It = nullptr;
    context.SetPacks(nullptr);
    eng::Prefs::CloseForTests();
    eng::Files::SetFileSystem(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(LevelRunTest, DyingTakesALifeAndOffersTryAgainOrGameOver) {
    struct Case {
        int livesBefore, livesAfter;
        bool gameOver;
        size_t lifeEvents;
    };
    // With 3 lives a retry remains; with 1 the last life goes and the game is over. At 0 the count
    // stays at 0 instead of turning negative, and no life event is sent.
    for (const Case& c : {Case{3, 2, false, 1}, Case{1, 0, true, 1}, Case{0, 0, true, 0}}) {
        analytics.events.clear();
        Play({"####", "#@.#", "####"}, 120, c.livesBefore);
        ASSERT_TRUE(StepUntilPlaying());
        Hero()->Explode(tg::EntityDeath::ENEMY);
        EXPECT_EQ(PlayState::Current.Lives, c.livesAfter);
        EXPECT_EQ(lives.text->text, std::to_string(c.livesAfter));
        // Any death ends the first try, and with it the doubling and the starting bonus of later
        // tries.
        EXPECT_FALSE(PlayState::Current.IsFirstTry);
        EXPECT_EQ(analytics.Count("e_p_dead_enemy"), 1u);
        EXPECT_EQ(analytics.Count("e_p_lose_life"), c.lifeEvents);
        // Try again and game over exclude each other, and the continue button comes with the game
        // over.
        EXPECT_EQ(Shown(W().TryAgainButton), !c.gameOver);
        EXPECT_EQ(Shown(W().GameOverDisplay), c.gameOver);
        EXPECT_EQ(Shown(W().ContinueButton), c.gameOver);
        if (c.gameOver) {
            EXPECT_EQ(W().ContinueButtonText->text, "GAME OVER");
        }
        EXPECT_FALSE(Shown(W().RewardedVideoExtraLifeButton));  // no ad service here
    }
}

TEST_F(LevelRunTest, ARetryKeepsTheDiamondsCountedBeforeTheDeath) {
    Play({"######", "#@*.*#", "######"});
    ASSERT_TRUE(StepUntilPlaying());
    Hold({Key::Right});
    Step(5);
    Hold({});
    // Makes sure exactly one of the two diamonds was taken before the death.
    ASSERT_EQ(Run().DiamondsCollected(), 1);
    Hero()->Explode(tg::EntityDeath::ENEMY);
    // The count is kept in the play state because that outlives the level, which is built anew for
    // the retry.
    EXPECT_EQ(PlayState::Current.KeepDiamondsCollected, 1);
    gc->OnTryAgainClicked();
    EXPECT_EQ(analytics.Count("e_p_retry"), 1u);
    // The click just asks for the scene; the recorder does not load it, so the test calls Reload
    // itself.
    EXPECT_EQ(scenes.loaded, (std::vector<std::string>{"play"}));

    Reload();
    EXPECT_EQ(Run().DiamondsCollected(), 1);
    // The retry starts from the one diamond kept, against the full requirement of 2.
    EXPECT_EQ(diamonds.text->text, "1 / 2");
    EXPECT_EQ(lives.text->text, "2");
    EXPECT_FALSE(Shown(W().TryAgainButton));
}

TEST_F(LevelRunTest, AnExtraLifeByVideoRestartsTheLevelOnceOnly) {
    // The ad service has to be in place before Play, since the level start is what requests the
    // video.
    withAds = true;
    ads.loaded = true;
    Play({"####", "#@.#", "####"}, 120, 1);
    EXPECT_EQ(ads.loadRequests, 1);
    ASSERT_TRUE(StepUntilPlaying());
    Hero()->Explode(tg::EntityDeath::ENEMY);
    ASSERT_TRUE(Shown(W().RewardedVideoExtraLifeButton));

    // Closed without the reward: the button goes, continue and exit stay.
    gc->OnPlayRewardedVideoForExtraLifeClicked();
    // The test plays the part of the ad service by calling its callbacks; the outcome is read
    // after the next step.
    ads.onClosed();
    Step();
    EXPECT_FALSE(Shown(W().RewardedVideoExtraLifeButton));
    EXPECT_TRUE(scenes.loaded.empty());

    // Watched to the end (the close comes after the reward and changes nothing).
    gc->OnPlayRewardedVideoForExtraLifeClicked();
    // The handler above was called directly, as the button is hidden by now.
    ads.onRewarded();
    ads.onClosed();
    Step();
    // The death took the last life, 1 to 0, and the reward gives one back.
    EXPECT_EQ(PlayState::Current.Lives, 1);
    EXPECT_TRUE(PlayState::Current.UsedRewardedVideoLastChance);
    EXPECT_EQ(ads.interstitialDelay, 5);
    // Both clicks are counted, but only the second one ended in a reward.
    EXPECT_EQ(analytics.Count("e_p_ad_extra_life"), 2u);
    EXPECT_EQ(analytics.Count("e_p_ad_extra_life_rewarded"), 1u);
    EXPECT_EQ(scenes.loaded, (std::vector<std::string>{"play"}));

    Reload();
    // The play state remembers that the chance was used, so the count stays at the one request
    // from the first start.
    EXPECT_EQ(ads.loadRequests, 1);  // no second video is prepared
    ASSERT_TRUE(StepUntilPlaying());
    Hero()->Explode(tg::EntityDeath::ENEMY);
    EXPECT_TRUE(Shown(W().GameOverDisplay));
    EXPECT_FALSE(Shown(W().RewardedVideoExtraLifeButton));
}

TEST_F(LevelRunTest, ATimerStartingBonusHoldsForTheFirstTryOnly) {
    struct Case {
        bool firstTry;
        int timer;
        size_t rewardEvents;
    };
    // A first try starts with 120 + 10 = 130 and reports the reward as used; a later try ignores
    // the bonus still set in the state and starts with 120.
    for (const Case& c : {Case{true, 130, 1}, Case{false, 120, 0}}) {
        analytics.events.clear();
        PlayState state;
        state.Lines = {"###", "#@#", "###"};
        state.Timer = 120;
        state.Lives = 3;
        state.IsFirstTry = c.firstTry;
        state.StartBonusType = tg::RewardBonusType::TIMER;
        state.StartBonusAmount = 10;
        PlayState::Current = state;
        Reload();
        EXPECT_EQ(Run().ShownTimerValue(), c.timer);
        EXPECT_EQ(timer.text->text, std::to_string(c.timer));
        EXPECT_EQ(analytics.Count("e_p_use_reward"), c.rewardEvents);
    }
}

TEST_F(LevelRunTest, APacksBonusIsSpentByTheLevelStartThatUsesIt) {
    eng::Prefs::CloseForTests();
    tg::LevelsPack pack;
    pack.Name = "First steps";
    pack.Dir = "first_steps";
    pack.LevelFiles = {"01_first_steps.txt"};
    pack.LivesPerLevel = 3;
    pack.TimerPerLevel = 120;
    pack.GiveBonus(tg::RewardBonusType::LIFE, 2);
    // Fills the current play state from the pack, with the bonus in it; the level start below
    // applies it.
    ASSERT_TRUE(pack.SetupNewPlayToUnlockMode());
    Reload();
    // Three lives per level plus the bonus of 2.
    EXPECT_EQ(PlayState::Current.Lives, 5);
    EXPECT_EQ(pack.Bonus(), tg::RewardBonusType::NONE) << "the bonus stays for the pack's next level";
    // The default of -1 tells a missing key from a stored 0, so this also proves that the value
    // was written.
    EXPECT_EQ(eng::Prefs::GetInt("pack_first_steps__bonusType", -1), 0) << "the spent bonus is not saved";
    // The next level of the pack starts as the pack says, without it.
    ASSERT_TRUE(pack.SetupNewPlayToUnlockMode());
    Reload();
    // Back to the three lives of the pack: the bonus must not be added a second time.
    EXPECT_EQ(PlayState::Current.Lives, 3);
    // Counted over both starts, so the second one reported no use.
    EXPECT_EQ(analytics.Count("e_p_use_reward"), 1u);
    eng::Prefs::CloseForTests();
}

TEST_F(LevelRunTest, CountsAtTheIntegerLimitsStopThereInsteadOfWrapping) {
    constexpr int32_t kMax = INT32_MAX;
    // Each diamond worth the most a count holds; a time bonus that does the same to the timer.
    catalogue->Diamond.Settings["DiamondCollectValue"] = kMax;
    // Both values are set before the levels load, and every t and * in the rows below then carries
    // the largest count.
    catalogue->BonusTime.Settings["BonusValue"] = kMax;
    struct Case {
        tg::RewardBonusType bonus;
        int32_t amount;
        int32_t timer;
    };
    // One case for each count that a starting bonus can raise; adding the limit to 3 lives or to a
    // timer already at the limit would overflow a 32-bit integer.
    const Case cases[] = {
        {tg::RewardBonusType::LIFE, kMax, 120},
        {tg::RewardBonusType::DIAMONDS, kMax, 120},
        {tg::RewardBonusType::TIMER, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tg::ToString(c.bonus));
        PlayState state;
        state.Mode = tg::PlayMode::USER_LEVEL;
        // Two time bonuses and two diamonds in turn, so each count meets the limit again after it
        // has been reached.
        state.Lines = {"#######", "#@t*t*&", "#######"};
        state.Timer = c.timer;
        state.Lives = 3;
        state.IsFirstTry = true;
        state.StartBonusType = c.bonus;
        state.StartBonusAmount = c.amount;
        PlayState::Current = state;
        Reload();
        // The plain sum would be twice the limit; the requirement stops at the limit, so the exit
        // can still open.
        EXPECT_EQ(Run().DiamondsToCollect(), kMax);  // two diamonds of the largest worth
        if (c.bonus == tg::RewardBonusType::LIFE) {
            EXPECT_EQ(PlayState::Current.Lives, kMax);
        }
        if (c.bonus == tg::RewardBonusType::TIMER) {
            EXPECT_EQ(Run().ShownTimerValue(), kMax);
        }
        ASSERT_TRUE(StepUntilPlaying());
        // Bonus, diamond, bonus, diamond, exit: every count saturates on the way, then the
        // perfect win doubles the diamonds.
        WalkRightIntoTheExit();
        ASSERT_EQ(Hero()->State(), HeroState::WON);
        // Already at the limit before the win, so the doubling has to stop there as well.
        EXPECT_EQ(Run().DiamondsCollected(), kMax);
        EXPECT_EQ(Run().ShownTimerValue(), kMax);
        EXPECT_EQ(timer.text->text, std::to_string(kMax));
    }
}

TEST_F(LevelRunTest, PauseStopsTheStepAndShowsTheBanner) {
    Play({"####", "#@.#", "####"});
    ASSERT_TRUE(StepUntilPlaying());
    FirstOrderAgainst(Key::Up);
    // Read once the countdown is running; before the first order the timer would stand still even
    // without a pause.
    const double t = Run().Timer();
    gc->OnPauseClicked();
    EXPECT_TRUE(gc->IsPaused());
    EXPECT_TRUE(Shown(W().GamePausedDisplay));
    EXPECT_TRUE(eng::Audio::GetMixer().IsGroupPaused(eng::SoundGroup::World));  // the cave's sounds wait
    // The key stays held through the pause: 20 steps would take 0.4 s off the timer and move the
    // hero if the simulation ran.
    Hold({Key::Right});
    Step(20);
    EXPECT_DOUBLE_EQ(Run().Timer(), t);
    EXPECT_EQ(Hero()->Cell(), Vec2i(1, 1));
    // The same handler ends the pause.
    gc->OnPauseClicked();
    EXPECT_FALSE(Shown(W().GamePausedDisplay));
    EXPECT_FALSE(eng::Audio::GetMixer().IsGroupPaused(eng::SoundGroup::World));
    Step();
    // The key is still down, so the first step after the pause moves the hero.
    EXPECT_EQ(Hero()->Cell(), Vec2i(2, 1));

    gc->OnOptionsClicked();
    // Opening the options pauses the game too, without a click on pause.
    EXPECT_TRUE(gc->IsPaused());
    EXPECT_EQ(analytics.Count("e_show_options"), 1u);
}

TEST_F(LevelRunTest, ContinueAndExitLeaveForTheInterstitialStop) {
    struct Case {
        int lives;
        bool exit;
        std::vector<std::string> events;
    };
    // The game over event depends on having no lives left and the exit event on the button. With
    // both, the game over comes first, and the comparison checks that order.
    for (const Case& c : {Case{2, false, {}}, Case{0, false, {"e_p_game_over"}}, Case{2, true, {"e_p_exit"}},
                          Case{0, true, {"e_p_game_over", "e_p_exit"}}}) {
        Play({"###", "#@#", "###"}, 120, c.lives);
        // Play sends events of its own, so the lists are emptied after it and before the click.
        analytics.events.clear();
        scenes.loaded.clear();
        if (c.exit)
            gc->OnExitClicked();
        else
            gc->OnContinueClicked();
        EXPECT_EQ(analytics.events, c.events);
        // All four ways lead to the same stop; the difference lies in the events.
        EXPECT_EQ(scenes.loaded, (std::vector<std::string>{"interstitial ad scene"}));
    }
}

TEST_F(LevelRunTest, TheScreenStartsCleanAndReportsTheLevelAsItStands) {
    Play({"#####", "#@-*#", "#####"});
    // Starting the level reports the screen once.
    EXPECT_EQ(analytics.screens, (std::vector<std::string>{"s_play"}));
    for (const eng::GameObject* banner :
         {W().GameOverDisplay, W().LevelWonDisplay, W().PerfectWinDisplay, W().GamePausedDisplay})
        EXPECT_FALSE(Shown(banner));
    EXPECT_EQ(lives.text->text, "3");
    EXPECT_EQ(timer.text->text, "120");
    // Before any step the level is written back exactly as it was given, hero and diamond
    // included.
    EXPECT_EQ(Run().CurrentLevelLines(), (std::vector<std::string>{"#####", "#@-*#", "#####"}));
    ASSERT_TRUE(StepUntilPlaying());
    Hold({Key::Right});
    Step();
    Hold({});
    // In one step the hero has dug the earth at x = 2 and stands there, and his old cell reads as
    // void.
    EXPECT_EQ(Run().CurrentLevelLines(), (std::vector<std::string>{"#####", "#.@*#", "#####"}));

    Run().DestroyLevel();
    // The state is checked one step after the level was destroyed, so that step also has to run
    // without a hero.
    Step();
    EXPECT_EQ(Run().GetHero(), nullptr);
    EXPECT_EQ(Run().DiamondsToCollect(), 0);
    // The root object remains, but no entity may be left under it.
    EXPECT_TRUE(cave->EntitiesRoot->Children().empty());
}

}  // namespace
