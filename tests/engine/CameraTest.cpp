/*
 * Checks how a camera maps between screen pixels and world units, and which camera counts as the
 * main one. Each test builds a 1280 by 720 headless platform and an engine on it, since the scale
 * comes from that screen and the main camera from the engine's active scene. No frame is run, so
 * enabling, disabling and destroying must change the answer at once.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;

namespace {

TEST(CameraTest, ConvertsBetweenScreenPixelsAndWorld) {
    HeadlessPlatform platform(1280, 720);
    Engine engine(&platform);
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* obj = engine.ActiveScene().CreateObject("cam");
    obj->transform().localPosition = {10, 4, -10};
    auto* cam = obj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    EXPECT_EQ(Camera::Main(), cam);
    // The orthographic size is half the view's height, so 10 world units fill 720 pixels, 72 to a
    // unit. The point 2.5 units right of the camera below therefore lands at 640 + 180 = 820.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 72);
    const Vec3 centre = cam->ScreenToWorld({640, 360, 0});
    EXPECT_FLOAT_EQ(centre.x, 10);
    EXPECT_FLOAT_EQ(centre.y, 4);
    const Vec3 corner = cam->ScreenToWorld({0, 0, 0});  // bottom-left
    EXPECT_NEAR(corner.x, 10 - 5 * 1280.f / 720.f, 1e-4);
    EXPECT_FLOAT_EQ(corner.y, -1);
    const Vec3 back = cam->WorldToScreen({12.5f, 6, 0});
    EXPECT_FLOAT_EQ(back.x, 640 + 2.5f * 72);
    EXPECT_FLOAT_EQ(back.y, 360 + 2 * 72);
    const Rect view = cam->ViewRect();
    EXPECT_FLOAT_EQ(view.h, 10);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraTest, TheMainCameraIsTheFirstEnabledOneOfTheActiveScene) {
    HeadlessPlatform platform(1280, 720);
    Engine engine(&platform);
    Scene& scene = engine.ActiveScene();
    auto* first = scene.CreateObject("first")->AddComponent<Camera>();
    GameObject* holder = scene.CreateObject("holder");
    auto* second = scene.CreateObject("second", &holder->transform())->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    GameObject::Destroy(&second->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    first->gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), first);
    {
        // A camera of a scene the engine is not showing is nobody's main camera.
        Scene other("other");
        other.CreateObject("elsewhere")->AddComponent<Camera>();
        // With this one off, the other scene's camera is the only enabled one left, so a search
        // across all scenes would wrongly find it.
        first->SetEnabled(false);
        EXPECT_EQ(Camera::Main(), nullptr);
    }
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);
}

}  // namespace
