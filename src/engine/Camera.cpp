#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"

namespace eng {

namespace {

// The cameras between OnEnable and OnDisable: the sounds ask for the main camera many times
// a step, and a screen has one camera.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::Main() {
    if (!Engine::Exists()) return nullptr;
    Scene& scene = Engine::It().ActiveScene();
    const std::vector<Camera*>& enabled = Enabled();
    if (enabled.empty()) return nullptr;
    if (enabled.size() == 1) return &enabled[0]->gameObject().GetScene() == &scene ? enabled[0] : nullptr;
    // Several cameras: the scene's order decides.
    for (Camera* cam : scene.FindObjectsOfType<Camera>())
        if (cam->IsActiveAndEnabled()) return cam;
    return nullptr;
}

float Camera::Aspect() const {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.f;
}

float Camera::PixelsPerUnit() const {
    return orthographicSize > 0 ? static_cast<float>(Screen::height) / (2 * orthographicSize) : 1.f;
}

Rect Camera::ViewRect() const {
    const Vec3 c = HasOwner() ? transform().Position() : Vec3{};
    const float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    const Rect view = ViewRect();
    const float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.f;
    const float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.f;
    return {view.x + screen.x / w * view.w, view.y + screen.y / h * view.h, screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Rect view = ViewRect();
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const float sx = view.w > 0 ? (world.x - view.x) / view.w * w : 0;
    const float sy = view.h > 0 ? (world.y - view.y) / view.h * h : 0;
    return {sx, sy, world.z};
}

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() { std::erase(Enabled(), this); }

// A scene freed without destroying its objects first (a test's) still leaves no camera behind.
Camera::~Camera() { std::erase(Enabled(), this); }

}  // namespace eng
