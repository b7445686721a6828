#pragma once
// Sizes the camera so every wide screen shows the world width of the reference screen, and a
// tall one (a phone held upright) shows that width along its height, as the same screen held
// sideways would; then applies the zoom (above 1 brings the view closer). Sized when created
// and again whenever the screen changes size (a window resized, fullscreen switched).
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

    // The most cells the view may hold from bottom to top: the tallest level a cave can be.
    static constexpr int MAX_VIEW_CELLS = 1024;

    float Zoom() const { return _zoom; }
    // Takes the zoom as given (a stored 5 is 5). One of 0 or less, or one that is no number or
    // would show less than one cell or more than MAX_VIEW_CELLS from bottom to top at the
    // reference screen, is refused with a warning, and 1 is used.
    void SetZoom(float zoom);
    bool IsUsableZoom(float zoom) const;
    float ScaledCamSize() const { return _scaledCamSize; }
    // The size at the player's zoom.
    float ZoomedSize() const { return _scaledCamSize / _zoom; }
    // The most the view may be widened to hold a cave whole: as far as cells keep the size
    // the reference screen gives them at the same zoom, measured along the short side (never
    // less than the zoomed size).
    float WidestFramingSize() const;
    // The orthographic size at zoom 1 for a screen of that many pixels.
    float ScaledSizeFor(float screenW, float screenH) const;

    void Awake() override;
    void Update() override;

private:
    void Rescale();

    float _scaledCamSize = 0;
    int _screenW = 0, _screenH = 0;  // the screen the size was made for
    float _zoom = 1;
    eng::Camera* _cam = nullptr;
};

}  // namespace tg
