#pragma once
// A palette button for one of the editor's tools. The rectangle and the flood fill come after
// the first nine, so the numbers of those keep their meaning.
#include <cstdint>

#include "editor/BaseEditorButton.h"

namespace tg {

enum class eTool : int32_t {
    ERASER = 0,
    ZOOM_IN = 1,
    ZOOM_OUT = 2,
    MOVE_CAMERA = 3,
    ENTITIES_GROUP_1 = 4,
    ENTITIES_GROUP_2 = 5,
    ENTITIES_GROUP_3 = 6,
    ENTITIES_GROUP_4 = 7,
    DELETE_LEVEL = 8,
    RECTANGLE = 9,
    FLOOD_FILL = 10,
};

class ToolButton : public BaseEditorButton {
public:
    eTool _Tool = eTool::ERASER;
    eTool Tool() const { return _Tool; }
};

}  // namespace tg
