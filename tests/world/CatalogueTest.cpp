/*
 * Checks what a good catalogue of tiles and entity templates holds and how a bad one is refused.
 * The refusal tests parse the source catalogue once, spoil a fresh copy for each case and hand its
 * text to FromJson, which returns null and fills in an error text. LoadFromAssets takes the same
 * data through the reader last given to Files::SetAssets and reports a failure in the log. That
 * reader is shared by the whole process, so a test sets its own before loading through it.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    // Order matters as well as content: a tile's place in this list must equal the number of its
    // Type, so VoidTile is 0 and DestructibleWallTile is 3.
    const std::vector<std::pair<std::string, char16_t>> tiles{
        {"VoidTile", u'.'}, {"EarthTile", u'-'}, {"WallTile", u'#'}, {"DestructibleWallTile", u'%'}};
    // Stops here on a wrong count, since the loop below indexes the catalogue by this table's
    // size.
    ASSERT_EQ(cat->Tiles.size(), tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Compares pointers: the list and the lookup by name must give the same object, not two
        // equal ones.
        EXPECT_EQ(cat->Tiles[i], cat->TileByName(tiles[i].first));
        EXPECT_EQ(cat->Tiles[i]->MapFileToken, tiles[i].second) << tiles[i].first;
        EXPECT_EQ(static_cast<int>(cat->Tiles[i]->Type), static_cast<int>(i));
    }
    // Name, class, level token and kind, in catalogue order. Name and class are separate:
    // ExtraDiamond is of class Diamond, and ItemStickyBomb shares class Bomb with ItemBomb but has
    // its own token.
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
    // A spawner names the monster it makes by template name, here one of the names in the table
    // above.
    EXPECT_EQ(cat->SpawnerMole.Setting<std::string>("MonsterTemplate", ""), "MonsterMole");
    // The default passed is the opposite of the expected value, so the false must come from the
    // catalogue.
    EXPECT_FALSE(cat->ExtraDiamond.Setting<bool>("IsRequiredToWinLevel", true));
    // A setting that is absent gives the caller's default.
    EXPECT_EQ(cat->Boulder.Setting<int>("NoSuchSetting", 7), 7);
    // Asking for a setting as the wrong type also gives the default back instead of throwing.
    EXPECT_EQ(cat->Boulder.Setting<std::string>("MoveTime", "wrong type"), "wrong type");
}

TEST(CatalogueTest, LoadsThroughThePackagedAssetReader) {
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(std::string(TG_SOURCE_DIR) + "/assets"));
    auto cat = tg::TilesAndEntities::LoadFromAssets();
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->Hero.MapFileToken, u'@');

    // Swaps in a reader on a folder that does not exist; the load must then return null and log
    // the reason.
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(std::string(TG_SOURCE_DIR) + "/no-such-folder"));
    // Made after the good load and before the failing one, so it is there to catch the error.
    eng::LogCapture log;
    EXPECT_FALSE(tg::TilesAndEntities::LoadFromAssets());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "error while loading catalogue: "));
}

TEST(CatalogueTest, RejectsIncompleteOrAmbiguousCatalogues) {
    const auto good = nlohmann::json::parse(tgtest::ReadSourceFile("assets/catalogue.json"));
    using Edit = std::function<void(nlohmann::json&)>;
    // Each row pairs a piece of the expected error with the edit that causes it. Tokens must be
    // unique across tiles, entities and the empty tile: "#" is already the wall's and a space is
    // EmptyTile. A token must also be one character, which "++" is not, and the bytes EF BF BD,
    // the replacement character U+FFFD, are refused too.
    const std::vector<std::pair<std::string, Edit>> cases{
        {"not valid JSON", nullptr},
        {"lacks some of the four tiles", [](nlohmann::json& j) { j["tiles"].erase(1); }},
        {"the catalogue lacks some of its " + std::to_string(tg::TilesAndEntities::TemplateNames().size()) +
             " templates",
         [](nlohmann::json& j) { j["entities"].erase(16); }},
        {"reuses a token", [](nlohmann::json& j) { j["entities"][0]["token"] = "#"; }},
        {"reuses a token", [](nlohmann::json& j) { j["tiles"][0]["token"] = " "; }},
        {"no one-character token", [](nlohmann::json& j) { j["entities"][3]["token"] = "++"; }},
        {"unknown kind", [](nlohmann::json& j) { j["entities"][3]["kind"] = "GHOST"; }},
        {"unknown type", [](nlohmann::json& j) { j["tiles"][2]["type"] = "LAVA"; }},
        {"unknown entity template", [](nlohmann::json& j) { j["entities"][2]["name"] = "Ghost"; }},
        {"listed twice", [](nlohmann::json& j) { j["tiles"][1]["name"] = "VoidTile"; }},
        {"no one-character token", [](nlohmann::json& j) { j["entities"][3]["token"] = "\xEF\xBF\xBD"; }},
        {"unknown class \"Ghost\"", [](nlohmann::json& j) { j["entities"][4]["class"] = "Ghost"; }},
        {"field 'sprite' must be a text", [](nlohmann::json& j) { j["entities"][4]["sprite"] = 3; }},
        {"field 'sounds' must be an object of texts", [](nlohmann::json& j) { j["entities"][0]["sounds"]["dig"] = 1; }},
        {"field 'SpriteWhenVoidAbove' must be a text",
         [](nlohmann::json& j) { j["tiles"][0]["SpriteWhenVoidAbove"] = nullptr; }},
        {"field 'sortingOrder' must be a whole number",
         [](nlohmann::json& j) { j["effects"][0]["sortingOrder"] = "top"; }},
    };
    for (const auto& [why, edit] : cases) {
        std::string text = "{ not json";
        // The first row has no edit, so the broken text above goes to the parser as it is.
        if (edit) {
            // A copy for each row, so that one edit never carries over into the next.
            nlohmann::json j = good;
            edit(j);
            text = j.dump();
        }
        std::string error;
        EXPECT_FALSE(tg::TilesAndEntities::FromJson(text, &error)) << why;
        // A refusal alone is not enough: the error must give this row's reason, or the edit was
        // caught by some other check.
        EXPECT_NE(error.find(why), std::string::npos) << why << " / got: " << error;
    }
}

TEST(CatalogueTest, EntitySettingsOfTheWrongTypeOrOutOfRangeAreNamedErrors) {
    const auto good = nlohmann::json::parse(tgtest::ReadSourceFile("assets/catalogue.json"));
    // Finds a template's place in the JSON by name, so the cases do not depend on the order of
    // entries. A name that is not found gives 0, the first entity.
    auto templateIndex = [&](const std::string& name) {
        for (size_t i = 0; i < good["entities"].size(); ++i)
            if (good["entities"][i]["name"] == name) return i;
        // Spelled as size_t because both returns of the lambda must have the same type.
        return size_t{0};
    };
    // One setting is put into one template per case. The upper bound is part of the range:
    // SenseRange 64 loads and 46341 does not. A key the class does not read is an error as well,
    // unless it starts with _doc_, as the Boulder rows show.
    struct Case {
        const char* tmpl;
        const char* key;
        nlohmann::json value;
        const char* error;  // empty: accepted
    } cases[] = {
        {"MonsterEaterSlug", "SenseRange", 1e9, "setting \"SenseRange\" must be a whole number from 0 to 64"},
        {"MonsterEaterSlug", "SenseRange", 46341, "from 0 to 64"},
        {"MonsterEaterSlug", "SenseRange", 3.5, "must be a whole number"},
        {"MonsterEaterSlug", "SenseRange", 64, ""},
        {"Diamond", "DiamondCollectValue", 1e9,
         "setting \"DiamondCollectValue\" must be a whole number from 0 to 1000"},
        {"Diamond", "DiamondCollectValue", -1, "from 0 to 1000"},
        {"Diamond", "IsRequiredToWinLevel", "yes", "must be true or false"},
        {"BonusTime", "BonusValue", 0, "from 1 to 1000"},
        {"Hero", "MoveTime", "fast", "setting \"MoveTime\" must be a number from 0 to 3600"},
        {"Hero", "MoveTime", -0.25, "must be a number"},
        {"Hero", "MoveTime", 1e300, "must be a number from 0 to 3600"},
        {"Hero", "BombTemplate", "ItemNuke", "must name a template"},
        {"Hero", "ButtonOnColor", nlohmann::json::array({1, 1, 1}), "must be a colour"},
        {"MonsterMole", "IntersectionProb", 1.5, "from 0 to 1"},
        {"MonsterAntWorkerOrange", "AntColony", "RED", "must be one of ORANGE, GREEN"},
        {"ItemMine", "ItemKind", "NUKE", "must be one of NONE, BOMB, MINE, STICKY_BOMB"},
        {"SpawnerMole", "MaxAlive", 1000000, "from 0 to 1000"},
        {"Boulder", "SenseRange", 3, "setting \"SenseRange\" is not one that class Boulder reads"},
        {"Boulder", "_doc_SenseRange", 3, ""},  // notes are skipped
    };
    for (const Case& c : cases) {
        nlohmann::json j = good;
        // Adds the setting or replaces the one there; all else stays as in the good catalogue, so
        // an error can only come from this value.
        j["entities"][templateIndex(c.tmpl)]["settings"][c.key] = c.value;
        std::string error;
        const bool loaded = tg::TilesAndEntities::FromJson(j.dump(), &error) != nullptr;
        // Loading must succeed exactly when the case expects no error.
        EXPECT_EQ(loaded, std::string(c.error).empty()) << c.tmpl << "." << c.key << ": " << error;
        if (!loaded) {
            // The message must also say which template is at fault, since several can have a
            // setting of the same name.
            EXPECT_NE(error.find(std::string("entity template \"") + c.tmpl + "\""), std::string::npos) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }

    // The loader names the file too.
    const std::string dir = ::testing::TempDir() + "tg_catalogue_" + std::to_string(::getpid());
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    std::filesystem::create_directories(dir);
    nlohmann::json j = good;
    j["entities"][templateIndex("MonsterEaterSlug")]["settings"]["SenseRange"] = 1e9;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader reads it.
    std::ofstream(dir + "/catalogue.json") << j.dump();
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(dir));
    eng::LogCapture log;
    EXPECT_FALSE(tg::TilesAndEntities::LoadFromAssets());
    // The value is shown as JSON writes it: 1e9 is a floating-point number, hence 1000000000.0.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "error while loading catalogue: catalogue.json: entity template \"MonsterEaterSlug\" "
                             "setting \"SenseRange\" must be a whole number from 0 to 64 (it is 1000000000.0)"));
    std::filesystem::remove_all(dir);
}

}  // namespace
