#pragma once
// Draws one sprite (by name, from the sprite index) centred on its object's position.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/EnabledList.h"
#include "engine/Math.h"

namespace eng {

class SpriteRenderer : public PassiveComponent {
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

    // Listed while enabled and active (EnabledList<SpriteRenderer>): what the renderer draws.
    void OnEnable() override { EnabledList<SpriteRenderer>::Add(this, _enabledSlot); }
    void OnDisable() override { EnabledList<SpriteRenderer>::Remove(_enabledSlot); }
    ~SpriteRenderer() override { EnabledList<SpriteRenderer>::Remove(_enabledSlot); }

private:
    friend class EnabledList<SpriteRenderer>;
    uint32_t _enabledSlot = UINT32_MAX;
};

}  // namespace eng
