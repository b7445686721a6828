#pragma once
// Sizes the camera so every screen shows the world width of the reference screen, then
// applies the zoom (above 1 brings the view closer).
#include "engine/Component.h"

namespace eng {
class Camera;
}

namespace tg {

class OrthoCameraScaler : public eng::Component {
public:
    float ReferenceScreenWidth = 1280;
    float ReferenceScreenHeight = 720;
    float ReferenceOrthoCameraSize = 8;

    float Zoom() const { return _zoom; }
    void SetZoom(float zoom);
    float ScaledCamSize() const { return _scaledCamSize; }

    void Awake() override;

private:
    float _scaledCamSize = 0;
    float _zoom = 1;
    eng::Camera* _cam = nullptr;
};

}  // namespace tg
