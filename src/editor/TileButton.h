#pragma once
// A palette button that paints one tile of the catalogue.
#include "editor/BaseEditorButton.h"

namespace tg {

class GameTile;

class TileButton : public BaseEditorButton {
public:
    GameTile* _Tile = nullptr;
    GameTile* Tile() const { return _Tile; }
};

}  // namespace tg
