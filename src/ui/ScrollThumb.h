#pragma once
// A thin bar along the right edge of a list that scrolls up and down, as long against the
// view as the view is against the list and as far down as the list is scrolled: it tells a
// player there is more below (or above) a cut. Hidden while the whole list fits.
#include "engine/Component.h"

namespace eng::ui {
class Image;
class RectTransform;
}  // namespace eng::ui

namespace tg {

class ScrollThumb : public eng::Component {
public:
    eng::ui::RectTransform* content = nullptr;  // the list
    eng::ui::RectTransform* view = nullptr;     // the window onto it; the thumb is its child

    void Start() override { Place(); }
    void LateUpdate() override { Place(); }
    void Place();

    static constexpr float WIDTH = 5, LEAST = 24;  // units
};

}  // namespace tg
