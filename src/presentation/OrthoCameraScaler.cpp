/*
 * Derives an orthographic size from the screen's shape and divides it by the zoom before giving it
 * to the camera. Rescale caches the size for zoom 1 with the screen it was made for, and Update
 * compares against that to notice a resize. SetZoom replaces unusable values by 1, so the
 * divisions by the zoom never meet 0.
 */
#include "presentation/OrthoCameraScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace tg {

namespace {

// Shortest text that reads back as the same float ("8", "6.4", "10.666667"): the fewest
// significant digits that do, without an exponent in the usual range. (The web build's
// library has no std::to_chars for floats.)
std::string FloatText(float v) {
    char buf[64];
    // Nine significant digits are enough for any float to read back. For 1280, three digits match
    // as "1.28e+03"; the exponent 3 then leaves no decimals, giving "1280". NaN equals nothing, so
    // it runs through the loop and keeps its printed text.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) != v) continue;
        if (!std::isfinite(v)) break;
        const int exponent = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
        if (exponent >= -5 && exponent < 17)
            std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(v));
        break;
    }
    return buf;
}

}  // namespace

float OrthoCameraScaler::ScaledSizeFor(float screenW, float screenH) const {
    // Upright, the long side shows what the reference shows across: the phone turned.
    if (screenH > screenW) return ReferenceOrthoCameraSize * 2 * ReferenceScreenWidth / ReferenceScreenHeight * 0.5f;
    // With the default reference, 1920x1080 gives 8 and 1024x768 gives about 10.67: the width
    // shown stays the same and the height grows.
    return ReferenceOrthoCameraSize * 2 * ReferenceScreenWidth / ReferenceScreenHeight * screenH / screenW * 0.5f;
}

void OrthoCameraScaler::Awake() {
    _cam = gameObject().GetComponent<eng::Camera>();
    Rescale();
    if (_cam) _cam->orthographicSize = _scaledCamSize;
}

void OrthoCameraScaler::Update() {
    // While the screen is unchanged the camera is left alone, so a size set by
    // OrthoCameraSmoothFollow's framing is not overwritten here.
    if (eng::Screen::width == _screenW && eng::Screen::height == _screenH) return;
    Rescale();
    if (_cam) _cam->orthographicSize = _scaledCamSize / _zoom;
}

void OrthoCameraScaler::Rescale() {
    _screenW = eng::Screen::width;
    _screenH = eng::Screen::height;
    _scaledCamSize = ScaledSizeFor(static_cast<float>(_screenW), static_cast<float>(_screenH));
    eng::Log::Info("set cam orthoSize to " + FloatText(_scaledCamSize) + " vs ref " +
                   FloatText(ReferenceOrthoCameraSize));
}

// With the defaults at zoom 1, a 2400x1080 screen has a zoomed size of 6.4 but may widen to 8; at
// 1024x768 the zoomed 10.67 already exceeds 8 and is kept.
float OrthoCameraScaler::WidestFramingSize() const {
    const float shortSide = static_cast<float>(std::min(_screenW, _screenH));
    if (shortSide <= 0 || ReferenceScreenHeight <= 0) return ZoomedSize();
    // The reference shows 2 x size cells over its height (its short side).
    const float reference = ReferenceOrthoCameraSize * static_cast<float>(_screenH) / shortSide / _zoom;
    return std::max(ZoomedSize(), reference);
}

bool OrthoCameraScaler::IsUsableZoom(float zoom) const {
    if (!std::isfinite(zoom) || zoom <= 0) return false;
    // With the default size of 8 this accepts zooms from 1/64 (1024 cells) to 16 (one cell), both
    // included.
    const double cellsHigh = 2.0 * ReferenceOrthoCameraSize / zoom;
    return cellsHigh >= 1 && cellsHigh <= MAX_VIEW_CELLS;
}

void OrthoCameraScaler::SetZoom(float zoom) {
    _zoom = zoom;
    if (_zoom <= 0) {
        eng::Log::Warning(name() + ": zoom <= 0, forcing 1.");
        _zoom = 1;
    } else if (!IsUsableZoom(_zoom)) {
        // NaN also ends up here, since it fails the comparison with 0 above.
        eng::Log::Warning(name() + ": zoom " + FloatText(_zoom) + " shows less than a cell or more than " +
                          std::to_string(MAX_VIEW_CELLS) + " cells, forcing 1.");
        _zoom = 1;
    }
    if (_cam) _cam->orthographicSize = _scaledCamSize / _zoom;
}

}  // namespace tg
