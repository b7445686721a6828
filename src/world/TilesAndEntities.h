#pragma once
// The catalogue: the four tiles and the entity templates with their level-text tokens (one
// template per kind of item among them), read from assets/catalogue.json. Shared, read-only
// data of every screen.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "world/EffectTemplate.h"
#include "world/EntityTemplate.h"
#include "world/GameTile.h"
#include "world/ItemKinds.h"

namespace tg {

class TilesAndEntities {
public:
    TilesAndEntities() { OnEnable(); }
    TilesAndEntities(const TilesAndEntities&) = delete;
    TilesAndEntities& operator=(const TilesAndEntities&) = delete;

    char16_t EmptyTile = u' ';  // written for a cell with neither tile nor entity

    GameTile VoidTile, EarthTile, WallTile, DestructibleWallTile;

    EntityTemplate Hero, Exit, Diamond, ExtraDiamond, Boulder;
    EntityTemplate MonsterAntWorkerOrange, MonsterAntWorkerGreen, MonsterMole, MonsterMinerBot, MonsterEaterSlug;
    EntityTemplate SpawnerAntWorkerOrange, SpawnerAntWorkerGreen, SpawnerMole;
    EntityTemplate BonusTime;
    // ItemBomb, ItemMine, ItemStickyBomb: the templates of ITEM_KINDS, in its order.
    std::array<EntityTemplate, ITEM_KINDS.size()> Items;

    // Explosion and dig effects that tiles and templates name (the "effects" list).
    std::vector<EffectTemplate> Effects;

    // Rebuilt in the fixed catalogue order by OnEnable.
    std::vector<GameTile*> Tiles;
    std::vector<const EntityTemplate*> Entities;

    void OnEnable();

    // Tile or template by its catalogue field name ("EarthTile", "MonsterMole"); null if none.
    GameTile* TileByName(const std::string& name);
    EntityTemplate* TemplateByName(const std::string& name);
    const EntityTemplate* TemplateByName(const std::string& name) const;
    const EffectTemplate* EffectByName(const std::string& name) const;

    // Fixed catalogue order of the field names.
    static const std::vector<std::string>& TileNames();
    static const std::vector<std::string>& TemplateNames();

    // Builds a catalogue from its JSON text; null (and error filled) when the text is not a
    // complete catalogue with distinct one-character tokens. The "effects" list is optional.
    static std::unique_ptr<TilesAndEntities> FromJson(const std::string& json, std::string* error);
    // Reads "catalogue.json" from the packaged assets; null and a logged error on failure.
    static std::unique_ptr<TilesAndEntities> LoadFromAssets();
    // Why the last LoadFromAssets failed, as logged ("catalogue.json not found"); empty after
    // one that worked.
    static const std::string& LoadError();

    // The program's catalogue, read from the assets on first use (null if that failed).
    static TilesAndEntities* Shared();
    // Tests put their own in its place (null: read from the assets again on next use).
    static void SetSharedForTests(std::unique_ptr<TilesAndEntities> catalogue);
};

}  // namespace tg
