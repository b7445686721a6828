/*
 * Keeps a renderer listed and filed while it is enabled, and tells its sleeper when to wake or let
 * go. WakeNear narrows the chunk index's candidates with a box test, and each wake uses up the
 * registration.
 */
#include "engine/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"

namespace eng {

void SpriteRenderer::OnEnable() {
    EnabledList<SpriteRenderer>::Add(this, _enabledSlot);
    SpriteChunks::Add(*this);
}

void SpriteRenderer::OnDisable() {
    EnabledList<SpriteRenderer>::Remove(_enabledSlot);
    SpriteChunks::Remove(*this);
    // Unfiled, it would never be found in view again: whoever rests on it goes back to looking,
    // or, when it is going for good, forgets it.
    if (ViewSleeper* sleeper = _sleeper) {
        // Cleared before the call, so a sleeper set again from within it is kept and the
        // destructor doesn't report to the old one.
        _sleeper = nullptr;
        if (IsDestroyed())
            sleeper->SpriteGone();
        else
            sleeper->WakeInView();
    }
}

SpriteRenderer::~SpriteRenderer() {
    EnabledList<SpriteRenderer>::Remove(_enabledSlot);
    SpriteChunks::Remove(*this);
    if (_sleeper) _sleeper->SpriteGone();
}

void SpriteRenderer::WakeNear(const Rect& area, float margin) {
    static std::vector<SpriteRenderer*> near;
    near.clear();
    SpriteChunks::Refresh();
    const Rect grown{area.x - margin, area.y - margin, area.w + 2 * margin, area.h + 2 * margin};
    SpriteChunks::Near(grown, near);
    for (SpriteRenderer* s : near) {
        ViewSleeper* sleeper = s->_sleeper;
        if (!sleeper) continue;
        const Vec3 p = s->transform().Position();
        const Vec3 scale = s->transform().LossyScale();
        const float half = 0.5f * std::max(s->size.x * std::fabs(scale.x), s->size.y * std::fabs(scale.y));
        // Chunks are coarse, so the box decides: with grown ending at x 13, a sprite at 14 with
        // half 0.5 starts at 13.5 and sleeps on.
        if (p.x + half < grown.x || p.x - half > grown.XMax() || p.y + half < grown.y || p.y - half > grown.YMax())
            continue;
        s->_sleeper = nullptr;
        sleeper->WakeInView();
    }
}

}  // namespace eng
