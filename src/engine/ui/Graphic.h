#pragma once
// Base of the drawn UI elements. The drawn colour is color times tint; selectables (buttons,
// sliders, toggles) drive the tint of their target graphic, the game drives color.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng::ui {

class Graphic : public Component {
public:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;  // takes pointer hits (the hit goes to the nearest handler above)

    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
};

}  // namespace eng::ui
