/*
 * Checks that a sprite index loads from JSON text, that malformed text is refused with an error
 * naming the place, and that a refused load leaves the earlier index in use. A small second test
 * checks that hiding a renderer does not lose its sprite.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/SpriteIndex.h"
#include "engine/SpriteRenderer.h"

using namespace eng;

namespace {

TEST(SpriteIndexTest, LoadsNamesAndRejectsMalformedIndexes) {
    SpriteIndex index;
    ASSERT_TRUE(index.Load(R"({"pixelsPerUnit": 32, "atlases": ["gfx/atlas_0.png"],
        "sprites": {"Hero_0": {"atlas": 0, "x": 32, "y": 0, "w": 32, "h": 32}}})"));
    const SpriteRect* hero = index.Find("Hero_0");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->x, 32);
    EXPECT_EQ(index.Find("Nope"), nullptr);
    EXPECT_EQ(index.Atlases().size(), 1u);

    // Each text is refused for its own reason: broken JSON, a missing or mistyped field, a number
    // out of range, or an atlas path that is empty, absolute or climbs out of its folder. In the
    // third, atlas 0 points past the end of an empty list.
    const char* bad[] = {
        "{",
        R"({"atlases": []})",
        R"({"atlases": [], "sprites": {"A": {"atlas": 0, "x": 0, "y": 0, "w": 1, "h": 1}}})",
        R"({"atlases": ["a"], "sprites": {"A": {"atlas": 0, "x": "0", "y": 0, "w": 1, "h": 1}}})",
        R"({"atlases": ["a"], "sprites": {"A": {"atlas": 0, "x": 0, "y": 0, "w": 0, "h": 1}}})",
        R"({"atlases": ["a"], "sprites": {"A": {"atlas": 0, "x": -1, "y": 0, "w": 1, "h": 1}}})",
        R"({"atlases": ["a"], "sprites": {"A": {"atlas": 0, "x": 0, "y": 0, "w": 1e12, "h": 1}}})",
        R"({"atlases": ["a"], "sprites": {"A": {"atlas": 0, "x": 0, "y": 0, "w": 99999, "h": 1}}})",
        R"({"atlases": ["a"], "sprites": {"A": {"atlas": 18446744073709551615, "x": 0, "y": 0, "w": 1, "h": 1}}})",
        R"({"atlases": ["a"], "sprites": {"A": {"atlas": 1.5, "x": 0, "y": 0, "w": 1, "h": 1}}})",
        R"({"atlases": ["a"], "sprites": {"A": 7}})",
        R"({"atlases": ["a"], "sprites": [], "pixelsPerUnit": 0})",
        R"({"atlases": ["a"], "sprites": {}, "pixelsPerUnit": 0})",
        R"({"atlases": ["a"], "sprites": {}, "pixelsPerUnit": 1e10})",
        R"({"atlases": ["../../outside.png"], "sprites": {}})",
        R"({"atlases": ["/etc/passwd"], "sprites": {}})",
        R"({"atlases": [""], "sprites": {}})",
        "[]",
    };
    for (const char* text : bad) {
        LogCapture log;
        EXPECT_FALSE(index.Load(text)) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "error while loading sprite index: gfx/sprites_index.json: "));
        // The same index is reused for every text, so a load that cleared or half-filled it before
        // failing would show here.
        EXPECT_NE(index.Find("Hero_0"), nullptr) << "a failed load keeps the old index";
    }
    LogCapture log;
    index.Load(R"({"atlases": ["a"], "sprites": {"Rock": {"atlas": 0, "x": 0, "y": 0, "w": 1e12, "h": 1}}})");
    // 1e12 is a whole number, so it is the upper limit that refuses it; the message must name both
    // the sprite and the field.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sprite \"Rock\" field 'w' must be a whole number from 1 to 16384"));
}

TEST(SpriteRendererTest, HiddenRendererKeepsItsState) {
    SpriteRenderer r;
    r.sprite = "Diamond_0";
    r.SetVisible(false);
    EXPECT_FALSE(r.Visible());
    EXPECT_EQ(r.sprite, "Diamond_0");
    r.SetVisible(true);
    EXPECT_TRUE(r.Visible());
}

}  // namespace
