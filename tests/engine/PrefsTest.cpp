/*
 * Runs the preference store against real files in a temporary folder: values are set in memory,
 * Save writes them out, and a second Open of the same path shows what truly reached the disk. The
 * store, the file system in use and the list of save troubles are shared by the whole process, so
 * the fixture resets them around each test. Failures come from swapping in a file system that
 * refuses, tears or counts writes, and setting a null one brings the ordinary disk back. Log
 * captures tell a reported failure from a silent one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>

#include "TempDir.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SaveTroubles.h"
#include "support/CountingDisk.h"
#include "support/FaultyDisk.h"

using namespace eng;
using engtest::ReadText;
using engtest::TempDir;
using engtest::WriteText;

namespace {

// Dies part-way through writing: half the bytes reach the temp file, then the disk fails.
class DyingDisk : public DiskFileSystem {
protected:
    // The base result is dropped, so the caller is told of a failure however the short write went.
    // A 5-byte chunk puts 2 bytes in the file.
    bool WriteChunk(int fd, const char* data, size_t size) override {
        DiskFileSystem::WriteChunk(fd, data, size / 2);
        return false;
    }
};

struct PrefsTest : ::testing::Test {
    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string path = dir.Path("prefs.json");
    void SetUp() override { SaveTroubles::ResetForNewLaunch(); }
    void TearDown() override {
        Files::SetFileSystem(nullptr);
        Prefs::CloseForTests();
    }
};

TEST_F(PrefsTest, ValuesComeBackWithTheTypeStored) {
    Prefs::Open(path);
    EXPECT_FALSE(Prefs::HasKey("option_SfxVolume"));
    EXPECT_EQ(Prefs::GetInt("DiamondsWon", 7), 7);
    Prefs::SetInt("DiamondsWon", 1234);
    Prefs::SetFloat("option_SfxVolume", 0.35f);
    Prefs::SetInt("pack_Intro_unlocked", -3);
    // JSON has no number for NaN, so it needs a form of its own in the file. It is checked with
    // isnan because NaN equals nothing, not even itself.
    Prefs::SetFloat("odd", NAN);
    ASSERT_TRUE(Prefs::Save());
    Prefs::CloseForTests();
    // Closing emptied the memory, so the values read after the next Open can only come from the
    // file.
    EXPECT_FALSE(Prefs::HasKey("DiamondsWon"));

    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("DiamondsWon"), 1234);
    // Compared exactly: the float must survive the trip through text without losing a bit.
    EXPECT_EQ(Prefs::GetFloat("option_SfxVolume"), 0.35f);
    EXPECT_EQ(Prefs::GetInt("pack_Intro_unlocked"), -3);
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("odd")));
    // Asking for the other type answers the default.
    EXPECT_EQ(Prefs::GetFloat("DiamondsWon", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetInt("option_SfxVolume", 9), 9);
    Prefs::DeleteKey("DiamondsWon");
    EXPECT_FALSE(Prefs::HasKey("DiamondsWon"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("option_SfxVolume"));
}

TEST_F(PrefsTest, NothingReachesTheDiskBeforeSave) {
    Prefs::Open(path);
    Prefs::SetInt("a", 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(std::filesystem::exists(path));
    // Saving goes through this temp name, and a save that succeeds leaves none behind.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(PrefsTest, SaveDyingMidWriteKeepsTheOldFile) {
    Prefs::Open(path);
    Prefs::SetInt("DiamondsWon", 10);
    ASSERT_TRUE(Prefs::Save());
    const std::string good = ReadText(path);

    Files::SetFileSystem(std::make_shared<DyingDisk>());
    LogCapture log;
    Prefs::SetInt("DiamondsWon", 11);
    for (int i = 0; i < 300; ++i) Prefs::SetInt("filler_" + std::to_string(i), i);  // more than one chunk
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "error while saving preferences: "));
    EXPECT_EQ(ReadText(path), good);

    Files::SetFileSystem(nullptr);
    WriteText(path + ".tmp", "{\"half");  // what a killed process would leave behind
    // Opening again drops the unsaved 11 and reads the old file, so 10 comes back. The torn temp
    // file is not reported either: the one error counted below is that of the failed save.
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("DiamondsWon"), 10);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));  // cleared at start
}

TEST_F(PrefsTest, AFailedSaveKeepsTheStoreForTheNextSaveAndTellsItsCauseOnce) {
    using Cause = SaveTroubles::Cause;
    const struct {
        int errnum;
        Cause cause;
    } disks[] = {{ENOSPC, Cause::DISK_FULL},
                 {EDQUOT, Cause::DISK_FULL},
                 {EROFS, Cause::READ_ONLY},
                 {EACCES, Cause::READ_ONLY},
                 {EIO, Cause::DISK_ERROR}};
    for (const auto& d : disks) {
        SCOPED_TRACE(d.errnum);
        // Rows share causes: ENOSPC and EDQUOT both expect DISK_FULL as news, so what the row
        // before told must be forgotten first.
        SaveTroubles::ResetForNewLaunch();
        Files::SetFileSystem(nullptr);
        // The row before left a file with DiamondsWon at 40; without this, the last check could
        // pass on old data.
        std::filesystem::remove(path);
        Prefs::Open(path);
        Prefs::SetInt("pack_p_unlocked", 1);
        ASSERT_TRUE(Prefs::Save());

        auto disk = std::make_shared<tgtest::FaultyDisk>();
        disk->refuseWritesWith = d.errnum;
        Files::SetFileSystem(disk);
        Prefs::SetInt("pack_p_unlocked", 2);  // a win
        EXPECT_FALSE(Prefs::Save());
        Prefs::SetInt("DiamondsWon", 40);  // a later win, still refused
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(Prefs::HasUnsavedChanges());
        // Two refused saves give one cause. Taking it empties the list, and the third refusal
        // below does not put it back.
        EXPECT_EQ(SaveTroubles::TakeNew(), std::vector<Cause>{d.cause});
        EXPECT_FALSE(Prefs::SaveIfUnsaved());
        EXPECT_TRUE(SaveTroubles::TakeNew().empty());
        EXPECT_EQ(Prefs::GetInt("pack_p_unlocked"), 2) << "play goes on with what was won";

        disk->refuseWritesWith = 0;
        // True means that nothing is left unsaved, not that a write took place, so the second call
        // also answers true.
        EXPECT_TRUE(Prefs::SaveIfUnsaved());
        EXPECT_FALSE(Prefs::HasUnsavedChanges());
        EXPECT_TRUE(Prefs::SaveIfUnsaved()) << "nothing left to write";
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("pack_p_unlocked"), 2);
        EXPECT_EQ(Prefs::GetInt("DiamondsWon"), 40);
    }
}

TEST_F(PrefsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    WriteText(path, "{\"DiamondsWon\": {\"i\": 900}}");
    auto disk = std::make_shared<tgtest::FaultyDisk>();
    disk->unreadable = {path};
    Files::SetFileSystem(disk);
    LogCapture log;
    Prefs::Open(path);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "error while loading preferences: cannot open " + path));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nothing is saved over " + path + " while it cannot be read"));
    EXPECT_TRUE(Prefs::IsHeldBack());
    EXPECT_EQ(SaveTroubles::TakeNew(), std::vector{SaveTroubles::Cause::UNREADABLE});
    EXPECT_EQ(Prefs::GetInt("DiamondsWon"), 0);

    Prefs::SetInt("DiamondsWon", 3);
    // The store never saw the 900 still in the file, and writing 3 would destroy it. Both ways of
    // saving refuse, while the 3 stays in memory for later.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::SaveIfUnsaved());
    EXPECT_TRUE(log.Contains(LogLevel::Error, path + " could not be read, so it is not written over"));
    EXPECT_EQ(ReadText(path), "{\"DiamondsWon\": {\"i\": 900}}");
    // Unreadable is not corrupt: the file stays under its own name instead of being set aside.
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));

    // Once the player has moved it away, the store is written.
    std::filesystem::rename(path, dir.Path("progress-kept.json"));
    // The faulty disk still lists path as unreadable; the hold ends because no file is there any
    // more to lose.
    EXPECT_TRUE(Prefs::SaveIfUnsaved());
    Files::SetFileSystem(nullptr);
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("DiamondsWon"), 3);
}

TEST_F(PrefsTest, EveryCorruptFileIsKeptAsideUpToAFew) {
    std::vector<std::string> kept;
    // Goes two past the limit. Were the limit 3, rounds 1 to 3 would fill the names and rounds 4
    // and 5 would each replace the third, leaving texts 1, 2 and 5.
    for (int n = 1; n <= Prefs::MAX_SET_ASIDE + 2; ++n) {
        const std::string text = "{\"broken number " + std::to_string(n);
        WriteText(path, text);
        LogCapture log;
        Prefs::Open(path);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "error while loading preferences: ")) << n;
        EXPECT_FALSE(std::filesystem::exists(path)) << n;
        if (n <= Prefs::MAX_SET_ASIDE)
            kept.push_back(text);
        else
            kept.back() = text;  // once all are taken the newest replaces the last
    }
    EXPECT_EQ(Prefs::SetAsidePath(path, 1), path + ".bad");
    EXPECT_EQ(Prefs::SetAsidePath(path, 2), path + ".bad.2");
    for (int n = 1; n <= Prefs::MAX_SET_ASIDE; ++n)
        EXPECT_EQ(ReadText(Prefs::SetAsidePath(path, n)), kept[static_cast<size_t>(n - 1)]) << n;
    EXPECT_FALSE(std::filesystem::exists(Prefs::SetAsidePath(path, Prefs::MAX_SET_ASIDE + 1)));
}

TEST_F(PrefsTest, APipeADeviceOrAFolderIsRefusedUnreadAndReplacedBySaving) {
    struct Case {
        const char* what;
        // An ASSERT in a lambda leaves only the lambda, so a failed make does not end the test by
        // itself.
        std::function<void()> make;
    } cases[] = {
        {"pipe with no writer", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"link to an endless device", [&] { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
        {"link to an empty device", [&] { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); }},
    };
    for (const auto& c : cases) {
        // Removes the link itself, never the device it points to.
        std::filesystem::remove(path);
        c.make();
        LogCapture log;
        Prefs::Open(path);  // would block or run out of memory if the file were read
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a regular file")) << c.what;
        EXPECT_EQ(Prefs::GetInt("a", 7), 7) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path + ".bad")) << c.what;
        Prefs::SetInt("a", 3);
        ASSERT_TRUE(Prefs::Save()) << c.what;
        // symlink_status looks at the path without following it, so a save that wrote through the
        // link would be caught here.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << c.what;
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("a"), 3) << c.what;
    }

    // A folder cannot be replaced: the save fails and says so.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    LogCapture log;
    Prefs::Open(path);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a regular file"));
    // Nothing was set, yet Save still tries to write, and a file cannot take the place of a
    // folder.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(PrefsTest, ABatchWritesOnceWhenTheLastOneEnds) {
    auto disk = std::make_shared<tgtest::CountingDisk>();
    Files::SetFileSystem(disk);
    Prefs::Open(path);
    {
        Prefs::Batch outer;
        Prefs::SetInt("a", 1);
        // Inside a batch, true only means that the request was noted; the write waits for the
        // outermost batch to end.
        EXPECT_TRUE(Prefs::Save());
        {
            Prefs::Batch inner;
            Prefs::SetInt("b", 2);
            EXPECT_TRUE(Prefs::Save());
        }
        // The inner batch has ended, but the outer one still holds the write back.
        EXPECT_EQ(disk->writes, 0);
        EXPECT_FALSE(std::filesystem::exists(path));
        Prefs::SetInt("c", 3);
        Prefs::Save();
    }
    EXPECT_EQ(disk->writes, 1);
    Prefs::Open(path);
    // A missing key reads as 0, so the sum falls short of 6 if the single write lost one of them.
    EXPECT_EQ(Prefs::GetInt("a") + Prefs::GetInt("b") + Prefs::GetInt("c"), 6);

    // A batch in which nothing asked for a save writes nothing.
    { Prefs::Batch idle; }
    EXPECT_EQ(disk->writes, 1);
    Prefs::Save();
    EXPECT_EQ(disk->writes, 2);
}

TEST_F(PrefsTest, CorruptFileIsSetAsideAndDefaultsUsed) {
    // Each value must be an object with exactly one type key and a fitting value. The two huge
    // integers do not fit an int: 18446744073709551615 is 64 one bits, which cut down to an int
    // gives -1.
    const std::string corrupt[] = {
        "{\"DiamondsWon\": {\"i\": 5",                 // cut short
        "[1, 2]",                                      // not an object
        "{\"a\": {\"i\": 5}, \"b\": {\"i\": \"x\"}}",  // one bad value condemns the file
        "{\"a\": {\"i\": 1.5}}",
        "{\"a\": {\"f\": true}}",
        "{\"a\": {\"s\": 1}}",
        "{\"a\": 3}",
        "{\"a\": {\"i\": 1, \"f\": 2}}",
        "{\"a\": {\"i\": 99999999999}}",
        "{\"a\": {\"i\": 18446744073709551615}}",  // once read back as -1
        "",
    };
    for (const std::string& text : corrupt) {
        WriteText(path, text);
        // Frees the first name; otherwise the second text would go to .bad.2 and the check of .bad
        // would read the first one.
        std::filesystem::remove(path + ".bad");
        LogCapture log;
        Prefs::Open(path);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "error while loading preferences: ")) << text;
        EXPECT_FALSE(Prefs::HasKey("a")) << text;
        EXPECT_EQ(ReadText(path + ".bad"), text);
        EXPECT_FALSE(std::filesystem::exists(path));
        Prefs::SetInt("a", 2);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("a"), 2) << text;
        // The capture spans both opens, so the file saved after the corrupt one must load without
        // an error.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

TEST_F(PrefsTest, OpenDefaultUsesTheUserFolder) {
    Files::SetUserDir(dir.Path());
    Prefs::OpenDefault();
    EXPECT_EQ(Prefs::Path(), path);
    // The setting outlives this test but the temporary folder does not, so later tests must not be
    // left pointing at it.
    Files::SetUserDir(".");
}

}  // namespace
