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

class StepCommandTest : public tgtest::LevelRunTest {};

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
