/*
 * Sorts an object's live components by UI type on the first request, then returns the kept result
 * while the object holds one.
 */
#include "engine/ui/UiParts.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/AnimatedScale.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

const UiParts& UiParts::Of(const GameObject& obj) {
    UiParts* parts = obj.KeptUiParts();
    if (parts) return *parts;
    // The object owns the parts; the loop fills them through the returned pointer.
    parts = obj.KeepUiParts(std::make_unique<UiParts>());
    for (const auto& c : obj.Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) parts->graphics.push_back(g);
        if (auto* a = dynamic_cast<const IAnimatedScale*>(c.get())) parts->animated.push_back({a, c.get()});
        // The first component of the kind wins, while graphics and animated scales collect every
        // match.
        if (!parts->rect)
            if (auto* r = dynamic_cast<RectTransform*>(c.get())) parts->rect = r;
        if (!parts->canvas)
            if (auto* k = dynamic_cast<Canvas*>(c.get())) parts->canvas = k;
        if (!parts->mask)
            if (auto* m = dynamic_cast<RectMask*>(c.get())) parts->mask = m;
    }
    return *parts;
}

}  // namespace eng::ui
