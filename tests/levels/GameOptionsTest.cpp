/*
 * Checks how the GameOptions fields travel to and from the preference store, using a real file on
 * disk. The fixture opens a fresh store before each test body and removes its folder afterwards; a
 * test that wants to see what reached the file saves, calls Reopen and then Load. The option
 * fields are static, so they outlive a test and hold whatever the last one left, which is why a
 * test sets or loads them before it checks them. One test swaps in a disk that refuses writes, to
 * see that a failed save is logged.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "levels/GameAchievements.h"
#include "levels/GameOptions.h"

namespace {

using tg::GameOptions;

// Real preference storage in a fresh folder; reopening reads back what reached the disk.
class PrefsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so two tests of this fixture running in separate
        // processes at once do not share a file.
        dir = std::filesystem::temp_directory_path() /
              ("tg_prefs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed before TearDown leaves its folder behind, and the old prefs.json
        // would then be read as stored options.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "prefs.json").string();
        eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
        eng::Prefs::Open(path);
    }
    void TearDown() override {
        // The file system is shared state that outlasts the test, so a working disk goes back in
        // place here even when the test has put FailingDisk there.
        eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
        eng::Prefs::CloseForTests();
        std::filesystem::remove_all(dir);
    }
    // The GameOptions fields keep their values across this call; a test must call Load to see what
    // the reopened store holds.
    void Reopen() {
        eng::Prefs::CloseForTests();
        eng::Prefs::Open(path);
    }
    std::filesystem::path dir;
    std::string path;
};

// Overrides just the step that writes bytes, so the rest of a save runs as on a real disk until
// its first chunk fails.
class FailingDisk : public eng::DiskFileSystem {
protected:
    bool WriteChunk(int, const char*, size_t) override { return false; }
};

using GameOptionsTest = PrefsFolderTest;

// Fills the fields with values that a following Load or reset has to replace, so a field that it
// forgets is noticed.
void SetAll(float f, bool b) {
    GameOptions::SfxVolume = f;
    GameOptions::InputScale = f;
    GameOptions::InputSensitivity = f;
    GameOptions::InputPositioning = f;
    GameOptions::Zoom = f;
    GameOptions::HudScale = f;
    GameOptions::InputLeftHanded = b;
    GameOptions::ReduceBateryUsage = b;
    GameOptions::ShowFPS = b;
    GameOptions::KeepCaveInView = !b;  // on by default: set against the others
}

TEST_F(GameOptionsTest, NothingStoredGivesTheDefaults) {
    // No float option has 9 as its default and each boolean is set against its own, so a field
    // that Load skips still shows the wrong value.
    SetAll(9, true);
    GameOptions::Load();
    EXPECT_EQ(GameOptions::SfxVolume, 0.5f);
    EXPECT_EQ(GameOptions::InputScale, 2.3f);
    EXPECT_EQ(GameOptions::InputSensitivity, 0.8f);
    EXPECT_EQ(GameOptions::InputPositioning, 30.f);
    EXPECT_EQ(GameOptions::Zoom, 1.f);
    EXPECT_EQ(GameOptions::HudScale, 1.f);
    EXPECT_FALSE(GameOptions::InputLeftHanded);
    EXPECT_FALSE(GameOptions::ReduceBateryUsage);
    EXPECT_FALSE(GameOptions::ShowFPS);
    EXPECT_TRUE(GameOptions::KeepCaveInView);
}

TEST_F(GameOptionsTest, SavedValuesComeBackUnderTheirExactKeys) {
    // Each value differs from its default, so falling back to the defaults cannot pass for a
    // successful load. The floats are also exact in binary, which lets the checks after Load use
    // plain equality.
    GameOptions::SfxVolume = 0.25f;
    GameOptions::InputScale = 1.75f;
    GameOptions::InputSensitivity = 0.5f;
    GameOptions::InputPositioning = 12.f;
    GameOptions::Zoom = 0.5f;
    GameOptions::HudScale = 0.75f;
    GameOptions::InputLeftHanded = true;
    GameOptions::ReduceBateryUsage = true;
    GameOptions::ShowFPS = true;
    GameOptions::KeepCaveInView = false;
    GameOptions::Save();
    Reopen();

    for (const char* key : {"option_SfxVolume", "option_InputScale", "option_InputSensitivity",
                            "option_InputPositioning", "option_Zoom", "option_HudScale", "option_InputLeftHanded",
                            "option_ReduceBateryUsage", "option_ShowFPs", "option_KeepCaveInView"})
        EXPECT_TRUE(eng::Prefs::HasKey(key)) << key;
    // The stored spellings end in "FPs" and contain "Batery". Tidying either one would leave
    // values already saved under the old key unread.
    EXPECT_FALSE(eng::Prefs::HasKey("option_ShowFPS"));
    EXPECT_FALSE(eng::Prefs::HasKey("option_ReduceBatteryUsage"));
    EXPECT_EQ(eng::Prefs::GetInt("option_ShowFPs"), 1);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("option_Zoom"), 0.5f);

    // The static fields still hold the saved values; without this the checks below would pass even
    // if Load did nothing.
    SetAll(0, false);
    GameOptions::Load();
    EXPECT_EQ(GameOptions::SfxVolume, 0.25f);
    EXPECT_EQ(GameOptions::InputScale, 1.75f);
    EXPECT_EQ(GameOptions::InputSensitivity, 0.5f);
    EXPECT_EQ(GameOptions::InputPositioning, 12.f);
    EXPECT_EQ(GameOptions::Zoom, 0.5f);
    EXPECT_EQ(GameOptions::HudScale, 0.75f);
    EXPECT_TRUE(GameOptions::InputLeftHanded);
    EXPECT_TRUE(GameOptions::ReduceBateryUsage);
    EXPECT_TRUE(GameOptions::ShowFPS);
    EXPECT_FALSE(GameOptions::KeepCaveInView);
}

TEST_F(GameOptionsTest, BooleansAreTrueOnlyForAStoredOne) {
    // Just a stored 1 counts as true, so 2 loads as false, and the Save below then replaces the 2
    // with 0.
    eng::Prefs::SetInt("option_InputLeftHanded", 2);
    eng::Prefs::SetInt("option_ReduceBateryUsage", 1);
    eng::Prefs::SetInt("option_ShowFPS", 1);  // wrong case: not the option's key
    eng::Prefs::Save();
    Reopen();
    GameOptions::Load();
    EXPECT_FALSE(GameOptions::InputLeftHanded);
    EXPECT_TRUE(GameOptions::ReduceBateryUsage);
    EXPECT_FALSE(GameOptions::ShowFPS);
    GameOptions::Save();
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(eng::Prefs::GetInt("option_InputLeftHanded", -1), 0);
}

TEST_F(GameOptionsTest, StoredValuesOutsideTheRangeAreKept) {
    // 5 is above ZOOM_MAX (1.5) and -1 is below SFXVOLUME_MIN (0), yet Load hands both on
    // unclamped. Code that needs a value within its range cannot rely on Load for that.
    eng::Prefs::SetFloat("option_Zoom", 5.f);
    eng::Prefs::SetFloat("option_SfxVolume", -1.f);
    GameOptions::Load();
    EXPECT_EQ(GameOptions::Zoom, 5.f);
    EXPECT_EQ(GameOptions::SfxVolume, -1.f);
}

TEST_F(GameOptionsTest, AStoredValueThatIsNoNumberIsRefusedForTheDefault) {
    eng::Prefs::SetFloat("option_Zoom", NAN);
    eng::Prefs::SetFloat("option_SfxVolume", INFINITY);
    eng::Prefs::SetFloat("option_HudScale", -INFINITY);
    eng::Prefs::SetFloat("option_InputScale", 1e30f);  // a number, however large: kept
    ASSERT_TRUE(eng::Prefs::Save());
    Reopen();
    // Capturing starts after the values are stored and reopened, so the count below covers the
    // warnings of Load alone.
    eng::LogCapture log;
    GameOptions::Load();
    EXPECT_EQ(GameOptions::Zoom, GameOptions::ZOOM_DEFAULT);
    EXPECT_EQ(GameOptions::SfxVolume, GameOptions::SFXVOLUME_DEFAULT);
    EXPECT_EQ(GameOptions::HudScale, GameOptions::HUDSCALE_DEFAULT);
    EXPECT_EQ(GameOptions::InputScale, 1e30f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "ignoring stored option_Zoom = nan"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "ignoring stored option_SfxVolume = inf"));
    // One warning each for Zoom, SfxVolume and HudScale; 1e30 is below the float limit of about
    // 3.4e38 and gives none.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 3u);

    // A number beyond the float range in the file reads as infinity, then as the default.
    std::ofstream(path) << R"({"option_Zoom": {"f": 1e39}, "option_HudScale": {"f": -1e300}})";
    // The stream above is a temporary that closes at the end of its statement, so the text is in
    // the file before the store reads it.
    Reopen();
    GameOptions::Load();
    EXPECT_EQ(GameOptions::Zoom, GameOptions::ZOOM_DEFAULT);
    EXPECT_EQ(GameOptions::HudScale, GameOptions::HUDSCALE_DEFAULT);
}

TEST_F(GameOptionsTest, ResetSetsDefaultsWithoutSaving) {
    SetAll(0.1f, true);
    eng::LogCapture log;
    GameOptions::ResetToDefaults();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "reset options to defaults"));
    EXPECT_EQ(GameOptions::InputScale, GameOptions::INPUTSCALE_DEFAULT);
    EXPECT_EQ(GameOptions::HudScale, GameOptions::HUDSCALE_DEFAULT);
    EXPECT_FALSE(GameOptions::ShowFPS);
    // The store began empty, so a missing key shows that the reset does not even touch the store
    // in memory, and the missing file shows that nothing was saved.
    EXPECT_FALSE(eng::Prefs::HasKey("option_InputScale"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(GameOptionsTest, RangesAndPrefix) {
    EXPECT_EQ(GameOptions::StorageKeyPrefix(), "option_");
    // The first three numbers are what the class declares, the want fields what it must declare; a
    // changed constant has to be changed here too.
    struct Range {
        float def, min, max, wantDef, wantMin, wantMax;
    };
    for (const Range r :
         {Range{GameOptions::SFXVOLUME_DEFAULT, GameOptions::SFXVOLUME_MIN, GameOptions::SFXVOLUME_MAX, 0.5f, 0, 1},
          Range{GameOptions::INPUTSCALE_DEFAULT, GameOptions::INPUTSCALE_MIN, GameOptions::INPUTSCALE_MAX, 2.3f, 1.5f,
                3},
          Range{GameOptions::INPUTSENSITIVITY_DEFAULT, GameOptions::INPUTSENSITIVITY_MIN,
                GameOptions::INPUTSENSITIVITY_MAX, 0.8f, 0.1f, 1},
          Range{GameOptions::INPUTPOSITIONING_DEFAULT, GameOptions::INPUTPOSITIONING_MIN,
                GameOptions::INPUTPOSITIONING_MAX, 30, 0, 60},
          Range{GameOptions::ZOOM_DEFAULT, GameOptions::ZOOM_MIN, GameOptions::ZOOM_MAX, 1, 0.25f, 1.5f},
          Range{GameOptions::HUDSCALE_DEFAULT, GameOptions::HUDSCALE_MIN, GameOptions::HUDSCALE_MAX, 1, 0.25f, 1}}) {
        EXPECT_EQ(r.def, r.wantDef);
        EXPECT_EQ(r.min, r.wantMin);
        EXPECT_EQ(r.max, r.wantMax);
    }
    // The default of KeepCaveInView, the one option that starts on, is covered by the first test
    // instead.
    EXPECT_FALSE(GameOptions::INPUTLEFTHANDED_DEFAULT);
    EXPECT_FALSE(GameOptions::REDUCEBATTERYUSAGE_DEFAULT);
    EXPECT_FALSE(GameOptions::SHOWFPS_DEFAULT);
}

TEST_F(GameOptionsTest, ASaveTheDiskRefusesIsLoggedAndPlayGoesOn) {
    eng::Files::SetFileSystem(std::make_shared<FailingDisk>());
    eng::LogCapture log;
    GameOptions::Save();
    // The reason that follows the colon is left unchecked.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "error while saving options: "));
    tg::GameAchievements::Save();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "error while saving achievements: "));
    // A refused write must not leave a partial prefs.json under the final name, where the next
    // start would read it.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
