#include "ui/ScrollThumb.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tg {

void ScrollThumb::Place() {
    auto* rt = eng::ui::RectTransform::Of(gameObject());
    auto* image = gameObject().GetComponent<eng::ui::Image>();
    if (!rt || !image || !content || !view) return;
    // In the view's own units: its canvas rect divided by its scale on the canvas.
    const eng::Rect c = content->CanvasRect(), v = view->CanvasRect();
    const float room = v.h, scale = view->Size().y > 0 ? v.h / view->Size().y : 1.f;
    const bool more = c.h > v.h + 0.5f * scale;
    if (image->enabled() != more) image->SetEnabled(more);
    if (!more) return;
    const float thumb = std::max(LEAST * scale, room * room / c.h);
    const float scrolled = std::clamp((c.YMax() - v.YMax()) / (c.h - v.h), 0.f, 1.f);  // 0 at the top
    rt->SetAnchors({1, 1}, {1, 1});
    rt->pivot = {1, 1};
    rt->sizeDelta = {WIDTH, thumb / scale};
    rt->anchoredPosition = {0, -scrolled * (room - thumb) / scale};
}

}  // namespace tg
