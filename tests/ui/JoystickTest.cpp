// The on-screen joystick and held buttons feed the named axes and buttons the hero reads.
#include "UiFixture.h"
#include "engine/Component.h"
#include "engine/ui/HeldButton.h"
#include "engine/ui/Joystick.h"

namespace {

// Samples the controls during the fixed steps, where the hero reads them.
class StepProbe : public eng::Component {
public:
    std::vector<bool> jump;
    void FixedUpdate() override { jump.push_back(eng::Input::GetButton("Jump")); }
};

}  // namespace

TEST_F(UiTest, AScriptedDragOnTheJoystickGivesBothAxes) {
    // Bottom-left, inset 30, at input scale 2: a 200-unit disc drawn 400 wide.
    auto* rt = Widget("joystick", {0, 0}, {30, 30}, {200, 200});
    rt->transform().localScale = {2, 2, 1};
    auto* stick = rt->gameObject().AddComponent<eng::ui::Joystick>();
    stick->horizontalAxis = "Horizontal";
    stick->verticalAxis = "Vertical";
    const eng::Vec2 c = Centre(rt);
    ASSERT_EQ(c, (eng::Vec2{230, 230}));
    const float r = 200;  // screen radius

    struct Step {
        eng::TouchPhase phase;
        eng::Vec2 offset;
        float h, v;
    };
    const Step drag[] = {
        {eng::TouchPhase::Began, {0, 0}, 0, 0},
        {eng::TouchPhase::Moved, {r * 0.5f, 0}, 0.5f, 0},  // small moves count at once
        {eng::TouchPhase::Moved, {0, -r * 0.25f}, 0, -0.25f},
        {eng::TouchPhase::Moved, {-r * 0.3f, r * 0.4f}, -0.3f, 0.4f},
        {eng::TouchPhase::Moved, {r * 3, 0}, 1, 0},            // beyond the rim: clamped
        {eng::TouchPhase::Moved, {r * 3, r * 4}, 0.6f, 0.8f},  // ... onto the unit circle
        {eng::TouchPhase::Stationary, {r * 3, r * 4}, 0.6f, 0.8f},
        {eng::TouchPhase::Ended, {r * 3, r * 4}, 0, 0},
    };
    for (const Step& s : drag) {
        Frame({Finger(s.phase, c + s.offset)});
        EXPECT_NEAR(eng::Input::GetAxis("Horizontal"), s.h, 1e-5f);
        EXPECT_NEAR(eng::Input::GetAxis("Vertical"), s.v, 1e-5f);
    }
    EXPECT_FALSE(stick->IsHeld());

    // A press in the rect's corner, outside the disc, does not take the stick.
    Frame({Finger(eng::TouchPhase::Began, c + eng::Vec2{r * 0.9f, r * 0.9f})});
    Frame({Finger(eng::TouchPhase::Moved, c + eng::Vec2{r * 0.5f, 0})});
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 0.f);
    Frame({Finger(eng::TouchPhase::Ended, c)});

    // Hiding the stick mid-drag lets go of the axes.
    Frame({Finger(eng::TouchPhase::Began, c + eng::Vec2{r * 0.5f, 0})});
    EXPECT_NEAR(eng::Input::GetAxis("Horizontal"), 0.5f, 1e-5f);
    rt->gameObject().SetActive(false);
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(UiTest, HeldButtonsStayHeldWhileTheirFingerIsDown) {
    auto* jumpRt = Widget("action button", {1, 0}, {-30, 30}, {150, 150});
    auto* itemRt = Widget("item button", {1, 0}, {-200, 30}, {150, 150});
    auto* jump = jumpRt->gameObject().AddComponent<eng::ui::HeldButton>();
    auto* item = itemRt->gameObject().AddComponent<eng::ui::HeldButton>();
    jump->buttonName = "Jump";
    item->buttonName = "UseItem";
    auto* probe = scene().CreateObject("probe")->AddComponent<StepProbe>();

    Frame({Finger(eng::TouchPhase::Began, Centre(jumpRt), 0)});
    Frame({Finger(eng::TouchPhase::Moved, Centre(jumpRt) + eng::Vec2{0, 400}, 0),  // slid off: still held
           Finger(eng::TouchPhase::Began, Centre(itemRt), 1)});
    EXPECT_TRUE(jump->IsHeld());
    EXPECT_TRUE(eng::Input::GetButton("Jump"));
    EXPECT_TRUE(eng::Input::GetButton("UseItem"));
    Frame({Finger(eng::TouchPhase::Ended, Centre(jumpRt), 0), Finger(eng::TouchPhase::Stationary, Centre(itemRt), 1)});
    EXPECT_FALSE(eng::Input::GetButton("Jump"));
    EXPECT_TRUE(eng::Input::GetButton("UseItem"));
    Frame({Finger(eng::TouchPhase::Ended, Centre(itemRt), 1)});
    EXPECT_FALSE(eng::Input::GetButton("UseItem"));

    // A tap (down one frame, up the next) is held during the steps of the frame between.
    probe->jump.clear();
    Frame({Finger(eng::TouchPhase::Began, Centre(jumpRt), 0)});
    Frame({Finger(eng::TouchPhase::Ended, Centre(jumpRt), 0)});
    Frame();
    EXPECT_EQ(probe->jump, (std::vector<bool>{false, true, false}));
}
