#pragma once
// Draws one sprite (by name, from the sprite index) centred on its object's position.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class SpriteRenderer : public Component {
public:
    std::string sprite;  // empty: draws nothing
    Color color = Color::White();
    int sortingOrder = 0;  // higher draws on top
    bool flipX = false;
    bool flipY = false;
    Vec2 size{1, 1};  // world units at scale 1 (one cell)

    // Hidden renderers keep their state but draw nothing.
    bool Visible() const { return enabled(); }
    void SetVisible(bool v) { SetEnabled(v); }
};

}  // namespace eng
