// The local game services: a sign-in that answers late (or fails), score reports kept as
// each day's best, and the leaderboard view: best first, the newest day marked.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/Log.h"
#include "engine/SaveTroubles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/LeaderboardTable.h"
#include "services/LocalGameServices.h"
#include "services/Worker.h"
#include "support/FaultyDisk.h"
#include "support/HeadlessEngineTest.h"

namespace {

using tg::leaderboard_diamonds;
using tg::LeaderboardTable;
using tg::LocalGameServices;

// Runs the local game services with a clock advanced by hand, a date the test can set and a
// scratch folder. A score passes from sign-in through ReportScore into the table file, which the
// tests read back with LeaderboardTable::Load or see as rows in the leaderboard view. Sign-in
// comes first: before it a report is refused and the view does not open. Disk failures are played
// by swapping the engine's file system, and one test uses a real worker thread to see where the
// answer comes from.
struct SignInAnswer {
    bool answered = false;
    bool success = false;
    std::string error;
};

class LocalGameServicesTest : public HeadlessEngineTest {
protected:
    std::unique_ptr<LocalGameServices> Make(bool signInFails = false) {
        tg::LocalGameServicesSettings settings;
        settings.SignInFails = signInFails;
        // Asks for the fixture's date at each call, so a test can move to another day after the
        // service has been made.
        settings.Today = [this] { return today; };
        auto s = std::make_unique<LocalGameServices>(worker, dir.Path(), settings);
        s->Initialize({});
        return s;
    }
    // Only starts the sign-in. The result lands in the fixture's answer once the worker has been
    // advanced far enough; until then answered stays false.
    SignInAnswer* SignIn(LocalGameServices& s) {
        s.SignIn([this](bool ok, const std::string& error) { answer = {true, ok, error}; });
        return &answer;
    }
    // Returns void because ASSERT_TRUE needs it. A failure here ends this helper but not the test
    // that called it.
    void SignedIn(LocalGameServices& s) {
        SignIn(s);
        worker.Advance(1);
        ASSERT_TRUE(s.IsSignedIn());
    }
    // Gives 1 for a score accepted, 0 for one refused and -1 if no answer came. The callback
    // writes to a local by reference, so the answer has to come within the second advanced here.
    int Report(LocalGameServices& s, int64_t score, const std::string& board = leaderboard_diamonds) {
        int result = -1;
        s.ReportScore(score, board, [&](bool ok) { result = ok; });
        worker.Advance(1);
        return result;
    }

    tgtest::ScratchUserDir dir;
    tg::ManualWorker worker;
    std::string today = "2024-05-01";
    SignInAnswer answer;
    // As a member it is in place before a test makes its service, so messages from the constructor
    // and Initialize are caught too.
    eng::LogCapture log;
};

TEST_F(LocalGameServicesTest, SignInAnswersAfterAShortDelay) {
    auto s = Make();
    SignIn(*s);
    // Still silent at 0.5 s and answered at 0.5 + 0.3 = 0.8 s, so the default delay must lie
    // between the two.
    worker.Advance(0.5);
    EXPECT_FALSE(answer.answered);
    EXPECT_FALSE(s->IsSignedIn());
    worker.Advance(0.3);
    EXPECT_TRUE(answer.answered);
    EXPECT_TRUE(answer.success);
    EXPECT_TRUE(s->IsSignedIn());
}

TEST_F(LocalGameServicesTest, ASignInSetToFailAnswersWithAReasonAndStaysSignedOut) {
    auto s = Make(true);
    SignIn(*s);
    worker.Advance(1);
    EXPECT_TRUE(answer.answered);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.error, "the local sign-in is set to fail (--sign-in fail)");
    EXPECT_FALSE(s->IsSignedIn());
}

TEST(LocalGameServicesThreads, TheSignInAnswerComesFromTheServiceThread) {
    tgtest::ScratchUserDir dir;
    tg::ThreadWorker worker;
    tg::LocalGameServicesSettings settings;
    // This test waits in real time, so the delay is cut to 10 ms.
    settings.SignInSeconds = 0.01;
    LocalGameServices s(worker, dir.Path(), settings);
    std::atomic<bool> answered{false};
    std::thread::id on;
    s.SignIn([&](bool, const std::string&) {
        // Stored before the atomic flag is set: once the test thread sees the flag, it can read
        // the id without a race.
        on = std::this_thread::get_id();
        answered = true;
    });
    // Gives up after about a second (500 waits of 2 ms), so an answer that never comes fails the
    // test instead of hanging it.
    for (int i = 0; i < 500 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(answered);
    EXPECT_NE(on, std::this_thread::get_id());
}

TEST_F(LocalGameServicesTest, ScoresAreKeptAsEachDaysBestOnceSignedIn) {
    auto s = Make();
    EXPECT_EQ(Report(*s, 10), 0) << "not signed in yet";
    SignedIn(*s);
    // A board the service does not know is refused even when signed in.
    EXPECT_EQ(Report(*s, 10, "another board"), 0);
    EXPECT_EQ(Report(*s, 40), 1);
    // A score below the day's best is still answered with success; it just does not replace the
    // 40.
    EXPECT_EQ(Report(*s, 25), 1);
    today = "2024-05-02";
    EXPECT_EQ(Report(*s, 30), 1);

    const auto rows = LeaderboardTable::Load(s->TablePath()).BestFirst();
    // Three accepted reports over two days make two rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Date, "2024-05-01");
    EXPECT_EQ(rows[0].Best, 40);
    EXPECT_EQ(rows[1].Best, 30);
}

TEST(LeaderboardTableTest, BestFirstNewerFirstOnATieAndTheNewestDay) {
    LeaderboardTable t;
    // Recorded out of order on purpose. 03-03 keeps 90 over the later 70, the two days at 50 come
    // newer first, and the newest date is 03-05 although it has the lowest score and was not the
    // last one recorded.
    t.Record("2024-03-02", 50);
    t.Record("2024-03-01", 50);
    t.Record("2024-03-05", 20);
    t.Record("2024-03-03", 90);
    t.Record("2024-03-03", 70);
    std::vector<std::string> order;
    for (const auto& r : t.BestFirst()) order.push_back(r.Date + "=" + std::to_string(r.Best));
    EXPECT_EQ(order, (std::vector<std::string>{"2024-03-03=90", "2024-03-02=50", "2024-03-01=50", "2024-03-05=20"}));
    EXPECT_EQ(t.NewestDate(), "2024-03-05");
}

TEST_F(LocalGameServicesTest, AnUnreadableTableIsLoggedAndStartsEmpty) {
    tgtest::AppendText(dir.File(LocalGameServices::FILE_NAME), "{ not json");
    // Bad content gives an empty table and a warning rather than a failure, so the caller goes on
    // as with a first start.
    EXPECT_TRUE(LeaderboardTable::Load(dir.File(LocalGameServices::FILE_NAME)).Empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "is unreadable"));
}

TEST_F(LocalGameServicesTest, AScoreNeverWritesOverATableItCouldNotUse) {
    using Cause = eng::SaveTroubles::Cause;
    const std::string path = dir.File(LocalGameServices::FILE_NAME);
    // Its 70 beats the 40 reported below, so losing the old table would show.
    const std::string good = R"({"days": [{"date": "2024-04-30", "best": 70}]})";
    // Damaged bytes can be moved aside and a new table begun, so that report succeeds and the
    // player is told nothing. In the other cases the stored table may be sound, so it must stay
    // untouched, the report fails and the player hears the cause.
    struct Case {
        const char* what;
        std::string stored;       // what stands in the file before the report
        bool unreadable;          // the file is there, its bytes cannot be had
        int refuseWritesWith;     // the disk's answer to writes
        int reported;             // the answer to the report
        std::string keptAside;    // what leaderboard.json.bad holds afterwards
        std::vector<Cause> told;  // what the player is told
    } cases[] = {
        {"damaged", "{ not json", false, 0, 1, "{ not json", {}},
        {"unreadable", good, true, 0, 0, "", {Cause::UNREADABLE}},
        {"disk full", good, false, ENOSPC, 0, "", {Cause::DISK_FULL}},
        {"read-only", good, false, EROFS, 0, "", {Cause::READ_ONLY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The troubles are kept in static state; without this a case could be handed those of the
        // one before.
        eng::SaveTroubles::ResetForNewLaunch();
        // The damaged case leaves this file behind, and the later cases expect nothing there.
        std::filesystem::remove(path + ".bad");
        // Stored before the faulty disk goes in, so that the setup is not itself refused.
        tgtest::WriteText(path, c.stored);
        auto disk = std::make_shared<tgtest::FaultyDisk>();
        if (c.unreadable) disk->unreadable = {path};
        disk->refuseWritesWith = c.refuseWritesWith;
        // Installed before the service is made, so its start-up, loading and saving all meet the
        // same disk.
        eng::Files::SetFileSystem(disk);
        auto s = Make();
        SignedIn(*s);
        EXPECT_EQ(Report(*s, 40), c.reported);
        EXPECT_EQ(eng::SaveTroubles::TakeNew(), c.told);
        // Taken out again before the results are read, or the unreadable case would get in the way
        // of its own checks.
        eng::Files::SetFileSystem(nullptr);
        EXPECT_EQ(tgtest::ReadText(path + ".bad"), c.keptAside);
        if (c.reported) {
            const auto rows = LeaderboardTable::Load(path).BestFirst();
            // A single row of 40: the new table starts from nothing and takes over no part of the
            // damaged text.
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].Best, 40);
        } else {
            EXPECT_EQ(tgtest::ReadText(path), c.stored) << "left as it was";
        }
    }
    // The log spans all the cases, so these two messages are looked for once, after the loop.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "the damaged local leaderboard is kept as " + path + ".bad"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, path + " could not be read, so it is not written over"));
}

TEST_F(LocalGameServicesTest, TheTempFileOfAKilledSaveIsClearedAtStart) {
    const std::string path = dir.File(LocalGameServices::FILE_NAME);
    // Text broken off in the middle of a key, as a save killed while writing would leave it.
    tgtest::WriteText(path + ".tmp", "{\"days\": [{\"da");
    auto s = Make();
    // Making and initializing the service is enough; no sign-in or report is needed for the
    // clean-up.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "removed the temp file of an unfinished save of " + path));
}

TEST_F(LocalGameServicesTest, ATotalNoGameWroteIsSkippedAndTheOthersKept) {
    // 2^64 - 1 would read as -1; no count of diamonds is negative.
    tgtest::AppendText(dir.File(LocalGameServices::FILE_NAME),
                       R"({"days": [{"date": "2024-05-01", "best": 18446744073709551615},
                                    {"date": "2024-05-02", "best": -3},
                                    {"date": "2024-05-03", "best": 9223372036854775807},
                                    {"date": "2024-05-04", "best": 0}]})");
    std::vector<std::string> rows;
    for (const auto& r : LeaderboardTable::Load(dir.File(LocalGameServices::FILE_NAME)).BestFirst())
        rows.push_back(r.Date + "=" + std::to_string(r.Best));
    // 9223372036854775807 is 2^63 - 1, the largest value a signed 64-bit total can hold, and 0 is
    // the smallest allowed, so both ends of the range are kept.
    EXPECT_EQ(rows, (std::vector<std::string>{"2024-05-03=9223372036854775807", "2024-05-04=0"}));
    // The warning shows the number as it stands in the file, not the -1 it would wrap to.
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Warning, "holds a total of 18446744073709551615 for \"2024-05-01\": skipped"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "holds a total of -3 for \"2024-05-02\": skipped"));
}

TEST_F(LocalGameServicesTest, TheLeaderboardViewListsTheBestDaysWithTheNewestMarked) {
    auto s = Make();
    s->ShowLeaderboard(leaderboard_diamonds);
    EXPECT_EQ(scene().Find("Leaderboard"), nullptr) << "not before signing in";
    SignedIn(*s);
    // The days come in the order 1, 3, 2, so the newest is neither the last reported nor the best.
    for (const auto& [day, score] :
         std::vector<std::pair<std::string, int>>{{"2024-05-01", 120}, {"2024-05-03", 80}, {"2024-05-02", 200}}) {
        today = day;
        Report(*s, score);
    }
    s->ShowLeaderboard(leaderboard_diamonds);
    eng::GameObject* view = scene().Find("Leaderboard");
    ASSERT_NE(view, nullptr);
    std::vector<std::string> rows;
    // A missing row is passed over, so it shows as a shorter list in the comparison instead of a
    // null dereference.
    for (int i = 1; i <= 3; ++i)
        if (eng::GameObject* row = scene().Find("LeaderboardRow " + std::to_string(i)))
            rows.push_back(row->GetComponent<eng::ui::Text>()->text);
    // Sorted by score: 200, 120, 80. The mark follows the date, so it lands on the last row,
    // 2024-05-03.
    EXPECT_EQ(rows, (std::vector<std::string>{"1.   2024-05-02      200", "2.   2024-05-01      120",
                                              "3.   2024-05-03      80   < newest"}));
    scene().Find("LeaderboardCloseButton")->GetComponent<eng::ui::Button>()->Press();
    // The view is looked for only after a frame has run, which gives the engine the chance to
    // remove it.
    platform->RunFrames(*engine, 1);
    EXPECT_EQ(scene().Find("Leaderboard"), nullptr);
}

}  // namespace
