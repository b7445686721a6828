// Frames drawn between fixed steps: what moves in the steps is drawn between its last two
// places at the frame's time, so a steady walk moves by the same distance every frame at any
// display rate, while every rule reads the places the steps gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;

namespace {

// Walks to the right by `speed` units a second, one step at a time, as a cave's mover glides.
class Walker : public Component {
public:
    float speed = 5;
    int stopAfterSteps = -1;
    void FixedUpdate() override {
        if (stopAfterSteps == 0) return;
        if (stopAfterSteps > 0) --stopAfterSteps;
        transform().SetPosition(transform().Position() + Vec3{speed * Time::fixedDeltaTime, 0, 0});
    }
};

struct Stage {
    HeadlessPlatform platform;
    Engine engine{&platform};
    GameObject* walker = nullptr;
    explicit Stage(const std::function<void(Scene&, Stage&)>& build = nullptr) {
        engine.RegisterScene("s", [this, build](Scene& scene) {
            walker = scene.CreateObject("walker");
            walker->AddComponent<Walker>();
            if (build) build(scene, *this);
        });
        engine.LoadScene("s");
    }
};

TEST(DrawnMotionTest, ASteadyWalkMovesEvenlyFromFrameToFrameAtEveryRate) {
    for (int rate : {30, 50, 60, 120, 144}) {
        SCOPED_TRACE(rate);
        Stage stage;
        const Transform& t = stage.walker->transform();
        stage.platform.RunFrames(stage.engine, rate / 2, 1.0 / rate);  // under way
        std::vector<float> drawn, stepped;
        Vec3 lastDrawn = t.DrawnPosition(), lastStepped = t.Position();
        for (int f = 0; f < rate; ++f) {
            stage.platform.RunFrames(stage.engine, 1, 1.0 / rate);
            drawn.push_back(t.DrawnPosition().x - lastDrawn.x);
            stepped.push_back(t.Position().x - lastStepped.x);
            lastDrawn = t.DrawnPosition();
            lastStepped = t.Position();
        }
        const float expected = 5.f / static_cast<float>(rate);
        for (float d : drawn) EXPECT_NEAR(d, expected, expected * 0.01f);
        if (rate != 50) {
            // Where the steps put it, a frame shows it moving by one step or by none or two.
            const auto [least, most] = std::minmax_element(stepped.begin(), stepped.end());
            EXPECT_GT(*most - *least, expected * 0.5f);
        }
    }
}

TEST(DrawnMotionTest, WhatStopsRestsWhereItStoppedAndAChildFollowsItsParent) {
    GameObject* child = nullptr;
    Stage stage([&child](Scene& scene, Stage& s) {
        child = scene.CreateObject("picture", &s.walker->transform());
        child->transform().localPosition = {0, 1, 0};
    });
    auto* walker = stage.walker->GetComponent<Walker>();
    walker->stopAfterSteps = 10;
    stage.platform.RunFrames(stage.engine, 3, 0.01);  // between two steps
    EXPECT_GT(Time::stepFraction, 0.f);
    const Vec3 drawn = stage.walker->transform().DrawnPosition();
    EXPECT_LT(drawn.x, stage.walker->transform().Position().x) << "behind its place, on the way there";
    EXPECT_FLOAT_EQ(child->transform().DrawnPosition().x, drawn.x);
    EXPECT_FLOAT_EQ(child->transform().DrawnPosition().y, 1);

    stage.platform.RunFrames(stage.engine, 40, 0.01);  // stopped long ago
    EXPECT_EQ(stage.walker->transform().DrawnPosition().x, stage.walker->transform().Position().x);
    EXPECT_FLOAT_EQ(stage.walker->transform().Position().x, 10 * 5 * 0.02f);
}

// Glides cell to cell, a cell in 12.5 steps' worth of speed: twelve steps of 0.08 and a short
// thirteenth, as a cave's mover does; it asks to be drawn at an even 1/13 a step.
class CellGlider : public Component {
public:
    bool drawnEvenly = true;
    int step = 0;
    void FixedUpdate() override {
        const int cell = step / 13, k = step % 13 + 1;
        ++step;
        const float x = static_cast<float>(cell) + std::min(1.f, 0.08f * static_cast<float>(k));
        transform().SetPosition({x, 0, 0});
        if (drawnEvenly && k < 13)
            transform().SetDrawnPosition({static_cast<float>(cell) + static_cast<float>(k) / 13.f, 0, 0});
    }
};

TEST(DrawnMotionTest, AGlideWithAShortLastStepIsDrawnEvenlyWhereItAsksAndStepsWhereItIs) {
    for (const bool evenly : {true, false})
        for (int rate : {60, 144}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, drawn evenly: " << evenly);
            CellGlider* glider = nullptr;
            Stage stage([&glider, evenly](Scene& scene, Stage&) {
                glider = scene.CreateObject("glider")->AddComponent<CellGlider>();
                glider->drawnEvenly = evenly;
            });
            const Transform& t = glider->transform();
            stage.platform.RunFrames(stage.engine, rate / 2, 1.0 / rate);
            std::vector<float> moves;
            Vec3 last = t.DrawnPosition();
            for (int f = 0; f < 2 * rate; ++f) {
                stage.platform.RunFrames(stage.engine, 1, 1.0 / rate);
                moves.push_back(t.DrawnPosition().x - last.x);
                last = t.DrawnPosition();
                // The rules read the steps' own places.
                const int done = glider->step - 1;
                EXPECT_FLOAT_EQ(t.Position().x, static_cast<float>(done / 13) +
                                                    std::min(1.f, 0.08f * static_cast<float>(done % 13 + 1)));
            }
            const auto [least, most] = std::minmax_element(moves.begin(), moves.end());
            const float expected = 50.f / 13.f / static_cast<float>(rate);
            if (evenly) {
                EXPECT_NEAR(*least, expected, expected * 0.01f);
                EXPECT_NEAR(*most, expected, expected * 0.01f);
            } else {
                EXPECT_GT(*most - *least, expected * 0.2f) << "the short step shows";
            }
        }
}

// Made and placed in a step: nothing to glide from.
class Spawner : public Component {
public:
    GameObject* made = nullptr;
    void FixedUpdate() override {
        if (made) return;
        made = gameObject().GetScene().CreateObject("made");
        made->transform().SetPosition({7, 3, 0});
    }
};

TEST(DrawnMotionTest, WhatIsMadeInAStepIsDrawnWhereItWasPlaced) {
    Spawner* spawner = nullptr;
    Stage stage([&spawner](Scene& scene, Stage&) { spawner = scene.CreateObject("spawner")->AddComponent<Spawner>(); });
    stage.platform.RunFrames(stage.engine, 3, 0.01);
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_EQ(spawner->made->transform().DrawnPosition(), (Vec3{7, 3, 0}));
}

}  // namespace
