// How the renderer draws the interface: plain colours as fills (opaque ones exactly, others
// blended), nothing for what cannot show (transparent, off the screen, outside its mask),
// and each label's texture made once, not once per step of a pulse.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "OffscreenRenderer.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/AnimatedScale.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::ui::RectTransform;

// A pulse as the game's wiggle makes one: the scale it sets is for show, its rest is 1.
class Pulse : public eng::Component, public eng::ui::IAnimatedScale {
public:
    eng::Vec3 RestScale() const override { return {1, 1, 1}; }
};

class UiDrawingTest : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 180;  // a canvas of 1280 x 720 units at a quarter

    void Build(const std::function<void(GameObject& canvas, eng::Scene&)>& fill) {
        view.engine.RegisterScene("ui", [fill](eng::Scene& scene) {
            GameObject* canvas = scene.CreateObject("Canvas");
            canvas->AddComponent<RectTransform>();
            canvas->AddComponent<eng::ui::Canvas>();
            fill(*canvas, scene);
        });
        view.engine.LoadScene("ui");
    }
    // A widget of size (w, h) canvas units centred at (x, y) from the canvas's bottom-left.
    static GameObject& Widget(eng::Scene& scene, GameObject& parent, const char* name, Vec2 at, Vec2 size) {
        GameObject* o = scene.CreateObject(name, &parent.transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return *o;
    }
    static eng::ui::Image& Panel(eng::Scene& scene, GameObject& parent, Vec2 at, Vec2 size, eng::Color c) {
        auto* image = Widget(scene, parent, "panel", at, size).AddComponent<eng::ui::Image>();
        image->color = c;
        return *image;
    }
    static eng::ui::Text& Label(eng::Scene& scene, GameObject& parent, const char* name, Vec2 at, const char* text) {
        auto* label = Widget(scene, parent, name, at, {400, 100}).AddComponent<eng::ui::Text>();
        label->text = text;
        label->fontSize = 60;
        label->alignment = eng::ui::TextAnchor::MiddleCenter;
        return *label;
    }

    tgtest::OffscreenRenderer view{kW, kH};
};

TEST_F(UiDrawingTest, PlainColoursFillTheirRectangleOpaqueOrBlended) {
    Build([](GameObject& canvas, eng::Scene& scene) {
        Panel(scene, canvas, {200, 200}, {200, 200}, {1, 0, 0, 1});
        Panel(scene, canvas, {640, 360}, {400, 400}, {0, 0, 1, 1});
        Panel(scene, canvas, {640, 360}, {200, 200}, {1, 1, 1, 0.5f});  // over the blue
    });
    view.Frame();
    // 4 units a pixel; y down in the picture.
    EXPECT_EQ(view.At(50, kH - 50), 0xFF0000u);
    EXPECT_EQ(view.At(26, kH - 50), 0xFF0000u) << "the fill reaches its edge";
    EXPECT_EQ(view.At(24, kH - 50), 0x000000u) << "and stops there";
    EXPECT_EQ(view.At(160 - 40, 90), 0x0000FFu);
    const uint32_t blended = view.At(160, 90);
    EXPECT_NEAR(static_cast<int>(blended >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 255, 1);
}

TEST_F(UiDrawingTest, WhatCannotShowDrawsNothingAndMakesNoTexture) {
    Build([](GameObject& canvas, eng::Scene& scene) {
        Label(scene, canvas, "shown", {640, 360}, "shown");
        Panel(scene, canvas, {640, 360}, {1280, 720}, {1, 1, 1, 0});  // a veil nobody sees
        Label(scene, canvas, "off the screen", {3000, 360}, "away");
        GameObject& viewport = Widget(scene, canvas, "viewport", {640, 100}, {400, 100});
        viewport.AddComponent<eng::ui::RectMask>();
        Label(scene, viewport, "inside the mask", {200, 50}, "in");
        Label(scene, viewport, "outside the mask", {-250, 50}, "out");  // on the screen
        Label(scene, canvas, "see-through", {640, 600}, "clear").color.a = 0;
    });
    view.Frame();
    EXPECT_EQ(view.draw->Text().TexturesMade(), 2) << "the labels shown, no other";
    EXPECT_NE(view.At(160, 90), 0u) << "the label under the transparent veil shows";
    EXPECT_EQ(view.At(5, 5), 0u) << "the veil left the rest as it was";
}

TEST_F(UiDrawingTest, APulsingLabelIsMadeOnceAndDrawnAtItsScale) {
    GameObject* title = nullptr;
    Build([&title](GameObject& canvas, eng::Scene& scene) {
        eng::ui::Text& label = Label(scene, canvas, "title", {640, 360}, "Tumblegrot");
        title = &label.gameObject();
        title->AddComponent<Pulse>();
    });
    auto inkWidth = [this] {
        int left = kW, right = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (view.At(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    };
    view.Frame();
    const int atRest = inkWidth();
    for (float scale : {1.05f, 1.1f, 1.15f, 1.2f}) {
        title->transform().localScale = {scale, scale, 1};
        SDL_FillRect(view.surface, nullptr, 0);
        view.Frame();
    }
    EXPECT_EQ(view.draw->Text().TexturesMade(), 1);
    EXPECT_NEAR(inkWidth(), atRest * 1.2, 3) << "drawn at the pulse's size";
}

}  // namespace
