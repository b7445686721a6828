/*
 * Steps a sprite animator through hand-built animations and reads back its frame, its finished
 * cycles and the sprite name it gave the renderer. Frames are named after their animation and
 * index, so one string shows both which animation is drawn and where it stands. The earlier tests
 * call Advance themselves, which gives exact times without a frame loop. The later ones run the
 * headless engine, because starting unasked, resting out of view and asking for the next wake-up
 * depend on the loop, the camera and the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PresentationFixture.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "presentation/PlayOneTimeSpriteAnim.h"
#include "presentation/SpriteAnimator.h"

using tg::SpriteAnimation;
using tg::SpriteAnimationRef;
using tg::SpriteAnimator;

namespace {

// MakeAnim("walk", 4) holds walk_0 to walk_3 and lasts 4 x 0.25 = 1 s, the length most of the
// traced times below rest on.
SpriteAnimationRef MakeAnim(const std::string& name, int frames, float timePerFrame = 0.25f, bool looping = true) {
    auto anim = std::make_shared<SpriteAnimation>();
    anim->AnimName = name;
    anim->TimePerFrame = timePerFrame;
    anim->IsLooping = looping;
    for (int i = 0; i < frames; ++i) anim->Frames.push_back(name + "_" + std::to_string(i));
    return anim;
}

}  // namespace

// The renderer goes on before the animator, so it is already there whenever the animator looks for
// one. The pointers don't own anything: the components belong to the object, and a test that
// destroys one must not use its pointer after the next frames.
class SpriteAnimatorTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        obj = Create("hero");
        sr = obj->AddComponent<eng::SpriteRenderer>();
        animator = obj->AddComponent<SpriteAnimator>();
    }
    eng::GameObject* obj = nullptr;
    eng::SpriteRenderer* sr = nullptr;
    SpriteAnimator* animator = nullptr;
};

// Needs no engine, hence a plain TEST. The second half pins the defaults: an animation nobody
// filled in loops, at 0.25 s a frame.
TEST(SpriteAnimationTest, DurationAndIndexer) {
    auto anim = MakeAnim("walk", 4);
    EXPECT_FLOAT_EQ(anim->Duration(), 1.0f);
    EXPECT_EQ((*anim)[2], "walk_2");
    SpriteAnimation blank;
    EXPECT_EQ(blank.AnimName, "animation name here");
    EXPECT_TRUE(blank.IsLooping);
    EXPECT_FLOAT_EQ(blank.TimePerFrame, 0.25f);
}

// The frame times are fed to Advance one by one; frame and cycles are what must stand after the
// last of them.
struct AdvanceCase {
    const char* what;
    bool looping;
    float timePerFrame;
    std::vector<float> frameTimes;
    int frame;
    int cycles;
};

// A frame gives way only once its time is exceeded, not when it is just reached: 0.25 s stays on
// frame 0. A long step carries its remainder on: 0.8 s uses up three frames and stands 0.05 s into
// frame 3, and 2.3 s is two cycles of 1 s plus 0.3 s, so frame 1. A non-looping animation counts
// its single cycle once, however much time follows.
TEST_F(SpriteAnimatorTest, FrameAdvanceTable) {
    const std::vector<AdvanceCase> cases = {
        {"0.3 s is on frame 1", true, 0.25f, {0.3f}, 1, 0},
        {"1.1 s is back on frame 0 after one cycle", true, 0.25f, {1.1f}, 0, 1},
        {"1.1 s in small frames too", true, 0.25f, {0.3f, 0.3f, 0.3f, 0.2f}, 0, 1},
        {"exactly one frame time does not advance", true, 0.25f, {0.25f}, 0, 0},
        {"two halves reach exactly one frame time", true, 0.25f, {0.125f, 0.125f}, 0, 0},
        {"a long frame skips frames", true, 0.25f, {0.8f}, 3, 0},
        {"every completed cycle counts", true, 0.25f, {2.3f}, 1, 2},
        {"non-looping rests on the last frame", false, 0.25f, {5.0f}, 3, 1},
        {"non-looping stays finished", false, 0.25f, {1.1f, 1.0f, 3.0f}, 3, 1},
        {"a zero frame time holds the first frame", true, 0.0f, {1.0f}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        animator->Animations = {MakeAnim("walk", 4, c.timePerFrame, c.looping)};
        animator->Play(0, 1);
        // The cases share one animator. Rewind clears the frame, time and cycles of the case
        // before, whether or not Play takes the new "walk" for the one already playing.
        animator->Rewind();
        for (float t : c.frameTimes) animator->Advance(t);
        EXPECT_EQ(animator->CurrentFrame(), c.frame);
        EXPECT_EQ(animator->CurrentAnimCycles(), c.cycles);
        EXPECT_EQ(sr->sprite, "walk_" + std::to_string(c.frame));
    }
}

TEST_F(SpriteAnimatorTest, FinishedNonLoopingAnimationRestsUntilRewound) {
    auto once = MakeAnim("boom", 4, 0.25f, false);
    animator->Animations = {once};
    animator->Play("boom", 1);
    // 1.2 s is past the 1 s length. The extra 0.2 s is dropped, so both relative times read
    // exactly 1 rather than running beyond it.
    animator->Advance(1.2f);
    EXPECT_EQ(animator->CurrentFrame(), 3);
    EXPECT_EQ(animator->CurrentAnimCycles(), 1);
    EXPECT_FLOAT_EQ(animator->CurrentFrameRelativeTime(), 1.f);
    EXPECT_FLOAT_EQ(animator->CurrentAnimRelativeTime(), 1.f);

    animator->Play("boom", 1);  // asked again: stays finished
    animator->Advance(0.3f);
    EXPECT_EQ(animator->CurrentFrame(), 3);
    EXPECT_EQ(animator->CurrentAnimCycles(), 1);

    // Rewind resets the counters at once, before any Advance, and lets a finished animation run
    // again.
    animator->Rewind();
    EXPECT_EQ(animator->CurrentFrame(), 0);
    EXPECT_EQ(animator->CurrentAnimCycles(), 0);
    animator->Advance(0.3f);
    EXPECT_EQ(animator->CurrentFrame(), 1);
    EXPECT_EQ(sr->sprite, "boom_1");
}

TEST_F(SpriteAnimatorTest, SpeedChangeDoesNotRestart) {
    animator->Animations = {MakeAnim("walk", 4)};
    animator->Play("walk", 1);
    animator->Advance(0.3f);
    ASSERT_EQ(animator->CurrentFrame(), 1);
    animator->Play("walk", 2);
    EXPECT_EQ(animator->CurrentFrame(), 1);
    EXPECT_NEAR(animator->CurrentFrameTime(), 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(animator->PlaybackSpeed(), 2.f);
    animator->Advance(0.15f);  // 0.3 s of animation at double speed
    EXPECT_EQ(animator->CurrentFrame(), 2);
    EXPECT_NEAR(animator->CurrentAnimTime(), 0.6f, 1e-6f);
}

// Play resets the counters at once but leaves the renderer alone until the next Advance.
TEST_F(SpriteAnimatorTest, PlayingAnotherAnimationRestartsAndShowsAtNextUpdate) {
    animator->Animations = {MakeAnim("idle", 2), MakeAnim("walk", 4)};
    animator->Play("idle", 1);
    animator->Advance(0.3f);
    ASSERT_EQ(sr->sprite, "idle_1");
    animator->Play("walk", 1);
    EXPECT_EQ(animator->CurrentAnim()->AnimName, "walk");
    EXPECT_EQ(animator->CurrentFrame(), 0);
    EXPECT_FLOAT_EQ(animator->CurrentFrameTime(), 0.f);
    EXPECT_EQ(sr->sprite, "idle_1");  // the picture changes at the next frame update
    // A step this small brings the new picture without leaving frame 0.
    animator->Advance(0.01f);
    EXPECT_EQ(sr->sprite, "walk_0");
}

TEST_F(SpriteAnimatorTest, PausedAnimatorKeepsItsPlace) {
    animator->Animations = {MakeAnim("walk", 4)};
    animator->Play(0, 1);
    animator->Advance(0.3f);
    animator->Pause(true);
    EXPECT_TRUE(animator->IsPaused());
    animator->Advance(1.0f);
    EXPECT_EQ(animator->CurrentFrame(), 1);
    animator->Pause(false);
    // The pause began 0.05 s into frame 1, so 0.25 s more makes 0.30 s there, enough for frame 2.
    animator->Advance(0.25f);
    EXPECT_EQ(animator->CurrentFrame(), 2);
}

// Names match by exact case, and indices run from 0 to the size less one. A bad request logs an
// error that starts with the object's name, and what was playing goes on.
TEST_F(SpriteAnimatorTest, BadNamesAndIndicesAreLogged) {
    animator->Animations = {MakeAnim("idle", 2), MakeAnim("walk", 4)};
    animator->Play("walk", 1);
    struct BadCall {
        std::function<void()> call;
        std::string error;
    };
    const std::vector<BadCall> calls = {
        {[&] { animator->Play("jump", 1); }, "hero: undefined anim of name jump"},
        {[&] { animator->Play("Walk", 1); }, "hero: undefined anim of name Walk"},
        {[&] { animator->Play(2, 1); }, "hero: anim index 2 out of bounds"},
        {[&] { animator->Play(-1, 1); }, "hero: anim index -1 out of bounds"},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.error);
        // A new capture for each call, so an earlier call's message can't satisfy a later check.
        eng::LogCapture log;
        c.call();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.error));
        EXPECT_EQ(animator->CurrentAnim()->AnimName, "walk");
    }
    animator->Play(0, 1);
    EXPECT_EQ(animator->CurrentAnim()->AnimName, "idle");
}

TEST_F(SpriteAnimatorTest, RendererIsFoundOnAChildAndItsAbsenceLogged) {
    eng::GameObject* parent = Create("bomb");
    eng::GameObject* child = Create("look", &parent->transform());
    auto* childSr = child->AddComponent<eng::SpriteRenderer>();
    EXPECT_EQ(parent->AddComponent<SpriteAnimator>()->Renderer(), childSr);

    // Opened before the component is added, so that an error logged while adding it is caught as
    // well.
    eng::LogCapture log;
    eng::GameObject* bare = Create("ghost");
    EXPECT_EQ(bare->AddComponent<SpriteAnimator>()->Renderer(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "ghost SpriteAnimator could not find a SpriteRenderer there or in children"));
}

// Nobody calls Play here: the first entry of the list starts by itself in the first frame. Sixteen
// frames of 0.02 s make 0.32 s, past the 0.25 s of idle_0.
TEST_F(SpriteAnimatorTest, FirstAnimationStartsAndRunsInTheFrameLoop) {
    animator->Animations = {MakeAnim("idle", 2), MakeAnim("walk", 4)};
    RunFrames(1, 0.02);
    ASSERT_NE(animator->CurrentAnim(), nullptr);
    EXPECT_EQ(animator->CurrentAnim()->AnimName, "idle");
    RunFrames(15, 0.02);  // 0.32 s
    EXPECT_EQ(animator->CurrentFrame(), 1);
    EXPECT_EQ(sr->sprite, "idle_1");
}

TEST_F(SpriteAnimatorTest, FirstAnimationIsNotPlayedWhenSwitchedOff) {
    // Has to be set before the first frame runs, since that is when the first animation would
    // start.
    animator->PlayFirstAnimOnStart = false;
    animator->Animations = {MakeAnim("idle", 2)};
    RunFrames(3, 0.02);
    EXPECT_EQ(animator->CurrentAnim(), nullptr);
}

TEST_F(PresentationTest, OneTimeAnimationRemovesItsObjectAfterOneCycle) {
    // The callback puts the object together before any frame runs, so the one-shot is complete
    // when it starts.
    eng::GameObject* fx = scene().Instantiate("dig fx", [](eng::GameObject& o) {
        o.AddComponent<eng::SpriteRenderer>();
        o.AddComponent<SpriteAnimator>()->Animations = {MakeAnim("dig_fx", 4, 0.06f, false)};
        o.AddComponent<tg::PlayOneTimeSpriteAnim>();
    });
    ASSERT_NE(fx, nullptr);
    RunFrames(10, 0.02);  // 0.2 s of a 0.24 s animation
    EXPECT_NE(scene().Find("dig fx"), nullptr);
    // Fourteen frames make 0.28 s, past the 4 x 0.06 = 0.24 s after which the object goes.
    RunFrames(4, 0.02);
    EXPECT_EQ(scene().Find("dig fx"), nullptr);
}

// Out of the camera's view a looping animation costs nothing and keeps its time: back in view
// it shows the picture it would have reached. A one-shot runs to its end anywhere.
TEST_F(SpriteAnimatorTest, OutOfViewALoopWaitsAndComesBackInStepAndAOneShotRunsOn) {
    auto* camera = Create("Main Camera")->AddComponent<eng::Camera>();
    camera->orthographicSize = 5;
    camera->transform().localPosition = {0, 0, -10};
    animator->Animations = {MakeAnim("idle", 4, 0.25f)};
    RunFrames(1, 0.02);
    obj->transform().SetPosition({100, 0, 0});  // far out of view
    RunFrames(50, 0.02);                        // a second
    EXPECT_EQ(animator->CurrentFrame(), 0) << "not shown, not run";
    // The 50 frames out of view are owed, not lost: 50 x 0.02 = 1 s.
    EXPECT_NEAR(animator->SecondsBehind(), 1.0f, 1e-3f);
    obj->transform().SetPosition({0, 0, 0});
    RunFrames(16, 0.02);  // 0.34 s in all: 1 cycle and 0.32 s
    // 0.02 s before leaving, 1 s owed and 0.32 s back in view make 1.34 s: one full cycle and 0.34
    // s, which is frame 1.
    EXPECT_EQ(animator->CurrentFrame(), 1) << "where running all along would have it";
    EXPECT_EQ(animator->CurrentAnimCycles(), 1);
    EXPECT_EQ(sr->sprite, "idle_1");

    animator->Animations = {MakeAnim("boom", 4, 0.06f, false)};
    animator->Play("boom", 1);
    obj->transform().SetPosition({100, 0, 0});
    // 15 x 0.02 = 0.3 s, longer than the 0.24 s of the one-shot.
    RunFrames(15, 0.02);
    EXPECT_EQ(animator->CurrentAnimCycles(), 1) << "a one-shot out of view ends all the same";
}

// Well out of view a loop takes no call at all until its sprite comes near the view; anything
// that may need it sooner (a new animation, its sprite hidden) wakes it, and either of the two
// may go first without the other keeping hold of it.
TEST_F(SpriteAnimatorTest, FarOutOfViewALoopRestsUntilItsSpriteComesNear) {
    auto* camera = Create("Main Camera")->AddComponent<eng::Camera>();
    camera->orthographicSize = 5;
    camera->transform().localPosition = {0, 0, -10};
    animator->Animations = {MakeAnim("idle", 4, 0.25f), MakeAnim("boom", 4, 0.06f, false)};
    RunFrames(1, 0.02);
    EXPECT_FALSE(animator->RestingLateUpdate());
    // The ASSERT leaves this lambda alone when it fails, not the test around it. What plays must
    // be a loop, since a one-shot runs on out of view and does not rest.
    auto goFar = [&] {
        obj->transform().SetPosition({100, 0, 0});
        RunFrames(2, 0.02);
        ASSERT_TRUE(animator->RestingLateUpdate());
    };

    goFar();
    obj->transform().SetPosition({11, 0, 0});  // beyond the view, within the waking margin
    RunFrames(1, 0.02);
    EXPECT_FALSE(animator->RestingLateUpdate()) << "near the view it looks every frame";
    RunFrames(3, 0.02);
    EXPECT_FALSE(animator->RestingLateUpdate()) << "and stays awake there";

    goFar();
    animator->Play("boom", 1);
    RunFrames(15, 0.02);
    EXPECT_EQ(animator->CurrentAnimCycles(), 1) << "a one-shot played on a resting one ends out of view";

    // The finished one-shot is replaced by a loop, so that the animator can rest again.
    animator->Play("idle", 1);
    goFar();
    sr->SetVisible(false);
    // No frame has run since the sprite was hidden: hiding it wakes the animator at once.
    EXPECT_FALSE(animator->RestingLateUpdate()) << "a hidden sprite is never found near the view";
    RunFrames(2, 0.02);
    EXPECT_FALSE(animator->RestingLateUpdate());
    sr->SetVisible(true);

    goFar();
    eng::GameObject::Destroy(sr);
    // After this the animator must hold no pointer to the freed renderer, or moving the object
    // back would make it use one.
    RunFrames(2, 0.02);  // the sprite freed first: the animator is told
    obj->transform().SetPosition({0, 0, 0});
    RunFrames(2, 0.02);
    EXPECT_EQ(animator->Renderer(), nullptr);
}

// The other order of freeing: here the animator goes first. The sprite must forget its sleeper, or
// coming near the view would wake a freed component.
TEST_F(SpriteAnimatorTest, AnAnimatorFreedWhileRestingLeavesItsSpriteClean) {
    auto* camera = Create("Main Camera")->AddComponent<eng::Camera>();
    camera->orthographicSize = 5;
    camera->transform().localPosition = {0, 0, -10};
    animator->Animations = {MakeAnim("idle", 4, 0.25f)};
    RunFrames(1, 0.02);
    obj->transform().SetPosition({100, 0, 0});
    RunFrames(2, 0.02);
    ASSERT_TRUE(animator->RestingLateUpdate());
    eng::GameObject::Destroy(animator);
    RunFrames(1, 0.02);
    EXPECT_EQ(sr->Sleeper(), nullptr);
    obj->transform().SetPosition({0, 0, 0});
    RunFrames(2, 0.02);  // near the view again: nothing left to wake
}

// Between two pictures a still screen sleeps: the animator asks for the moment of the next.
TEST_F(SpriteAnimatorTest, ItAsksForTheMomentOfItsNextPictureAndNothingOnceDone) {
    animator->Animations = {MakeAnim("idle", 2, 0.4f), MakeAnim("boom", 3, 0.1f, false)};
    RunFrames(1, 0.02);  // starts, and runs its first 0.02 s
    RunFrames(1, 0.1);
    EXPECT_FALSE(engine->NextFrameWanted());
    // 0.02 + 0.1 = 0.12 s of the 0.4 s picture are gone, so the next change is due 0.28 s from
    // now, on the unscaled clock.
    EXPECT_NEAR(engine->NextChangeAt() - eng::Time::unscaledTime, 0.4 - 0.12, 2e-3);

    animator->Play("boom", 1);
    // 0.35 s is beyond the 3 x 0.1 = 0.3 s of the one-shot.
    RunFrames(1, 0.35);  // past its end
    EXPECT_TRUE(engine->NextFrameWanted()) << "the frame after its end shows it done";
    RunFrames(1, 0.02);
    EXPECT_FALSE(engine->NextFrameWanted());
    EXPECT_TRUE(std::isinf(engine->NextChangeAt())) << "a finished one-shot asks for nothing";
}
