#pragma once
// Draws one sprite (by name, from the sprite index) centred on its object's position.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/EnabledList.h"
#include "engine/Math.h"
#include "engine/SpriteChunks.h"

namespace eng {

// What rests while its sprite is out of view (a looping animation), to be woken when the sprite
// may come back into it; told when the sprite goes away for good.
class ViewSleeper {
public:
    virtual void WakeInView() = 0;
    virtual void SpriteGone() = 0;

protected:
    ~ViewSleeper() = default;
};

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

    // Listed while enabled and active (EnabledList<SpriteRenderer>) and filed by where it is
    // (SpriteChunks): what the renderer draws.
    void OnEnable() override;
    void OnDisable() override;
    ~SpriteRenderer() override;

    // Filed in the chunk index (enabled and active).
    bool Filed() const { return _chunkSlot != UINT32_MAX; }
    // Who rests until this sprite may be seen: woken when it is, or when the sprite stops
    // being filed (hidden); told when it goes. One at a time; null clears.
    void SetSleeper(ViewSleeper* sleeper) { _sleeper = sleeper; }
    ViewSleeper* Sleeper() const { return _sleeper; }
    // Wakes those resting on the sprites that reach within margin of area.
    static void WakeNear(const Rect& area, float margin);
    // How near the main camera's view the frame wakes sprites' sleepers (WakeNear), in world
    // units: what a sleeper rests beyond should lie further out.
    static constexpr float kWakeMargin = 3;

private:
    friend class EnabledList<SpriteRenderer>;
    friend class SpriteChunks;
    uint32_t _enabledSlot = UINT32_MAX;
    uint32_t _chunkSlot = UINT32_MAX;
    int64_t _chunkKey = 0;
    ViewSleeper* _sleeper = nullptr;
};

}  // namespace eng
