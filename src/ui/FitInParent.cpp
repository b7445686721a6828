/*
 * Works out one uniform scale from the parent's current size and the object's own unscaled
 * sizeDelta, so repeated calls settle on one value instead of compounding.
 */
#include "ui/FitInParent.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tg {

void FitInParent::Fit() {
    const eng::ui::RectTransform* rt = eng::ui::RectTransform::Of(gameObject());
    const eng::Transform* parent = transform().Parent();
    const eng::ui::RectTransform* prt = parent ? eng::ui::RectTransform::Of(parent->gameObject()) : nullptr;
    if (!rt || !prt) return;
    const eng::Vec2 own = rt->sizeDelta, room = prt->Size();
    if (own.x <= 0 || own.y <= 0) return;
    // With margin 12, a 600 by 270 panel in a 324 by 700 parent gets min(300/600, 676/270) = 0.5.
    const float s = std::clamp(std::min((room.x - 2 * margin) / own.x, (room.y - 2 * margin) / own.y), 0.05f, 1.f);
    if (transform().localScale.x != s) transform().localScale = {s, s, 1};
}

}  // namespace tg
