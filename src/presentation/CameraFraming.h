#pragma once
// How the play camera keeps the cave in view, worked out from sizes alone (no scene): the
// part of the screen the cave is framed in (the window less what covers it: the top bar, the
// on-screen controls), the cave's rectangle and the view the player's zoom gives.
//   - The screen may offer the cave more than one area (above the controls, or between them):
//     the one that shows the cave largest is taken.
//   - A cave that fits in that area is centred in it and stays still. One that would fit
//     with the view widened a little (never showing its cells smaller than the reference
//     screen does at the same zoom) is widened to fit.
//   - Along a side where the cave is larger than the area, the camera follows its target but
//     is held so that no more than half a cell beyond the cave's edge shows.
// Everything here is a pure function of its input, so a caller may feed it the hero's drawn
// position or its cell alike.
#include <vector>

#include "engine/Math.h"

namespace tg {

struct CameraFraming {
    // How far beyond the cave's edge the view may show, in cells.
    static constexpr float OUTSIDE_SHOWN = 0.5f;

    struct Input {
        eng::Vec2 screen;              // the screen's size in pixels
        std::vector<eng::Rect> areas;  // in pixels from the bottom-left corner; none: the whole screen
        float orthoSize = 0;           // half the view's height at the player's zoom, in cells
        float widestOrthoSize = 0;     // the most it may be widened to hold the cave whole
        eng::Rect cave;                // the cave in world units (the edges of its cells)
        bool operator==(const Input&) const = default;
    };

    float orthoSize = 0;  // the size the camera takes
    eng::Rect area;       // the chosen area, in pixels
    eng::Vec2 min, max;   // where the camera's centre may stand (min == max: still)
    eng::Vec2 offset;     // from a followed point to the centre that puts it mid-area

    // The framing for that input.
    static CameraFraming Frame(const Input& in);
    // The area that shows the cave largest (the whole screen when none is given).
    static eng::Rect ChooseArea(const Input& in);
    // The free view: the player's size, the chosen area, the centre anywhere.
    static CameraFraming Free(const Input& in);

    // The nearest allowed centre.
    eng::Vec2 Clamp(eng::Vec2 centre) const;
    // Where the centre goes to follow that point: the point in the middle of the area, as far
    // as the bounds allow.
    eng::Vec2 Follow(eng::Vec2 point) const { return Clamp(point + offset); }
    // What the chosen area shows of the world with the camera's centre there.
    eng::Rect AreaInWorld(eng::Vec2 screen, eng::Vec2 centre) const;
};

}  // namespace tg
