#pragma once
// Changes a painted cell with probability Prob: sets a tile and/or places an entity, so a
// filled box comes out scattered.
#include <functional>

#include "editor/BaseGameBrush.h"

namespace tg {

class ChanceBrush : public BaseGameBrush {
public:
    float Prob = 0;                          // chance that a painted cell is changed at all
    GameTile* Tile = nullptr;                // tile to set, if any
    const EntityTemplate* Entity = nullptr;  // entity to place, if any
    bool NotOnSolidTiles = true;             // change nothing on a solid tile that cannot be dug
    bool DontOverwriteEntity = true;         // refuse cells that hold an entity (else replace it)
    // The draw in [0, 1] of each painted cell; the shared seeded generator when empty.
    std::function<float()> Draw;

    void Paint(eng::GameObject& brushTarget, eng::Vec3i position) override;
};

}  // namespace tg
