#include "presentation/OrthoCameraScaler.h"

#include <charconv>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace tg {

namespace {

// Shortest text that reads back as the same float ("8", "6.4", "10.666667").
std::string FloatText(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

void OrthoCameraScaler::Awake() {
    _cam = gameObject().GetComponent<eng::Camera>();
    const auto screenW = static_cast<float>(eng::Screen::width);
    const auto screenH = static_cast<float>(eng::Screen::height);
    _scaledCamSize =
        ReferenceOrthoCameraSize * 2 * ReferenceScreenWidth / ReferenceScreenHeight * screenH / screenW * 0.5f;
    if (_cam) _cam->orthographicSize = _scaledCamSize;
    eng::Log::Info("set cam orthoSize to " + FloatText(_scaledCamSize) + " vs ref " +
                   FloatText(ReferenceOrthoCameraSize));
}

void OrthoCameraScaler::SetZoom(float zoom) {
    _zoom = zoom;
    if (_zoom <= 0) {
        eng::Log::Warning(name() + ": zoom <= 0, forcing 1.");
        _zoom = 1;
    }
    if (_cam) _cam->orthographicSize = _scaledCamSize / _zoom;
}

}  // namespace tg
