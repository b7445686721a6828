#pragma once
// Orthographic camera: orthographicSize is half the visible height in world units; the
// visible width follows the screen's aspect. Screen points are pixels, origin bottom-left.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.05f, 0.04f, 0.06f, 1};

    static Camera* Main();  // the first enabled camera of the active scene, or null
    float Aspect() const;   // Screen width / height
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 WorldToScreen(Vec3 world) const;
    // Visible world rectangle.
    Rect ViewRect() const;
    float PixelsPerUnit() const;  // screen pixels per world unit

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
