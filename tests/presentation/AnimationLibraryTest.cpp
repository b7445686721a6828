/*
 * Checks how the animation library turns JSON text into shared records and hands them out again.
 * The tests load through LoadFromJson or LoadFromAssets, then read the result back through Get,
 * Names and Size, or through BuildAnimations, which makes lists under short names. Refusals are
 * checked twice over: by the return value and by the text in an eng::LogCapture that was opened
 * before the call. A failed load has to leave the records of an earlier good load in place, so
 * those tests load a good list first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Files.h"
#include "engine/Log.h"
#include "presentation/AnimationLibrary.h"

using tg::AnimationLibrary;

namespace {

// The two entries differ in looping, frame time and frame count, so a mix-up between records
// shows. hero_idle stands first on purpose of order: sorted names put dig_fx before it, which
// tells sorting from file order.
const char* kTwoAnims = R"({"animations":[
  {"name": "hero_idle", "TimePerFrame": 0.4, "IsLooping": true, "Frames": ["hero_idle_0", "hero_idle_1"]},
  {"name": "dig_fx", "TimePerFrame": 0.06, "IsLooping": false, "Frames": ["d0", "d1", "d2"]}
]})";

}  // namespace

TEST(AnimationLibraryTest, LoadsRecordsByName) {
    AnimationLibrary lib;
    ASSERT_TRUE(lib.LoadFromJson(kTwoAnims));
    EXPECT_EQ(lib.Size(), 2u);
    auto dig = lib.Get("dig_fx");
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(dig->AnimName, "dig_fx");
    EXPECT_FLOAT_EQ(dig->TimePerFrame, 0.06f);
    EXPECT_FALSE(dig->IsLooping);
    EXPECT_EQ(dig->Frames, (std::vector<std::string>{"d0", "d1", "d2"}));
    EXPECT_EQ(lib.Get("dig_fx"), dig);  // shared, not copied
    // Sorted by name, not in the order of the file, where hero_idle comes first.
    EXPECT_EQ(lib.Names(), (std::vector<std::string>{"dig_fx", "hero_idle"}));
}

TEST(AnimationLibraryTest, MissingSettingsTakeTheDefaults) {
    AnimationLibrary lib;
    // Only the name and the frames are given, so 0.25 seconds and looping can come from nowhere
    // but the defaults. Frames has no default: an entry without it refuses the whole list.
    ASSERT_TRUE(lib.LoadFromJson(R"({"animations":[{"name":"still","Frames":["s"]}]})"));
    auto still = lib.Get("still");
    ASSERT_NE(still, nullptr);
    EXPECT_FLOAT_EQ(still->TimePerFrame, 0.25f);
    EXPECT_TRUE(still->IsLooping);
}

TEST(AnimationLibraryTest, BuildsAnimatorListsUnderShortNames) {
    AnimationLibrary lib;
    ASSERT_TRUE(lib.LoadFromJson(kTwoAnims));
    // Each pair is the short name wanted by the animator, then the name in the library. The
    // resulting list keeps the order of the pairs. A record under a new name must be a separate
    // object, because AnimName differs while the library's own record has to keep its name.
    auto list = lib.BuildAnimations({{"idle", "hero_idle"}, {"dig", "dig_fx"}, {"hero_idle", "hero_idle"}});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->AnimName, "idle");
    EXPECT_EQ(list[0]->Frames, lib.Get("hero_idle")->Frames);
    EXPECT_EQ(list[1]->AnimName, "dig");
    EXPECT_EQ(list[2], lib.Get("hero_idle"));  // same name: the library record itself

    // A second template with the same pair shares the record; another short name does not.
    auto again = lib.BuildAnimations({{"idle", "hero_idle"}, {"rest", "hero_idle"}});
    EXPECT_EQ(again[0], list[0]);
    // Sharing depends on both halves of the pair: "idle" and "rest" use the same frames but carry
    // different AnimName values, so one object cannot serve both.
    EXPECT_NE(again[1], list[0]);
    EXPECT_EQ(again[1]->AnimName, "rest");
}

TEST(AnimationLibraryTest, UnknownNamesAreLoggedAndLeftOut) {
    AnimationLibrary lib;
    ASSERT_TRUE(lib.LoadFromJson(kTwoAnims));
    eng::LogCapture log;
    EXPECT_EQ(lib.Get("nope"), nullptr);
    auto list = lib.BuildAnimations({{"idle", "hero_idle"}, {"walk", "hero_walk"}});
    // The unknown pair leaves no null behind: two pairs go in, one record comes out. Positions in
    // the list therefore match the pairs only when every name is known.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "undefined animation nope"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "undefined animation hero_walk"));
}

TEST(AnimationLibraryTest, BadFilesAreLoggedAndKeepWhatWasLoaded) {
    // Each text breaks at a different depth: cut-off JSON, a missing key, a wrong element inside
    // Frames, a wrong root and a wrong type for the list itself.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"not json", "{\"animations\": ["},
        {"no list", "{\"anims\": []}"},
        {"frame not a name", R"({"animations":[{"name":"x","Frames":[1,2]}]})"},
        {"not an object", "[1, 2]"},
        {"list not a list", R"({"animations": 3})"},
    };
    for (const auto& [what, json] : bad) {
        SCOPED_TRACE(what);
        AnimationLibrary lib;
        // The good load comes first so that the size of 2 below proves that the refused text
        // neither cleared nor added anything.
        ASSERT_TRUE(lib.LoadFromJson(kTwoAnims));
        eng::LogCapture log;
        EXPECT_FALSE(lib.LoadFromJson(json));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "error while loading animations: "));
        EXPECT_EQ(lib.Size(), 2u);
    }
}

TEST(AnimationLibraryTest, UnusableSettingsRefuseTheFileNamingAnimationAndField) {
    // entry is the rest of one animation object after its name, and error is the start of the
    // message expected after the animation's name. The first row for a field spells out the full
    // rule; later rows only check that the right field is blamed.
    struct Case {
        const char* entry;
        const char* error;
    } cases[] = {
        // A frame time of a billionth of a second would step through a billion frames at once.
        {R"("TimePerFrame": 1e-9, "Frames": ["a"])",
         "field 'TimePerFrame' must be a number of seconds from 0.001 to 3600"},
        {R"("TimePerFrame": 0, "Frames": ["a"])", "field 'TimePerFrame'"},
        {R"("TimePerFrame": -0.1, "Frames": ["a"])", "field 'TimePerFrame'"},
        {R"("TimePerFrame": 1e9, "Frames": ["a"])", "field 'TimePerFrame'"},
        {R"("TimePerFrame": "fast", "Frames": ["a"])", "field 'TimePerFrame'"},
        {R"("IsLooping": "yes", "Frames": ["a"])", "field 'IsLooping' must be true or false"},
        {R"("Frames": [])", "field 'Frames' must be a list of one or more sprite names"},
        {R"("Frames": [""])", "field 'Frames'"},
        {R"("Frames": "a")", "field 'Frames'"},
        {R"("TimePerFrame": 0.1)", "field 'Frames'"},
    };
    for (const auto& c : cases) {
        AnimationLibrary lib;
        ASSERT_TRUE(lib.LoadFromJson(kTwoAnims));
        eng::LogCapture log;
        // Wraps the fragment into a complete document, for example {"animations":[{"name": "spin",
        // "Frames": []}]}. The fragment must not bring its own name or closing brace.
        EXPECT_FALSE(lib.LoadFromJson(std::string(R"({"animations":[{"name": "spin", )") + c.entry + "}]}")) << c.entry;
        EXPECT_TRUE(
            log.Contains(eng::LogLevel::Error,
                         std::string("error while loading animations: animations.json: animation \"spin\" ") + c.error))
            << c.entry;
        EXPECT_EQ(lib.Size(), 2u);
    }
}

// Unlike an unusable setting, a missing or repeated name costs only that entry, and the load still
// returns true. Of three entries one survives, with the 0.1 of the first "a" and not the 0.2 of
// the second. The entry number in the message counts from 0.
TEST(AnimationLibraryTest, NamelessAndDuplicateEntriesAreSkipped) {
    AnimationLibrary lib;
    eng::LogCapture log;
    ASSERT_TRUE(lib.LoadFromJson(R"({"animations":[
        {"TimePerFrame": 0.1, "Frames": ["a"]},
        {"name": "a", "TimePerFrame": 0.1, "Frames": ["a0"]},
        {"name": "a", "TimePerFrame": 0.2, "Frames": ["a1"]}]})"));
    EXPECT_EQ(lib.Size(), 1u);
    EXPECT_FLOAT_EQ(lib.Get("a")->TimePerFrame, 0.1f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "error while loading animations: entry 0 has no name"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "duplicate animation a, keeping the first"));
}

TEST(AnimationLibraryTest, PackagedAnimationsLoadFromTheAssets) {
    // The asset reader is set through a static call and LoadFromAssets takes no path, so the
    // reader has to be in place before the load.
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    AnimationLibrary lib;
    ASSERT_TRUE(lib.LoadFromAssets());
    // Without this check an empty library would pass, since the loop below would have nothing to
    // look at.
    ASSERT_GT(lib.Size(), 0u);
    for (const auto& name : lib.Names()) {
        SCOPED_TRACE(name);
        auto anim = lib.Get(name);
        EXPECT_FALSE(anim->Frames.empty());
        EXPECT_GT(anim->TimePerFrame, 0.f);
    }
}

TEST(AnimationLibraryTest, MissingAssetFileIsLogged) {
    // Sets its own reader, pointed at a folder without the file, so the result does not depend on
    // which reader another test set before.
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(std::string(TG_BINARY_DIR) + "/no-such-folder"));
    AnimationLibrary lib;
    eng::LogCapture log;
    EXPECT_FALSE(lib.LoadFromAssets());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "error while loading animations: animations.json not found"));
}
