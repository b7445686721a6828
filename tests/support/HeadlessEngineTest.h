#pragma once
// A headless engine of a given screen size on one empty scene, the screen and input state
// reset around each case.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "platform/headless/HeadlessPlatform.h"

class HeadlessEngineTest : public ::testing::Test {
protected:
    // Starts afresh (a case may start again at another size), then lets the fixture fill the scene.
    void StartEngine(int width = 1280, int height = 720) {
        engine.reset();
        platform = std::make_unique<eng::HeadlessPlatform>(width, height);
        eng::Screen::width = width;
        eng::Screen::height = height;
        eng::Input::Reset();
        engine = std::make_unique<eng::Engine>(platform.get());
        engine->RegisterScene("test", [](eng::Scene&) {});
        engine->LoadScene("test");
        OnEngineStarted();
    }
    virtual void OnEngineStarted() {}
    void SetUp() override { StartEngine(); }
    void TearDown() override {
        eng::Input::Reset();
        engine.reset();
    }

    eng::Scene& scene() { return engine->ActiveScene(); }

    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
};
