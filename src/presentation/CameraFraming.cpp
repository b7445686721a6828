#include "presentation/CameraFraming.h"

#include <algorithm>
#include <limits>

namespace tg {

namespace {

// The world units a pixel spans at that size.
float UnitsPerPixel(const CameraFraming::Input& in, float orthoSize) {
    return in.screen.y > 0 ? 2 * orthoSize / in.screen.y : 0;
}

bool Usable(const eng::Rect& r) { return r.w > 0 && r.h > 0; }

}  // namespace

eng::Rect CameraFraming::ChooseArea(const Input& in) {
    const eng::Rect whole{0, 0, in.screen.x, in.screen.y};
    eng::Rect best = whole;
    float bestScale = -1;
    for (const eng::Rect& a : in.areas) {
        if (!Usable(a)) continue;
        // The pixels a cell would get with the whole cave in this area.
        const float scale = std::min(in.cave.w > 0 ? a.w / in.cave.w : a.w, in.cave.h > 0 ? a.h / in.cave.h : a.h);
        if (scale > bestScale) {
            bestScale = scale;
            best = a;
        }
    }
    return best;
}

CameraFraming CameraFraming::Free(const Input& in) {
    CameraFraming f;
    f.orthoSize = in.orthoSize;
    f.area = ChooseArea(in);
    const float inf = std::numeric_limits<float>::infinity();
    f.min = {-inf, -inf};
    f.max = {inf, inf};
    return f;
}

CameraFraming CameraFraming::Frame(const Input& in) {
    CameraFraming f = Free(in);
    if (in.orthoSize <= 0 || in.screen.x <= 0 || in.screen.y <= 0 || !Usable(in.cave)) return f;
    const eng::Rect a = f.area;

    // The size at which each side of the cave just fits in the area; widened to the larger
    // of those within reach (a side out of reach is followed instead).
    const float fitW = in.cave.w * in.screen.y / (2 * a.w), fitH = in.cave.h * in.screen.y / (2 * a.h);
    float size = in.orthoSize;
    for (float fit : {fitW, fitH})
        if (fit > size && fit <= in.widestOrthoSize) size = fit;
    f.orthoSize = size;

    // The area's edges from the camera's centre, in world units.
    const float k = UnitsPerPixel(in, size);
    const float left = (a.x - in.screen.x / 2) * k, right = (a.XMax() - in.screen.x / 2) * k;
    const float bottom = (a.y - in.screen.y / 2) * k, top = (a.YMax() - in.screen.y / 2) * k;
    // One axis: centred when the cave fits, else held within half a cell of its edges.
    auto axis = [](float caveMin, float caveMax, float lo, float hi, float& outMin, float& outMax) {
        if (caveMax - caveMin <= hi - lo + 1e-4f) {
            outMin = outMax = (caveMin + caveMax) / 2 - (lo + hi) / 2;
            return;
        }
        outMin = caveMin - OUTSIDE_SHOWN - lo;
        outMax = caveMax + OUTSIDE_SHOWN - hi;
    };
    f.offset = {-(left + right) / 2, -(bottom + top) / 2};
    axis(in.cave.x, in.cave.XMax(), left, right, f.min.x, f.max.x);
    axis(in.cave.y, in.cave.YMax(), bottom, top, f.min.y, f.max.y);
    return f;
}

eng::Vec2 CameraFraming::Clamp(eng::Vec2 centre) const {
    return {std::clamp(centre.x, min.x, std::max(min.x, max.x)), std::clamp(centre.y, min.y, std::max(min.y, max.y))};
}

eng::Rect CameraFraming::AreaInWorld(eng::Vec2 screen, eng::Vec2 centre) const {
    if (screen.y <= 0) return {centre.x, centre.y, 0, 0};
    const float k = 2 * orthoSize / screen.y;
    return {centre.x + (area.x - screen.x / 2) * k, centre.y + (area.y - screen.y / 2) * k, area.w * k, area.h * k};
}

}  // namespace tg
