#pragma once
// The UI area over the edited map: turns a press or a drag of the pointer into the map cell
// under it. Drags that arrive after the pointer left the area report nothing until it comes
// back, so a stroke never paints under the palette. Two fingers on the map move and zoom the
// view instead, and paint nothing until every finger has lifted.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace eng {
class TileMap;
}

namespace tg {

class MapTouchZone : public eng::Component,
                     public eng::ui::IPointerEnterHandler,
                     public eng::ui::IPointerExitHandler,
                     public eng::ui::IPointerDownHandler,
                     public eng::ui::IPointerUpHandler,
                     public eng::ui::IDragHandler {
public:
    eng::TileMap* _Map = nullptr;
    // The cell touched; isDown is true on the press, false for the drag that follows.
    eng::Event<eng::Vec2i, bool> OnMapTouched;
    // A one-finger drag (or the mouse's) from one screen point to the next.
    eng::Event<eng::Vec2, eng::Vec2> OnMapDragged;
    // A second finger landed, that many seconds after the first.
    eng::Event<double> OnSecondFinger;
    // Two fingers moved: their midpoint from one screen point to the other, and their distance
    // now over what it was.
    eng::Event<eng::Vec2, eng::Vec2, float> OnPinch;

    bool IsHoverMe() const { return _isHoverMe; }
    // Two fingers have been down since the map was last free of them.
    bool IsGesture() const { return _gesture; }

    void OnPointerEnter(const eng::ui::PointerEventData& e) override;
    void OnPointerExit(const eng::ui::PointerEventData& e) override;
    void OnPointerDown(const eng::ui::PointerEventData& e) override;
    void OnPointerUp(const eng::ui::PointerEventData& e) override;
    void OnDrag(const eng::ui::PointerEventData& e) override;
    void OnDisable() override;
    // Painting follows the finger from its first movement.
    bool UseDragThreshold() const override { return false; }

    // While the pointer is over the area: its screen point through the main camera, plus half
    // a cell (cells are centred on whole world units), to a cell of the map.
    void Process(const eng::ui::PointerEventData& e, bool isDown);

private:
    struct Finger {
        int id;
        eng::Vec2 at;
    };
    Finger* FingerOf(int id);

    bool _isHoverMe = false;
    std::vector<Finger> _fingers;  // down on the map, first first
    bool _gesture = false;
    double _firstDownAt = 0;
};

}  // namespace tg
