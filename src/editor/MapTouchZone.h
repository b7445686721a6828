#pragma once
// The UI area over the edited map: turns a press or a drag of the pointer into the map cell
// under it. Drags that arrive after the pointer left the area report nothing until it comes
// back, so a stroke never paints under the palette.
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
                     public eng::ui::IDragHandler {
public:
    eng::TileMap* _Map = nullptr;
    // The cell touched; isDown is true on the press, false for the drag that follows.
    eng::Event<eng::Vec2i, bool> OnMapTouched;

    bool IsHoverMe() const { return _isHoverMe; }

    void OnPointerEnter(const eng::ui::PointerEventData& e) override;
    void OnPointerExit(const eng::ui::PointerEventData& e) override;
    void OnPointerDown(const eng::ui::PointerEventData& e) override;
    void OnDrag(const eng::ui::PointerEventData& e) override;
    // Painting follows the finger from its first movement.
    bool UseDragThreshold() const override { return false; }

    // While the pointer is over the area: its screen point through the main camera, plus half
    // a cell (cells are centred on whole world units), to a cell of the map.
    void Process(const eng::ui::PointerEventData& e, bool isDown);

private:
    bool _isHoverMe = false;
};

}  // namespace tg
