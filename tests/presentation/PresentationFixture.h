#pragma once
// A headless engine with one empty scene, for the presentation components.
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/HeadlessEngineTest.h"

class PresentationTest : public HeadlessEngineTest {
protected:
    eng::GameObject* Create(const std::string& name, eng::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }
    void RunFrames(int n, double seconds) { platform->RunFrames(*engine, n, seconds); }
};
