#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WorldTestSupport.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "world/TilesAndEntities.h"

namespace {

TEST(CatalogueTest, ListsEveryTileAndTemplateInCatalogueOrderWithTheLevelTokens) {
    auto cat = tgtest::LoadCatalogue();
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->EmptyTile, u' ');
    const std::vector<std::pair<std::string, char16_t>> tiles{
        {"VoidTile", u'.'}, {"EarthTile", u'-'}, {"WallTile", u'#'}, {"DestructibleWallTile", u'%'}};
    ASSERT_EQ(cat->Tiles.size(), tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(cat->Tiles[i], cat->TileByName(tiles[i].first));
        EXPECT_EQ(cat->Tiles[i]->MapFileToken, tiles[i].second) << tiles[i].first;
        EXPECT_EQ(static_cast<int>(cat->Tiles[i]->Type), static_cast<int>(i));
    }
    const std::vector<std::tuple<std::string, std::string, char16_t, tg::EntityKind>> templates{
        {"Hero", "Hero", u'@', tg::EntityKind::HERO},
        {"Exit", "Exit", u'&', tg::EntityKind::EXIT},
        {"Diamond", "Diamond", u'*', tg::EntityKind::DIAMOND},
        {"ExtraDiamond", "Diamond", u'+', tg::EntityKind::DIAMOND},
        {"Boulder", "Boulder", u'O', tg::EntityKind::BOULDER},
        {"MonsterAntWorkerOrange", "AntMonster", u'a', tg::EntityKind::MONSTER},
        {"MonsterAntWorkerGreen", "AntMonster", u'g', tg::EntityKind::MONSTER},
        {"MonsterMole", "MoleMonster", u'm', tg::EntityKind::MONSTER},
        {"MonsterMinerBot", "MinerBotMonster", u'r', tg::EntityKind::MONSTER},
        {"MonsterEaterSlug", "EaterSlugMonster", u's', tg::EntityKind::MONSTER},
        {"SpawnerAntWorkerOrange", "MonsterSpawner", u'A', tg::EntityKind::SPAWNER},
        {"SpawnerAntWorkerGreen", "MonsterSpawner", u'G', tg::EntityKind::SPAWNER},
        {"SpawnerMole", "MonsterSpawner", u'M', tg::EntityKind::SPAWNER},
        {"BonusTime", "Bonus", u't', tg::EntityKind::BONUS},
        {"ItemBomb", "Bomb", u'b', tg::EntityKind::ITEM},
        {"ItemMine", "Mine", u'x', tg::EntityKind::ITEM},
        {"ItemStickyBomb", "Bomb", u'k', tg::EntityKind::ITEM},
    };
    ASSERT_EQ(cat->Entities.size(), templates.size());
    for (size_t i = 0; i < templates.size(); ++i) {
        const auto& [name, cls, token, kind] = templates[i];
        const tg::EntityTemplate* t = cat->Entities[i];
        EXPECT_EQ(t, cat->TemplateByName(name));
        EXPECT_EQ(t->Name, name);
        EXPECT_EQ(t->Class, cls) << name;
        EXPECT_EQ(t->MapFileToken, token) << name;
        EXPECT_EQ(t->Kind, kind) << name;
        EXPECT_FALSE(t->Sprite.empty()) << name;
    }
    EXPECT_EQ(cat->WallTile.SpriteWhenVoidAbove, "tile_wall_void_above");
    EXPECT_EQ(cat->Hero.Animations.at("idle"), "hero_idle");
    EXPECT_EQ(cat->SpawnerMole.Setting<std::string>("MonsterTemplate", ""), "MonsterMole");
    EXPECT_FALSE(cat->ExtraDiamond.Setting<bool>("IsRequiredToWinLevel", true));
    EXPECT_EQ(cat->Boulder.Setting<int>("NoSuchSetting", 7), 7);
    EXPECT_EQ(cat->Boulder.Setting<std::string>("MoveTime", "wrong type"), "wrong type");
}

TEST(CatalogueTest, LoadsThroughThePackagedAssetReader) {
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(std::string(TG_SOURCE_DIR) + "/assets"));
    auto cat = tg::TilesAndEntities::LoadFromAssets();
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->Hero.MapFileToken, u'@');

    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(std::string(TG_SOURCE_DIR) + "/no-such-folder"));
    eng::LogCapture log;
    EXPECT_FALSE(tg::TilesAndEntities::LoadFromAssets());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "error while loading catalogue: "));
}

TEST(CatalogueTest, RejectsIncompleteOrAmbiguousCatalogues) {
    const auto good = nlohmann::json::parse(tgtest::ReadSourceFile("assets/catalogue.json"));
    using Edit = std::function<void(nlohmann::json&)>;
    const std::vector<std::pair<std::string, Edit>> cases{
        {"not valid JSON", nullptr},
        {"lacks some of the four tiles", [](nlohmann::json& j) { j["tiles"].erase(1); }},
        {"lacks some of the seventeen", [](nlohmann::json& j) { j["entities"].erase(16); }},
        {"reuses a token", [](nlohmann::json& j) { j["entities"][0]["token"] = "#"; }},
        {"reuses a token", [](nlohmann::json& j) { j["tiles"][0]["token"] = " "; }},
        {"no one-character token", [](nlohmann::json& j) { j["entities"][3]["token"] = "++"; }},
        {"unknown kind", [](nlohmann::json& j) { j["entities"][3]["kind"] = "GHOST"; }},
        {"unknown type", [](nlohmann::json& j) { j["tiles"][2]["type"] = "LAVA"; }},
        {"unknown entity template", [](nlohmann::json& j) { j["entities"][2]["name"] = "Ghost"; }},
        {"listed twice", [](nlohmann::json& j) { j["tiles"][1]["name"] = "VoidTile"; }},
    };
    for (const auto& [why, edit] : cases) {
        std::string text = "{ not json";
        if (edit) {
            nlohmann::json j = good;
            edit(j);
            text = j.dump();
        }
        std::string error;
        EXPECT_FALSE(tg::TilesAndEntities::FromJson(text, &error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << why << " / got: " << error;
    }
}

}  // namespace
