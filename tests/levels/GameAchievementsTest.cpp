/*
 * Checks how the diamond total moves between its static field and the preference store. Save
 * writes the field under the key DiamondsWon, Load replaces it with the stored value or 0, and the
 * reset changes the field alone. The field is shared by the whole process and outlives a test, so
 * each test sets it or the stored value first. The fixture gives every test a preference file of
 * its own.
 */
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "levels/GameAchievements.h"

namespace {

using tg::GameAchievements;

class GameAchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests do not share a file. The folder is
        // emptied first in case an earlier run broke off and left it behind.
        dir = std::filesystem::temp_directory_path() /
              ("tg_ach_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "prefs.json").string();
        eng::Prefs::Open(path);
    }
    void TearDown() override {
        eng::Prefs::CloseForTests();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(GameAchievementsTest, NothingStoredGivesZero) {
    // A value other than 0 shows that Load overwrites the field even when nothing is stored.
    GameAchievements::DiamondsWon = 42;
    GameAchievements::Load();
    EXPECT_EQ(GameAchievements::DiamondsWon, 0);
}

TEST_F(GameAchievementsTest, TotalIsSavedUnderItsKeyAndReadBack) {
    GameAchievements::DiamondsWon = 137;
    GameAchievements::Save();
    // Closing and opening again makes the next read come from the file and not from memory.
    eng::Prefs::CloseForTests();
    eng::Prefs::Open(path);
    EXPECT_EQ(eng::Prefs::GetInt("DiamondsWon", -1), 137);
    GameAchievements::DiamondsWon = 0;
    GameAchievements::Load();
    EXPECT_EQ(GameAchievements::DiamondsWon, 137);
}

TEST_F(GameAchievementsTest, ANegativeStoredTotalIsRefusedAndTheTopIsKept) {
    struct Case {
        int32_t stored, loaded;
        size_t warnings;
    } cases[] = {{-1, 0, 1}, {INT32_MIN, 0, 1}, {INT32_MAX, INT32_MAX, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        eng::Prefs::SetInt("DiamondsWon", c.stored);
        // A new capture for each case starts the warning count at zero.
        eng::LogCapture log;
        GameAchievements::Load();
        EXPECT_EQ(GameAchievements::DiamondsWon, c.loaded) << c.stored;
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), c.warnings) << c.stored;
    }
}

TEST_F(GameAchievementsTest, ResetZeroesWithoutSaving) {
    eng::Prefs::SetInt("DiamondsWon", 12);
    GameAchievements::DiamondsWon = 12;
    eng::LogCapture log;
    GameAchievements::ResetToDefaults();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "reset achievements to defaults"));
    EXPECT_EQ(GameAchievements::DiamondsWon, 0);
    // The stored 12 survives the reset until someone saves.
    EXPECT_EQ(eng::Prefs::GetInt("DiamondsWon"), 12);
}

}  // namespace
