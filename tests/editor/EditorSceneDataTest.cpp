// The editor's authored settings: what assets/editor.json says, and what a broken file gives.
#include <gtest/gtest.h>

#include <set>

#include "engine/Files.h"
#include "engine/Log.h"
#include "scenes/EditorSceneData.h"
#include "world/TilesAndEntities.h"

namespace tg {
namespace {

// Reads the file afresh from the assets folder. The result is dereferenced at once, so the file
// has to exist.
std::string Shipped() { return *eng::DirAssetReader(TG_ASSETS_DIR).Read("editor.json"); }

// Pins the shipped values that decide when a level may be played, so a change to the settings file
// that alters them shows up here.
TEST(EditorSceneData, TheShippedSettingsMakeAPlayableLevelNeedOneHeroAnExitAndADiamond) {
    std::string error;
    const auto d = EditorSceneData::FromJson(Shipped(), &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(std::pair(d->Hero.min, d->Hero.max), std::pair(1, 1));
    // At least one exit; -1 stands for no maximum.
    EXPECT_EQ(std::pair(d->Exit.min, d->Exit.max), std::pair(1, -1));
    EXPECT_EQ(d->Diamond.min, 1);
    EXPECT_EQ(d->LivesPerLevel, 1);
    EXPECT_EQ(d->TimerPerLevel, 60);
    EXPECT_FLOAT_EQ(d->ZoomMin, 0.25f);
    EXPECT_FLOAT_EQ(d->ZoomMax, 2);
    ASSERT_EQ(d->EntityPanels.size(), 4u);
    // A multiset keeps duplicates, so the comparison below fails both for a template left out and
    // for one that stands in two panels.
    std::multiset<std::string> all;
    for (const auto& p : d->EntityPanels) {
        EXPECT_GE(p.size(), 1u);
        EXPECT_LE(p.size(), 5u) << "a panel shows five buttons at most";
        all.insert(p.begin(), p.end());
    }
    const auto& names = TilesAndEntities::TemplateNames();
    EXPECT_EQ(all, std::multiset<std::string>(names.begin(), names.end()));
}

// Each case spoils one thing in the otherwise good settings, so the reason given can only come
// from that change.
TEST(EditorSceneData, BrokenSettingsAreRefusedWithTheReason) {
    const std::string good = Shipped();
    // Replaces the first match. If the text is not found the test fails, because the case would
    // otherwise be trying the unspoiled file.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    // The reason is only a part of the message. ZoomMax 0.1, for example, falls below the shipped
    // ZoomMin of 0.25, while 1e300 is beyond a float's range and 1e-300 turns into 0 as one.
    struct Case {
        std::string text;
        std::string reason;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "not a JSON object"},
        {with("\"Hero\": {\"min\": 1, \"max\": 1", "\"Heroes\": {\"min\": 1, \"max\": 1"), "counter Hero is missing"},
        {with("\"Exit\": {\"min\": 1, \"max\": -1", "\"Exit\": {\"min\": 3, \"max\": 2"), "minimum above its maximum"},
        {with("\"MonsterMole\"", "\"MonsterVole\""), "unknown template \"MonsterVole\""},
        {with("\"MonsterMole\"", "\"Boulder\""), "\"Boulder\" stands in two panels"},
        {with("\"SpawnerMole\"", "\"SpawnerMole\", \"X\""), "unknown template \"X\""},
        {with("\"ZoomMax\": 2.0", "\"ZoomMax\": 0.1"), "ZoomMin is above ZoomMax"},
        {with("\"TimerPerLevel\": 60", "\"TimerPerLevel\": 0"), "TimerPerLevel must lie between"},
        {with("\"UsedSlotColor\": [0.55, 1.0, 0.6, 1.0]", "\"UsedSlotColor\": [2, 1, 1, 1]"), "UsedSlotColor"},
        // Too large for a float, too small to be more than 0 as one: no number the screens can use.
        {with("\"ZoomMax\": 2.0", "\"ZoomMax\": 1e300"), "ZoomMax is not a positive number"},
        {with("\"ZoomStep\": 0.2", "\"ZoomStep\": 1e-300"), "ZoomStep is not a positive number"},
        {with("\"UsedSlotColor\": [0.55, 1.0, 0.6, 1.0]", "\"UsedSlotColor\": [0.5, 1e-300, -1e300, 1]"),
         "UsedSlotColor holds a number outside 0..1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(EditorSceneData::FromJson(c.text, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(EditorSceneData, WithoutTheFileEveryTemplateStillHasAPanelAndTheErrorIsLogged) {
    // Points the shared asset reader at a folder without the file. It is put back right after the
    // load, since later tests in the same process read through it too.
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>("/nonexistent"));
    eng::LogCapture log;
    const EditorSceneData d = EditorSceneData::LoadFromAssets();
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "error while loading editor settings: editor.json not found"));
    ASSERT_EQ(d.EntityPanels.size(), 4u);
    // The built-in panels must hold as many entries as there are templates, spread over the same
    // four panels as the shipped file.
    size_t n = 0;
    for (const auto& p : d.EntityPanels) n += p.size();
    EXPECT_EQ(n, TilesAndEntities::TemplateNames().size());
}

}  // namespace
}  // namespace tg
