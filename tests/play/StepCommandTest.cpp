// The step command: built once per step from the player's input by the one builder, or taken
// from a script, handed to the hero and kept for the recorder.
#include <string>
#include <vector>

#include "engine/Input.h"
#include "play/StepCommandBuilder.h"
#include "world/LevelRunTestSupport.h"

namespace {

using eng::Key;
using eng::Vec2i;

TEST(StepCommandBuilderTest, ReadsTheAxesPastTheThresholdAndKeepsOneDirection) {
    struct Case {
        float h, v;
        bool space, x;
        float sensitivity;
        const char* word;
    };
    const Case cases[] = {
        {0, 0, false, false, 0.8f, "-"},        {1, 0, false, false, 0.8f, "R"},
        {-0.5f, 0, true, false, 0.8f, "LA"},    {0.5f, 0, false, false, 0.5f, "-"},  // exactly the threshold: ignored
        {0, -0.5f, false, false, 0.5f, "-"},    {0.21f, 0, false, false, 0.8f, "R"},
        {0.7f, 0.7f, false, false, 0.8f, "U"},  // a tie goes to vertical
        {0.8f, -0.7f, false, true, 0.8f, "RI"}, {-0.3f, -0.9f, true, true, 0.8f, "DAI"},
        {0.05f, 0, false, false, 1.f, "R"},  // sensitivity 1: any non-zero value counts
    };
    tg::StepCommandBuilder builder;
    for (const Case& c : cases) {
        eng::Input::Reset();
        eng::Input::SetVirtualAxis("Horizontal", c.h);
        eng::Input::SetVirtualAxis("Vertical", c.v);
        eng::Input::SetKey(Key::Space, c.space);
        eng::Input::SetKey(Key::X, c.x);
        EXPECT_EQ(builder.Build(c.sensitivity).Word(), c.word) << c.h << "," << c.v;
    }
    eng::Input::Reset();
}

TEST(StepCommandBuilderTest, KeysPadAndOnScreenButtonsAllCount) {
    struct Case {
        Key key;
        eng::PadButton pad;
        const char* virtualButton;
        const char* word;
    };
    const Case cases[] = {
        {Key::Left, eng::PadButton::Count, nullptr, "L"},      {Key::D, eng::PadButton::Count, nullptr, "R"},
        {Key::W, eng::PadButton::Count, nullptr, "U"},         {Key::Unknown, eng::PadButton::DPadDown, nullptr, "D"},
        {Key::Space, eng::PadButton::Count, nullptr, "A"},     {Key::Unknown, eng::PadButton::A, nullptr, "A"},
        {Key::LeftShift, eng::PadButton::Count, nullptr, "I"}, {Key::Unknown, eng::PadButton::X, nullptr, "I"},
        {Key::Unknown, eng::PadButton::Count, "Jump", "A"},    {Key::Unknown, eng::PadButton::Count, "UseItem", "I"},
    };
    tg::StepCommandBuilder builder;
    for (const Case& c : cases) {
        eng::Input::Reset();
        eng::Input::SetKey(c.key, true);
        eng::Input::SetPadButton(c.pad, true);
        if (c.virtualButton) eng::Input::SetVirtualButton(c.virtualButton, true);
        EXPECT_EQ(builder.Build(0.8f).Word(), c.word) << c.word;
    }
    eng::Input::Reset();
}

// Taps kept for the hero's next order: one script of the direction read at each step and of
// whether the hero takes an order in it, the direction handed out at each step.
TEST(StepCommandBuilderTest, TapsWaitForTheHerosNextOrderAndHeldDirectionsPassThrough) {
    struct Case {
        const char* name;
        std::vector<std::string> read;  // per step: the direction held ("-": none)
        std::string ready;              // per step: 'o' the hero takes an order, '.' it is gliding
        std::vector<std::string> given;
    };
    const std::vector<std::string> nine = {"R", "-", "U", "-", "L", "-", "R", "-", "D",
                                           "-", "U", "-", "R", "-", "L", "-", "U", "-"};
    const Case cases[] = {
        {"a tap while gliding is given at the next order",
         {"R", "-", "-", "-", "-"},
         "..o.o",
         {"R", "-", "R", "-", "-"}},
        {"taps come out one per order, oldest first",
         {"R", "-", "U", "-", "-", "-", "-"},
         "....o.o",
         {"R", "-", "U", "-", "R", "-", "U"}},
        {"a tap at an order is taken at once", {"-", "L", "-", "-"}, "oooo", {"-", "L", "-", "-"}},
        {"a held direction walks on and queues once",
         {"R", "R", "R", "R", "R", "R"},
         ".o.o.o",
         {"R", "R", "R", "R", "R", "R"}},
        {"rocking between two held directions queues one turn",
         {"R", "U", "R", "U", "R", "-", "-"},
         "o...o.o",
         {"R", "U", "R", "U", "U", "-", "-"}},
        {"eight wait at most: the ninth tap is dropped", nine, std::string(18, '.') + std::string(10, 'o'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Input::Reset();
        tg::StepCommandBuilder builder;
        std::vector<std::string> read = c.read;
        while (read.size() < c.ready.size()) read.push_back("-");
        std::vector<std::string> given;
        for (size_t i = 0; i < c.ready.size(); ++i) {
            const tg::StepKeys held = tg::StepKeys::FromWord(read[i], nullptr).value();
            eng::Input::SetVirtualAxis("Horizontal", static_cast<float>(held.dx));
            eng::Input::SetVirtualAxis("Vertical", static_cast<float>(held.dy));
            given.push_back(builder.Build(0.8f, c.ready[i] == 'o').Word());
        }
        if (!c.given.empty()) {
            EXPECT_EQ(given, c.given);
        } else {
            // The nine taps read while gliding; then one order after another.
            const std::vector<std::string> orders(given.begin() + 18, given.end());
            EXPECT_EQ(orders, (std::vector<std::string>{"R", "U", "L", "R", "D", "U", "R", "L", "-", "-"}));
        }
        EXPECT_EQ(builder.Queued(), 0u);
    }
    eng::Input::Reset();
}

class StepCommandTest : public tgtest::LevelRunTest {
protected:
    // Taps Right 8 times, each held 40 ms, one every `interval` ms, then waits for the hero
    // to stand still; the commands of every step are kept in `given`.
    void TapRight(int interval, std::vector<std::string>& given) {
        const int steps = 8 * interval / 20 + 200;
        for (int i = 0; i < steps; ++i) {
            const int ms = i * 20;
            Hold({});
            if (ms / interval < 8 && ms % interval < 40) Hold({Key::Right});
            Step();
            given.push_back(gc->LastStepCommand().Word());
        }
        Hold({});
    }
    // Taps Right n times, 40 ms each, one every 60 ms.
    void QuickTaps(int n) {
        for (int tap = 0; tap < n; ++tap) {
            Hold({Key::Right});
            Step(2);
            Hold({});
            Step(1);
        }
    }
};

TEST_F(StepCommandTest, EachTapIsOneMoveAtEveryRhythm) {
    for (int interval : {90, 140, 250}) {
        SCOPED_TRACE(interval);
        Play({"############", "#@.........#", "############"});
        ASSERT_TRUE(StepUntilPlaying());
        std::vector<std::string> given;
        TapRight(interval, given);
        EXPECT_EQ(Hero()->Cell(), Vec2i(9, 1)) << "8 taps, 8 cells";
        EXPECT_FALSE(Hero()->IsMoving());
        EXPECT_EQ(gc->Commands().Queued(), 0u);

        // What was recorded is what the hero obeyed: played back as a script, it walks as far.
        size_t next = 0;
        context.ScriptedCommands = [&] {
            return tg::StepKeys::FromWord(next < given.size() ? given[next++] : "-", nullptr).value();
        };
        Play({"############", "#@.........#", "############"});
        ASSERT_TRUE(StepUntilPlaying());
        next = 0;
        Step(static_cast<int>(given.size()));
        EXPECT_EQ(Hero()->Cell(), Vec2i(9, 1));
        context.ScriptedCommands = nullptr;
    }
}

TEST_F(StepCommandTest, WaitingTapsAreDroppedWhenTheHeroDiesOrLeaves) {
    // Dies while taps wait: none of them is left for anything.
    Play({"############", "#@.........#", "############"});
    ASSERT_TRUE(StepUntilPlaying());
    QuickTaps(4);
    ASSERT_GT(gc->Commands().Queued(), 0u);
    Hero()->Explode(tg::EntityDeath::CRUSHED);
    Step();
    EXPECT_EQ(gc->Commands().Queued(), 0u);

    // Reaches the open exit with taps still waiting: the run is over, they are forgotten.
    Play({"######", "#@..&#", "######"});
    ASSERT_TRUE(StepUntilPlaying());
    QuickTaps(6);
    for (int i = 0; i < 100 && Hero()->State() == tg::HeroState::PLAYING; ++i) Step();
    EXPECT_EQ(Hero()->State(), tg::HeroState::EXITING);
    Step();
    EXPECT_EQ(gc->Commands().Queued(), 0u);
}

TEST_F(StepCommandTest, TheStepsCommandReachesTheHeroAndIsKeptForTheRecorder) {
    Play({"######", "#@...#", "######"});
    ASSERT_TRUE(StepUntilPlaying());
    EXPECT_EQ(gc->LastStepCommand().Word(), "-");
    Hold({Key::Right, Key::Space});
    Step();
    EXPECT_EQ(gc->LastStepCommand().Word(), "RA");
    EXPECT_EQ(Hero()->Direction(), Vec2i(1, 0));
    EXPECT_TRUE(Hero()->ActionPressed());
    EXPECT_EQ(Hero()->Cell(), Vec2i(1, 1));  // the action button acts in place
    Hold({});

    // Paused steps build no command: the last one stays what the recorder saw last.
    gc->PauseGame(true);
    Hold({Key::Up});
    Step(3);
    EXPECT_EQ(gc->LastStepCommand().Word(), "RA");
    gc->PauseGame(false);
    Hold({});
}

TEST_F(StepCommandTest, AScriptReplacesThePlayersInputStepForStep) {
    std::vector<std::string> words = {"R", "R", "-", "LA"};
    size_t next = 0;
    context.ScriptedCommands = [&] {
        return tg::StepKeys::FromWord(next < words.size() ? words[next++] : "-", nullptr).value();
    };
    Play({"######", "#@...#", "######"});
    // The script is read from the first step on: the hero is not playing yet and ignores it.
    for (int i = 0; i < 400 && Hero()->State() != tg::HeroState::PLAYING; ++i) Step();
    words = {"R", "-", "LA"};
    next = 0;
    Hold({Key::Left});  // held keys count for nothing while a script plays
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        Step();
        seen.push_back(gc->LastStepCommand().Word());
    }
    Hold({});
    EXPECT_EQ(seen, words);
    EXPECT_EQ(Hero()->Cell(), Vec2i(2, 1));  // walked right once; still moving when "LA" came
    context.ScriptedCommands = nullptr;
}

}  // namespace
