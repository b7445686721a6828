// SDL's events as the game's touches: where a press is reported when the pointer moves in the
// frame it went down (a fast stroke in the editor starts on the cell it was pressed on).
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "platform/sdl/SdlInput.h"

namespace {

using eng::Input;
using eng::TouchPhase;

SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct SdlInputTest : ::testing::Test {
    SdlInputTest() {
        Input::Reset();
        input.SetSizes(100, 100, 100, 100);
    }
    ~SdlInputTest() override { Input::Reset(); }
    // One frame: its events, then the touches handed on (and read back).
    std::vector<eng::Touch> Frame(const std::vector<SDL_Event>& events) {
        Input::EndFrame();
        for (const SDL_Event& e : events) input.Handle(e);
        input.Publish();
        return Input::Touches();
    }
    eng::sdl::SdlInput input;
};

TEST_F(SdlInputTest, APressIsReportedWhereItWentDownAndTheMoveOfItsFrameNext) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> press;  // the frame of the press: down, then a move
        eng::Vec2 down, moved;         // window pixels, y up (a 100 x 100 window)
    };
    const Case cases[] = {
        {"mouse", {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseMotion(40, 20)}, {10.5f, 79.5f}, {40.5f, 79.5f}},
        {"finger", {Finger(SDL_FINGERDOWN, 0.1f, 0.2f), Finger(SDL_FINGERMOTION, 0.4f, 0.2f)}, {10, 80}, {40, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<eng::Touch> first = Frame(c.press);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0].phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(first[0].position.x, c.down.x);
        EXPECT_FLOAT_EQ(first[0].position.y, c.down.y);
        const std::vector<eng::Touch> second = Frame({});
        ASSERT_EQ(second.size(), 1u);
        EXPECT_EQ(second[0].phase, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(second[0].position.x, c.moved.x);
        EXPECT_FLOAT_EQ(second[0].deltaPosition.x, c.moved.x - c.down.x);
        const bool mouse = std::string(c.name) == "mouse";
        const std::vector<eng::Touch> third =
            Frame({mouse ? MouseButton(SDL_MOUSEBUTTONUP, 40, 20) : Finger(SDL_FINGERUP, 0.4f, 0.2f)});
        ASSERT_EQ(third.size(), 1u);
        EXPECT_EQ(third[0].phase, TouchPhase::Ended);
        EXPECT_TRUE(Frame({}).empty());
        // Only a finger tells that the player plays by touch.
        EXPECT_EQ(Input::TouchSeen(), !mouse);
        Input::Reset();
    }
}

TEST_F(SdlInputTest, APressWithoutAMoveStaysWhereItWent) {
    const std::vector<eng::Touch> first = Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 30, 30)});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].phase, TouchPhase::Began);
    const std::vector<eng::Touch> second = Frame({});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(second[0].position.x, 30.5f);
}

}  // namespace
