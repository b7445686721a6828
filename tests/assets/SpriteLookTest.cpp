// The art itself: flip-books that move, cut-out sprites with a dark outline, and enough
// colours that nothing is a flat square.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AssetFiles.h"

using namespace tgtest;

namespace {

struct Sprites {
    // Keyed by sprite name in sorted order, so the tests that walk the map visit and report
    // sprites in the same order on each run.
    std::map<std::string, Image> byName;
};

// The index and atlases are decoded on the first call and kept in a function-local static, so the
// tests share one read-only copy. If decoding throws, the static stays unset and the next call
// tries again.
const Sprites& sprites() {
    static const Sprites all = [] {
        Sprites s;
        const auto index = readJson(assetsDir() + "/gfx/sprites_index.json");
        std::vector<Image> atlases;
        // Atlases are pushed in the order the index lists them, because each sprite refers to its
        // atlas by position in that list.
        for (const auto& a : index.at("atlases"))
            atlases.push_back(decodePng(readBytes(assetsDir() + "/" + a.get<std::string>())));
        for (const auto& [name, r] : index.at("sprites").items())
            s.byName[name] = atlases[r.at("atlas")].crop(r.at("x"), r.at("y"), r.at("w"), r.at("h"));
        return s;
    }();
    return all;
}

bool transparent(std::uint32_t p) { return (p & 0xFF) == 0; }
// Weighted brightness with weights that add up to 1000, so the limit of 64000 means 64 on a 0 to
// 255 scale. Grey 63 gives 63000 and is dark, grey 64 gives 64000 and is not; pure red gives 76245
// and is too light for an outline.
bool dark(std::uint32_t p) {
    const std::uint32_t r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
    return r * 299 + g * 587 + b * 114 < 64000;
}

// Compares whole pixel words, so the same colour at two different alpha values counts twice. Fully
// transparent pixels are left out, whatever colour they hold.
int colourCount(const Image& img) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (!transparent(img.at(x, y))) colours.insert(img.at(x, y));
    return static_cast<int>(colours.size());
}

}  // namespace

TEST(SpriteLook, FramesOfEveryWalkOrMoveAnimationDifferPairwise) {
    int checked = 0;
    for (const auto& a : listOf("animations.json", "animations")) {
        const std::string name = a.at("name");
        if (!name.ends_with("_walk") && !name.ends_with("_move")) continue;
        const auto& frames = a.at("Frames");
        // With fewer than two frames the pair loops below would compare nothing and the animation
        // would pass unseen.
        ASSERT_GE(frames.size(), 2u) << name;
        for (std::size_t i = 0; i < frames.size(); ++i)
            for (std::size_t j = i + 1; j < frames.size(); ++j)
                EXPECT_NE(sprites().byName.at(frames[i]).rgba, sprites().byName.at(frames[j]).rgba)
                    << name << " frames " << i << " and " << j;
        ++checked;
    }
    EXPECT_GE(checked, 6);  // hero, two ant colonies, mole, miner bot, slug
}

TEST(SpriteLook, EveryOtherAnimationChangesFromFrameToFrame) {
    for (const auto& a : listOf("animations.json", "animations")) {
        const auto& frames = a.at("Frames");
        // Only neighbours are compared, so a sequence A, B, A, B passes here, and the step from
        // last back to first is not checked. Writing i + 1 on the left keeps an empty list from
        // wrapping the unsigned size.
        for (std::size_t i = 0; i + 1 < frames.size(); ++i)
            EXPECT_NE(sprites().byName.at(frames[i]).rgba, sprites().byName.at(frames[i + 1]).rgba)
                << a.at("name") << " frame " << i;
    }
}

TEST(SpriteLook, TilesAreOpaqueAndTextured) {
    int tiles = 0;
    for (const auto& [name, img] : sprites().byName) {
        if (!name.starts_with("tile_")) continue;
        ++tiles;
        EXPECT_EQ(img.w, 32) << name;
        EXPECT_EQ(img.h, 32) << name;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) ASSERT_EQ(img.at(x, y) & 0xFF, 0xFFu) << name << " at " << x << "," << y;
        EXPECT_GE(colourCount(img), 6) << name;
    }
    // An exact count, so adding or removing a tile sprite means changing this number too.
    EXPECT_EQ(tiles, 12);
}

TEST(SpriteLook, CutOutSpritesHaveADarkOutlineAndAtLeastSixColours) {
    for (const auto& [name, img] : sprites().byName) {
        if (name.starts_with("tile_")) continue;
        EXPECT_GE(colourCount(img), 6) << name;
        int edge = 0, opaque = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const std::uint32_t p = img.at(x, y);
                if (transparent(p)) continue;
                ++opaque;
                // Outside the picture counts as transparent: a sprite never ends in a light edge.
                const bool border = transparent(img.at(x - 1, y)) || transparent(img.at(x + 1, y)) ||
                                    transparent(img.at(x, y - 1)) || transparent(img.at(x, y + 1));
                // Only the four direct neighbours decide this; a pixel that touches transparency
                // just at a corner is not outline and may be light.
                if (!border) continue;
                ++edge;
                EXPECT_TRUE(dark(p)) << name << ": light pixel on the outline at " << x << "," << y;
                // Leaves the current row only, so a bad sprite reports at most one light pixel per
                // row instead of hundreds.
                if (!dark(p)) break;
            }
        EXPECT_GT(opaque, 0) << name << " is empty";
        EXPECT_GT(edge, 0) << name;
    }
}

TEST(SpriteLook, TheTwoAntColoniesAndTheTwoDiamondsLookDifferent) {
    // Averages red and green over visible pixels in whole numbers. The sums are divided by the
    // visible count, so the image must have at least one such pixel. Blue plays no part in the
    // comparison.
    auto mean = [](const Image& img) {
        long r = 0, g = 0, n = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (!transparent(img.at(x, y))) r += img.at(x, y) >> 24, g += (img.at(x, y) >> 16) & 0xFF, ++n;
        return std::pair{r / n, g / n};
    };
    const auto orange = mean(sprites().byName.at("ant_orange_walk_0")),
               green = mean(sprites().byName.at("ant_green_walk_0"));
    EXPECT_GT(orange.first, orange.second);  // red over green
    EXPECT_GT(green.second, green.first);
    EXPECT_NE(sprites().byName.at("diamond").rgba, sprites().byName.at("extra_diamond").rgba);
}
