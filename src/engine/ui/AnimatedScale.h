#pragma once
// Implemented by a component that animates its object's localScale for show (a pulse that
// draws the eye), so readers of the layout can see the rectangle at rest.
#include "engine/Math.h"

namespace eng::ui {

class IAnimatedScale {
public:
    virtual ~IAnimatedScale() = default;
    // The object's localScale with the animation left out.
    virtual Vec3 RestScale() const = 0;
};

}  // namespace eng::ui
