// User level files: paths, slots, round trips, failures that leave the old file intact.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PackTestEnv.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SaveTroubles.h"
#include "levels/UserLevels.h"
#include "support/FaultyDisk.h"

namespace tg {
namespace {

// A disk whose writes fail part-way through.
class FailingDisk : public eng::DiskFileSystem {
protected:
    // Refusing each chunk makes a save fail while data is being written, after the file system has
    // accepted the request. Everything else, reading included, is inherited from the real disk.
    bool WriteChunk(int, const char*, size_t) override { return false; }
};

// Save, Load and Delete take no slot: they act on the static CurrentSaveSlot, so each test sets it
// before calling them. GetLevelFilePath and Exists are given the slot instead.
class UserLevelsTest : public testing::PackTest {
protected:
    // The slot is static and would carry over from the test run before, so it goes back to 0 for
    // each test.
    void SetUp() override {
        PackTest::SetUp();
        UserLevels::CurrentSaveSlot = 0;
    }
};

TEST_F(UserLevelsTest, PathsAndFindLastUsedSlot) {
    EXPECT_EQ(UserLevels::GetLevelFilePath(0), userDir.string() + "/user_level_0.txt");
    EXPECT_EQ(UserLevels::GetLevelFilePath(11), userDir.string() + "/user_level_11.txt");
    EXPECT_EQ(UserLevels::FindLastUsedSlot(12), -1);
    testing::WriteText(userDir / "user_level_0.txt", "#@&#\n");
    testing::WriteText(userDir / "user_level_5.txt", "#@&#\n");
    testing::WriteText(userDir / "user_level_12.txt", "#@&#\n");  // beyond the slots: never seen
    EXPECT_EQ(UserLevels::FindLastUsedSlot(12), 5);
    // The argument is a count, not a last index: 5 looks at slots 0 to 4, so the file of slot 5 is
    // passed over and 0 is the answer.
    EXPECT_EQ(UserLevels::FindLastUsedSlot(5), 0);
    // A count above twelve does not widen the search: user_level_12.txt exists, yet the answer
    // stays 5.
    EXPECT_EQ(UserLevels::FindLastUsedSlot(40), 5);
    EXPECT_TRUE(UserLevels::Exists(5));
    EXPECT_FALSE(UserLevels::Exists(4));
    EXPECT_FALSE(UserLevels::Exists(12));
}

TEST_F(UserLevelsTest, SaveThenLoadGivesTheSameLines) {
    // All three go into one slot, so each save must fully replace the one before. The second takes
    // 30 bytes with its line ends and the third 25, so leftovers of a longer file would show. The
    // second also has a row with inner spaces, which must survive.
    const std::vector<std::vector<std::string>> levels = {
        {"####", "#@&#", "####"},
        {"#####", "#@-*#", "#   #", "#--&#", "#####"},
        UserLevels::DEFAULT_NEW_LEVEL,
    };
    UserLevels::CurrentSaveSlot = 3;
    for (const auto& lines : levels) {
        ASSERT_TRUE(UserLevels::Save(lines));
        EXPECT_EQ(UserLevels::Load(), lines);
    }
    // Fixes the format on disk: one row per line, with a line end after the last row too. The
    // content is that of the loop's last level, the default one.
    EXPECT_EQ(*eng::Files::System().ReadFile(UserLevels::GetLevelFilePath(3)), "####\n#-&#\n#--#\n#@-#\n####\n");
}

TEST_F(UserLevelsTest, LoadOfAMissingFileGivesTheDefaultLevel) {
    UserLevels::CurrentSaveSlot = 2;
    ASSERT_TRUE(UserLevels::Save({"#@&#"}));
    ASSERT_TRUE(UserLevels::Delete());
    EXPECT_FALSE(UserLevels::Exists(2));
    EXPECT_TRUE(UserLevels::Delete());  // deleting a missing file succeeds

    eng::LogCapture log;
    // The returned level alone does not tell a failed load from a saved default level; only the
    // warning does.
    EXPECT_EQ(UserLevels::Load(), UserLevels::DEFAULT_NEW_LEVEL);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "loading user level " + UserLevels::GetLevelFilePath(2)));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "error while loading user level : "));
}

TEST_F(UserLevelsTest, AFailedWriteLeavesThePreviousFileIntact) {
    UserLevels::CurrentSaveSlot = 1;
    ASSERT_TRUE(UserLevels::Save({"#@&#"}));
    // Swapped in only after the first save, so that there is a good file for the failed one to
    // damage.
    eng::Files::SetFileSystem(std::make_shared<FailingDisk>());
    eng::LogCapture log;
    EXPECT_FALSE(UserLevels::Save({"######", "#@--&#", "######"}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "error while saving user level : "));
    eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
    // Read straight from the file, because Load would answer with the level kept in memory after
    // the failed save.
    EXPECT_EQ(*eng::Files::System().ReadFile(UserLevels::GetLevelFilePath(1)), "#@&#\n");
}

TEST_F(UserLevelsTest, ALevelWhoseSaveFailedIsKeptForTheLaunchAndWrittenByTheNextSave) {
    using Cause = eng::SaveTroubles::Cause;
    const struct {
        int errnum;
        Cause cause;
    } disks[] = {{ENOSPC, Cause::DISK_FULL}, {EROFS, Cause::READ_ONLY}, {EIO, Cause::DISK_ERROR}};
    const std::vector<std::string> old{"#@&#"}, edited{"######", "#@--&#", "######"}, fresh{"#@*&#"};
    for (const auto& d : disks) {
        SCOPED_TRACE(d.errnum);
        // Unsaved levels and the causes already told are shared state that outlives a round, so
        // both are cleared before the next disk is tried.
        UserLevels::ForgetUnsaved();
        eng::SaveTroubles::ResetForNewLaunch();
        // Takes the previous round's faulty disk out of use; the save of the old level below has
        // to succeed.
        eng::Files::SetFileSystem(nullptr);
        for (int slot : {1, 4}) std::filesystem::remove(UserLevels::GetLevelFilePath(slot));
        UserLevels::CurrentSaveSlot = 1;
        ASSERT_TRUE(UserLevels::Save(old));

        auto disk = std::make_shared<tgtest::FaultyDisk>();
        disk->refuseWritesWith = d.errnum;
        eng::Files::SetFileSystem(disk);
        EXPECT_FALSE(UserLevels::Save(edited));
        UserLevels::CurrentSaveSlot = 4;  // a new slot whose first save fails
        EXPECT_FALSE(UserLevels::Save(fresh));
        // Two saves failed for the same reason, yet the cause is listed once.
        EXPECT_EQ(eng::SaveTroubles::TakeNew(), std::vector<Cause>{d.cause});
        EXPECT_TRUE(UserLevels::HasUnsaved());

        // The slots answer with what was saved, not with what the disk holds.
        EXPECT_FALSE(std::filesystem::exists(UserLevels::GetLevelFilePath(4)));
        EXPECT_TRUE(UserLevels::Exists(4));
        // Slot 4 has no file, only a level in memory, and still counts as used.
        EXPECT_EQ(UserLevels::FindLastUsedSlot(12), 4);
        EXPECT_EQ(UserLevels::Load(), fresh);
        UserLevels::CurrentSaveSlot = 1;
        EXPECT_EQ(UserLevels::Load(), edited);
        EXPECT_EQ(*disk->ReadFile(UserLevels::GetLevelFilePath(1)), "#@&#\n");

        EXPECT_FALSE(UserLevels::RetryUnsaved()) << "the disk still refuses";
        EXPECT_TRUE(eng::SaveTroubles::TakeNew().empty()) << "each cause is told once";
        disk->refuseWritesWith = 0;
        // One retry writes the levels of both slots, 1 and 4, though the current slot is 1. The
        // refused retry above must therefore have kept them both.
        EXPECT_TRUE(UserLevels::RetryUnsaved());
        EXPECT_FALSE(UserLevels::HasUnsaved());
        EXPECT_EQ(*disk->ReadFile(UserLevels::GetLevelFilePath(1)), "######\n#@--&#\n######\n");
        EXPECT_EQ(*disk->ReadFile(UserLevels::GetLevelFilePath(4)), "#@*&#\n");
    }

    // Deleting a slot also forgets a level kept in memory.
    auto disk = std::make_shared<tgtest::FaultyDisk>();
    disk->refuseWritesWith = ENOSPC;
    eng::Files::SetFileSystem(disk);
    UserLevels::CurrentSaveSlot = 6;
    // Slot 6 has no file, so only the level in memory could make it exist.
    EXPECT_FALSE(UserLevels::Save(fresh));
    EXPECT_TRUE(UserLevels::Delete());
    EXPECT_FALSE(UserLevels::Exists(6));
    EXPECT_FALSE(UserLevels::HasUnsaved());
}

TEST_F(UserLevelsTest, AnUnreadableFileIsKeptAsideBeforeItsSlotIsWrittenAndNeverWrittenOver) {
    UserLevels::CurrentSaveSlot = 2;
    const std::string path = UserLevels::GetLevelFilePath(2);
    testing::WriteText(path, "#@&#\n");
    auto disk = std::make_shared<tgtest::FaultyDisk>();
    disk->unreadable = {path};
    disk->refuseRenames = true;  // a folder where nothing can be moved: the save is held back
    eng::Files::SetFileSystem(disk);
    eng::LogCapture log;
    EXPECT_EQ(UserLevels::Load(), UserLevels::DEFAULT_NEW_LEVEL);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "error while loading user level : cannot open " + path));

    // What fails here is moving the old file aside, and the new level is not written without that.
    EXPECT_FALSE(UserLevels::Save({"#@-&#"}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "could not keep the unreadable " + path + " aside"));
    EXPECT_EQ(eng::SaveTroubles::TakeNew(), std::vector{eng::SaveTroubles::Cause::UNREADABLE});
    EXPECT_EQ(testing::ReadText(path), "#@&#\n");
    // The level kept in memory now takes precedence over the unreadable file, which gave the
    // default level before the save.
    EXPECT_EQ(UserLevels::Load(), std::vector<std::string>{"#@-&#"});

    disk->refuseRenames = false;
    // The retry does the move first and then the write: the old bytes end up under .bad and the
    // new level under the slot's own name.
    EXPECT_TRUE(UserLevels::RetryUnsaved());
    EXPECT_EQ(testing::ReadText(path + ".bad"), "#@&#\n");
    EXPECT_EQ(testing::ReadText(path), "#@-&#\n");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "the unreadable user level is kept as " + path + ".bad"));
}

TEST_F(UserLevelsTest, StaleTempFilesAreClearedAndAPipeIsNotRead) {
    // Covers the first and last slots, which have no level file here, and slot 7, whose level must
    // outlive the clearing of its temp file.
    for (int slot : {0, 7, 11}) testing::WriteText(userDir / ("user_level_" + std::to_string(slot) + ".txt.tmp"), "##");
    testing::WriteText(userDir / "user_level_7.txt", "#@&#\n");
    testing::WriteText(userDir / "notes.txt.tmp", "not ours");
    UserLevels::ClearStaleTempFiles();
    for (int slot : {0, 7, 11})
        EXPECT_FALSE(std::filesystem::exists(userDir / ("user_level_" + std::to_string(slot) + ".txt.tmp"))) << slot;
    EXPECT_TRUE(std::filesystem::exists(userDir / "notes.txt.tmp"));
    UserLevels::CurrentSaveSlot = 7;
    EXPECT_EQ(UserLevels::Load(), std::vector<std::string>{"#@&#"});

    // A pipe in a slot's place would block the editor for ever.
    ASSERT_EQ(::mkfifo(UserLevels::GetLevelFilePath(4).c_str(), 0644), 0);
    UserLevels::CurrentSaveSlot = 4;
    eng::LogCapture log;
    EXPECT_EQ(UserLevels::Load(), UserLevels::DEFAULT_NEW_LEVEL);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "error while loading user level : "));
    EXPECT_TRUE(log.Contains("is not a regular file"));
    ASSERT_TRUE(UserLevels::Save({"#@&#"}));  // the save puts a file in its place
    EXPECT_EQ(UserLevels::Load(), std::vector<std::string>{"#@&#"});
}

TEST_F(UserLevelsTest, SlotsOutsideTheTwelveAreRefused) {
    eng::LogCapture log;
    // The nearest slot on either side of the valid range, and one far beyond it.
    for (int slot : {-1, 12, 1000}) {
        UserLevels::CurrentSaveSlot = slot;
        EXPECT_FALSE(UserLevels::Save({"#@&#"})) << slot;
        EXPECT_EQ(UserLevels::Load(), UserLevels::DEFAULT_NEW_LEVEL) << slot;
        // Unlike deleting a missing file in a valid slot, which succeeds, this is a failure.
        EXPECT_FALSE(UserLevels::Delete()) << slot;
        EXPECT_FALSE(UserLevels::Exists(slot)) << slot;
    }
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "error while saving user level : slot 12 is outside 0..11"));
    EXPECT_FALSE(std::filesystem::exists(userDir / "user_level_12.txt"));
    EXPECT_FALSE(std::filesystem::exists(userDir / "user_level_-1.txt"));
}

}  // namespace
}  // namespace tg
