#pragma once
// Places one entity template per painted cell; without a template it erases.
#include "editor/BaseGameBrush.h"

namespace tg {

class EntityBrush : public BaseGameBrush {
public:
    const EntityTemplate* Entity = nullptr;  // none: the brush erases
    bool NoEntityOnSolidTiles = true;        // refuse cells without a tile or with a solid one that cannot be dug
    bool DontOverwriteEntity = true;         // refuse cells that hold an entity (else replace it)
    bool AutoDig = true;                     // put AutoDigReplaceWithTile under a placed entity
    GameTile* AutoDigReplaceWithTile = nullptr;

    void Paint(eng::GameObject& brushTarget, eng::Vec3i position) override;
    void Erase(eng::GameObject& brushTarget, eng::Vec3i position) override;
};

}  // namespace tg
