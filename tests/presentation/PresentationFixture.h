#pragma once
// A headless engine with one empty scene, for the presentation components.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/headless/HeadlessPlatform.h"

class PresentationTest : public ::testing::Test {
protected:
    void StartEngine(int width = 1280, int height = 720) {
        engine.reset();
        platform = std::make_unique<eng::HeadlessPlatform>(width, height);
        eng::Screen::width = width;
        eng::Screen::height = height;
        eng::Input::Reset();
        engine = std::make_unique<eng::Engine>(platform.get());
        engine->RegisterScene("test", [](eng::Scene&) {});
        engine->LoadScene("test");
    }
    void SetUp() override { StartEngine(); }
    void TearDown() override {
        eng::Input::Reset();
        engine.reset();
    }

    eng::Scene& scene() { return engine->ActiveScene(); }
    eng::GameObject* Create(const std::string& name, eng::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }
    void RunFrames(int n, double seconds) { platform->RunFrames(*engine, n, seconds); }

    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
};
