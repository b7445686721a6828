// Every name the game uses must be produced by the generators, and the build's name check
// must refuse a name that is not.
#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <fstream>

#include "AssetFiles.h"

namespace fs = std::filesystem;
using namespace tgtest;

namespace {

// These tests hold the packaged data files against what the asset generators produced. The first
// two read the atlas index from disk and compare it with the animation and sprite lists and with
// the pixels of the decoded atlases. The third looks up fixed lists of names in the same data. The
// last two run the separate check executable, once on the real folders and once for each small
// folder tree built with a single bad name, and judge it by exit status, output and stamp file.
nlohmann::json spriteIndex() { return readJson(assetsDir() + "/gfx/sprites_index.json"); }

}  // namespace

TEST(AssetNames, EveryAnimationFrameAndSpriteIsInTheAtlasIndex) {
    const auto index = spriteIndex();
    const auto& sprites = index.at("sprites");
    EXPECT_EQ(index.at("pixelsPerUnit"), 32);
    for (const auto& a : listOf("animations.json", "animations")) {
        EXPECT_FALSE(a.at("Frames").empty()) << a.at("name");
        EXPECT_GT(a.at("TimePerFrame").get<double>(), 0.0) << a.at("name");
        for (const auto& f : a.at("Frames"))
            EXPECT_TRUE(sprites.contains(f.get<std::string>())) << "frame " << f << " of " << a.at("name");
    }
    for (const auto& s : listOf("sprites.json", "sprites")) {
        const std::string name = s.at("name");
        // Stops the test on a missing name, because the lines below use operator[] on a const json
        // object, which is undefined for an absent key.
        ASSERT_TRUE(sprites.contains(name)) << name;
        // The index must give the same size as the sprite list, so a sprite that was trimmed or
        // scaled on its way into the atlas fails here.
        EXPECT_EQ(sprites[name].at("w"), s.at("w")) << name;
        EXPECT_EQ(sprites[name].at("h"), s.at("h")) << name;
    }
}

TEST(AssetNames, AtlasRectanglesLieInsideTheirAtlasAndDoNotOverlap) {
    const auto index = spriteIndex();
    std::vector<Image> atlases;
    for (const auto& a : index.at("atlases"))
        atlases.push_back(decodePng(readBytes(assetsDir() + "/" + a.get<std::string>())));
    std::vector<std::vector<bool>> used;
    // One flag per atlas pixel, row by row. The cast comes before the multiplication so the
    // product is computed in size_t, not int.
    for (const auto& img : atlases) used.emplace_back(static_cast<std::size_t>(img.w) * img.h, false);
    for (const auto& [name, r] : index.at("sprites").items()) {
        const int a = r.at("atlas"), x = r.at("x"), y = r.at("y"), w = r.at("w"), h = r.at("h");
        ASSERT_LT(a, static_cast<int>(atlases.size())) << name;
        // Rectangles are half-open, so x + w may equal the atlas width. This must hold before the
        // loops below, which index the flags without a bounds check.
        ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= atlases[a].w && y + h <= atlases[a].h) << name;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                // A vector<bool> element comes back as a proxy, so setting cell below writes into
                // used. Declared as bool it would be a copy, and no overlap would ever be found.
                auto cell = used[a][static_cast<std::size_t>(j) * atlases[a].w + i];
                // Sprites may touch but not share a pixel: with w 32 at x 0, a neighbour in the
                // same rows passes at x 32 and fails at x 31.
                ASSERT_FALSE(cell) << name << " overlaps another sprite";
                cell = true;
            }
    }
}

TEST(AssetNames, TheNamesTheGamePlaysAreDefined) {
    std::set<std::string> anims;
    for (const auto& a : listOf("animations.json", "animations")) anims.insert(a.at("name"));
    for (const char* n : {"hero_idle",
                          "hero_move",
                          "ant_orange_walk",
                          "ant_orange_idle",
                          "ant_green_walk",
                          "ant_green_idle",
                          "mole_walk",
                          "mole_dig",
                          "mole_idle",
                          "minerbot_walk",
                          "minerbot_push",
                          "minerbot_dig",
                          "minerbot_idle",
                          "slug_walk",
                          "slug_eat",
                          "slug_dig",
                          "slug_idle",
                          "bomb_fuse",
                          "sticky_bomb_fuse",
                          "mine_armed",
                          "mine_check",
                          "exit_closed",
                          "exit_open",
                          "explosion_fx",
                          "dig_fx",
                          "spawner_ant_orange_idle",
                          "spawner_ant_green_idle",
                          "spawner_mole_idle"})
        EXPECT_TRUE(anims.count(n)) << n;
    // Copied by value on purpose: the index is a temporary here, and a reference into it would
    // dangle after this line.
    const auto sprites = spriteIndex().at("sprites");
    // Four tiles under three neighbours give twelve names, from tile_void_void_above to
    // tile_destructible_wall_above.
    for (const char* tile : {"void", "earth", "wall", "destructible"})
        for (const char* above : {"void", "earth", "wall"})
            EXPECT_TRUE(sprites.contains(std::string("tile_") + tile + "_" + above + "_above"))
                << tile << " under " << above;
    for (const char* n : {"timer", "life", "item_bomb", "item_mine", "diamonds", "item_sticky_bomb"})
        EXPECT_TRUE(sprites.contains(std::string("bonus_icon_") + n)) << n;
    // Only the listing in the data file is checked; no sound is decoded.
    std::set<std::string> recipes;
    for (const auto& c : listOf("sounds.json", "clips")) recipes.insert(c.at("name").get<std::string>());
    for (const char* n :
         {"dig", "push", "collect_diamond", "bonus", "item", "fall", "exit_open", "exiting", "spawn", "explosion",
          "fuse", "mine_check", "timer_alarm", "level_won", "game_over", "reward", "button_click"})
        EXPECT_TRUE(recipes.count(n)) << n;
}

TEST(AssetNames, TheBuildCheckPassesOnTheRealData) {
    std::string out;
    const std::string stamp = (fs::temp_directory_path() / "tg_assetcheck_ok.stamp").string();
    EXPECT_EQ(run(toolPath("tg_assetcheck") + " " + sourceAssetsDir() + " " + assetsDir() + " " +
                      TG_SOURCE_DIR "/src " + stamp,
                  out),
              0)
        << out;
}

// A data file or a source file naming something no generator made must fail the check,
// and the message must say what is missing and where it was used.
TEST(AssetNames, TheBuildCheckRefusesAnUnknownName) {
    struct Case {
        const char* file;
        const char* text;
        const char* missing;
    };
    const Case cases[] = {
        {"catalogue.json", R"({"Hero": {"Sprite": "hero_idle_0", "Animations": ["hero_idle", "no_such_anim"]}})",
         "no_such_anim"},
        {"catalogue.json", R"({"Boulder": {"sprite": "no_such_sprite"}})", "no_such_sprite"},
        {"catalogue.json", R"({"Boulder": {"FallLandSfx": "no_such_clip", "SpriteColor": "#fff"}})", "no_such_clip"},
        {"scene.cpp", R"(auto s = eng::SpriteRef("ui_panel"); auto c = eng::ClipRef("missing_click");)",
         "missing_clip"},
        {"scene.cpp", R"(auto a = eng::AnimRef( "ghost_walk" );)", "ghost_walk"},
    };
    for (const Case& c : cases) {
        const fs::path root = fs::temp_directory_path() / "tg_assetcheck_case";
        // Every case reuses this folder, so leftovers must go first: copy_file below throws if its
        // target exists, and an old stamp would spoil the last check.
        fs::remove_all(root);
        fs::create_directories(root / "assets");
        fs::create_directories(root / "src/scenes");
        // The real definition lists are copied unchanged, so the name in the case text is the one
        // thing that differs.
        for (const char* own : {"animations.json", "sprites.json", "sounds.json"})
            fs::copy_file(sourceAssetsDir() + "/" + own, root / "assets" / own);
        const bool isSource = std::string(c.file).ends_with(".cpp");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the tool starts.
        std::ofstream(isSource ? root / "src/scenes" / c.file : root / "assets" / c.file) << c.text;
        std::string out;
        const int rc = run(toolPath("tg_assetcheck") + " " + (root / "assets").string() + " " + assetsDir() + " " +
                               (root / "src").string() + " " + (root / "stamp").string(),
                           out);
        // The ClipRef row is keyed missing_clip while its source text says missing_click, so the
        // name to look for is swapped here; other rows use theirs as is.
        const std::string expected = std::string(c.missing) == "missing_clip" ? "missing_click" : c.missing;
        EXPECT_NE(rc, 0) << c.text;
        EXPECT_NE(out.find("'" + expected + "'"), std::string::npos) << out;
        EXPECT_NE(out.find(c.file), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(root / "stamp"));
        // Reached even after a failed expectation, since the checks above are EXPECT and not
        // ASSERT.
        fs::remove_all(root);
    }
}
