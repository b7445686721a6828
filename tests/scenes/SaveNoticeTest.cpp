// The notice that tells the player a save failed: each cause once a launch, one at a time,
// on every screen; and what failed saves kept is written again on the way to the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/SaveTroubles.h"
#include "engine/ui/Text.h"
#include "levels/UserLevels.h"
#include "scenes/SaveNotice.h"
#include "support/FaultyDisk.h"
#include "support/HeadlessEngineTest.h"

namespace {

using Cause = eng::SaveTroubles::Cause;
using tg::SaveNotice;

// Reports file troubles to the program-wide list and reads back the text on the notice as
// simulated time passes. The notice is installed on the first scene, takes waiting causes one by
// one and shows each for SHOWN_SECONDS. The second test makes the disk refuse writes, then accept
// them again, to see the kept saves written on an application pause.
class SaveNoticeTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        // Causes count as shown for a whole launch, so without this a cause used by an earlier
        // test would not appear.
        eng::SaveTroubles::ResetForNewLaunch();
        HeadlessEngineTest::SetUp();
        engine->RegisterScene("other", [](eng::Scene&) {});
        notice = SaveNotice::Install(scene());
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        eng::Files::SetFileSystem(nullptr);
        eng::Prefs::CloseForTests();
        tg::UserLevels::ForgetUnsaved();
    }
    // Runs steps of 0.02 s, with one added for the fraction the cast drops: 1.5 seconds gives 75 +
    // 1 = 76 frames. The time run is thus slightly over what was asked.
    void Frames(double seconds) { platform->RunFrames(*engine, static_cast<int>(seconds / 0.02) + 1, 0.02); }
    std::string Shown() const { return notice->IsShown() ? notice->Label->text : ""; }

    // Read again after another scene is loaded, so the notice has to outlive the scene it was
    // installed on.
    SaveNotice* notice = nullptr;
};

TEST_F(SaveNoticeTest, EachCauseIsShownOnceForAFewSecondsOneAfterTheOther) {
    Frames(0.1);
    EXPECT_EQ(Shown(), "") << "nothing failed";
    eng::SaveTroubles::Report(eng::FileTrouble::DISK_FULL);
    Frames(0.1);
    EXPECT_EQ(Shown(), "Progress can't be saved: the disk is full");

    // A second cause waits for the first; the first, reported again, is not shown again.
    eng::SaveTroubles::Report(eng::FileTrouble::READ_ONLY);
    eng::SaveTroubles::Report(eng::FileTrouble::DISK_FULL);
    engine->LoadScene("other");  // the notice stays on the next screen
    // About 0.1 s of the showing has passed, so this stops roughly 0.9 s short of its end. The 1.5
    // s that follow go about 0.6 s past it, into the second cause.
    Frames(SaveNotice::SHOWN_SECONDS - 1);
    EXPECT_EQ(Shown(), "Progress can't be saved: the disk is full");
    Frames(1.5);
    EXPECT_EQ(Shown(), "Progress can't be saved: the folder is read-only");
    Frames(SaveNotice::SHOWN_SECONDS + 1);
    EXPECT_EQ(Shown(), "");

    eng::SaveTroubles::Report(eng::FileTrouble::DISK_FULL);
    // DISK_FULL was reported just before and would come first if it were still allowed, so seeing
    // this text at once shows that it was skipped.
    eng::SaveTroubles::Report(eng::FileTrouble::UNREADABLE);
    Frames(0.1);
    EXPECT_EQ(Shown(), "Progress can't be saved: the file can't be read");
    eng::SaveTroubles::Report(eng::FileTrouble::OTHER);
    Frames(SaveNotice::SHOWN_SECONDS + 0.5);
    EXPECT_EQ(Shown(), "Progress can't be saved: the disk reported an error");
}

TEST_F(SaveNoticeTest, GoingToTheBackgroundWritesWhatFailedSavesKept) {
    const std::filesystem::path dir = std::filesystem::path(TG_BINARY_DIR) / "test_scratch" / "scenes" / "notice";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::Files::SetUserDir(dir.string());
    auto disk = std::make_shared<tgtest::FaultyDisk>();
    // Writes now fail as on a full disk, so both saves below return false and keep their data in
    // memory.
    disk->refuseWritesWith = ENOSPC;
    eng::Files::SetFileSystem(disk);
    eng::Prefs::OpenDefault();
    eng::Prefs::SetInt("DiamondsWon", 12);
    EXPECT_FALSE(eng::Prefs::Save());
    tg::UserLevels::CurrentSaveSlot = 1;
    EXPECT_FALSE(tg::UserLevels::Save({"#@&#"}));

    disk->refuseWritesWith = 0;
    // One pause has to write two separate stores, the preferences and the user level; the flags
    // and the files are checked for both.
    engine->NotifyApplicationPause(true);
    EXPECT_FALSE(eng::Prefs::HasUnsavedChanges());
    EXPECT_FALSE(tg::UserLevels::HasUnsaved());
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));
    EXPECT_TRUE(std::filesystem::exists(dir / "user_level_1.txt"));
}

}  // namespace
