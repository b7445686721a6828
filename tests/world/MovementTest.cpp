// Cell-to-cell moves: the slot changes at once, the picture glides, the end is strict.
#include <vector>

#include "StepTestSupport.h"

namespace {

using eng::Vec2i;

// Counts the three movement hooks.
class Glider : public tg::MovingEntity {
public:
    int stillMoving = 0, completed = 0, idle = 0;
    // Stays at -1 until a move has ended, so no real step number can be mistaken for it.
    int64_t completedAtStep = -1;

protected:
    void OnMoveCompleted() override {
        ++completed;
        completedAtStep = eng::Time::fixedStepCount;
    }
    void OnStillMoving() override { ++stillMoving; }
    void OnIdleMove() override { ++idle; }
};

class MovementTest : public tgtest::CaveTest {
protected:
    void SetUp() override {
        CaveTest::SetUp();
        // Must come before Load, so that the 'm' in the level is built as a Glider.
        tgtest::RegisterTestClass<Glider>("MoleMonster");
        // The bottom row leaves four free cells to the right of the glider, one for each duration
        // tried in the first test.
        Load({"....@", "m...."});
        StartCave();
        glider = At<Glider>({0, 0});
        ASSERT_NE(glider, nullptr);
    }
    Glider* glider = nullptr;
};

TEST_F(MovementTest, MoveEndsInTheFirstStepThatExceedsItsDuration) {
    struct Case {
        double duration;
        int endingStep;  // steps after the one that started the move
    };
    // 0.7 is the value where counting in double would end one step early (35 * 0.02 > 0.7).
    for (const Case c : {Case{0.5, 26}, Case{0.25, 13}, Case{0.7, 36}, Case{0.02, 2}}) {
        SCOPED_TRACE(c.duration);
        const Vec2i from = glider->Cell();
        const Vec2i to = from + Vec2i{1, 0};
        // One glider serves all the cases and its counters keep growing, so each case compares
        // with the values it started from.
        const int stillBefore = glider->stillMoving, completedBefore = glider->completed;
        glider->StartMoving(to, c.duration);
        EXPECT_EQ(glider->Cell(), to);
        EXPECT_EQ(glider->ToCell(), to);
        EXPECT_EQ(cave->GetEntityAt(to), glider);
        EXPECT_EQ(cave->GetEntityAt(from), nullptr);
        EXPECT_EQ(glider->transform().Position(), cave->CellToWorld(from));  // the glide starts at the old cell
        const int64_t start = eng::Time::fixedStepCount;
        // For 0.5 s these are 25 steps, exactly 0.5 s: reaching the duration does not end the
        // move, only the 26th step at 0.52 s does.
        Step(c.endingStep - 1);
        EXPECT_TRUE(glider->IsMoving());
        EXPECT_EQ(glider->completed, completedBefore);
        Step();
        EXPECT_FALSE(glider->IsMoving());
        EXPECT_EQ(glider->completed, completedBefore + 1);
        EXPECT_EQ(glider->completedAtStep, start + c.endingStep);
        // The ending step calls OnMoveCompleted instead of OnStillMoving, hence one fewer.
        EXPECT_EQ(glider->stillMoving, stillBefore + c.endingStep - 1);
        // The overshoot of the last step does not show: the picture stops exactly on the cell.
        EXPECT_EQ(glider->transform().Position(), cave->CellToWorld(to));
    }
}

TEST_F(MovementTest, HalfwayThePictureIsBetweenTheCells) {
    glider->StartMoving({1, 0}, 0.4);
    Step(10);  // 0.2 of 0.4 seconds
    EXPECT_EQ(glider->Cell(), (Vec2i{1, 0}));
    EXPECT_FLOAT_EQ(glider->transform().Position().x, 0.5f);
    EXPECT_FLOAT_EQ(glider->transform().Position().y, 0.f);
    EXPECT_DOUBLE_EQ(glider->MoveToTimer(), 0.2);
}

TEST_F(MovementTest, IdleTurnsCallOnIdleMoveOnly) {
    // Idle turns may already have been counted while the cave started, whereas no move has begun,
    // so the other two counters are compared with zero.
    const int idle = glider->idle;
    Step(3);
    EXPECT_EQ(glider->idle, idle + 3);
    EXPECT_EQ(glider->stillMoving, 0);
    EXPECT_EQ(glider->completed, 0);
}

TEST_F(MovementTest, MovingOntoARegisteredEntityReplacesItsSlot) {
    tg::Entity* other = cave->Registry().SpawnEntity(Template("Boulder"), {1, 0});
    ASSERT_NE(other, nullptr);
    glider->StartMoving({1, 0}, 0.5);
    EXPECT_EQ(cave->GetEntityAt({1, 0}), glider);
    // StartMoving takes the slot without removing its holder, which the grid then no longer finds
    // there; a caller that minds must check the cell first.
    EXPECT_FALSE(other->IsRemoved());
}

}  // namespace
