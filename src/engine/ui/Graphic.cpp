/*
 * Looks up the rect on the graphic's own object at each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

RectTransform* Graphic::GetRectTransform() const { return gameObject().GetComponent<RectTransform>(); }

}  // namespace eng::ui
