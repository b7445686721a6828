#pragma once
// A sprite (from the sprite index) stretched over the rect, or a plain colour when the sprite
// is empty.
#include <string>

#include "engine/ui/Graphic.h"

namespace eng::ui {

class Image : public Graphic {
public:
    std::string sprite;
    bool preserveAspect = false;  // fit the sprite inside the rect, centred
};

}  // namespace eng::ui
