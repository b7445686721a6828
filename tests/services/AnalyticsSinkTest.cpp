// The local analytics sink: one whole JSON object a line, a torn last line skipped and
// never glued to the next, rotation, the install id and nothing personal, the dependency
// check by switch, and the facility's reports landing in the file once it is ready.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ServicesTestSupport.h"
#include "analytics/GameAnalytics.h"
#include "engine/Log.h"
#include "services/JsonLinesFile.h"
#include "services/LocalAnalyticsClient.h"
#include "services/Worker.h"
#include "support/RecordingAnalyticsClient.h"

namespace {

using nlohmann::json;
using tg::JsonLinesFile;
using tg::LocalAnalyticsClient;

// Writes reports through a local analytics client into a scratch folder and reads the file back,
// so the checks bear on what is on disk rather than on calls made. The worker's clock moves only
// when a test advances it: reports reach the file without that, while the dependency check answers
// only after it. A second client over the same folder plays the next run of the program. The last
// test goes through the static GameAnalytics facility, which holds reports back until that check
// has answered and has to be reset around the test.
class AnalyticsSinkTest : public ::testing::Test {
protected:
    // Built from the client's own constant, so a test can plant something at this path before any
    // client exists and still hit the same file.
    std::string JsonlPath() const { return dir.File(LocalAnalyticsClient::FILE_NAME); }

    // The folder and the worker are fixture members while the sinks are locals of the test bodies,
    // so both outlive each sink that was given them.
    tgtest::ScratchUserDir dir;
    tg::ManualWorker worker;
};

TEST_F(AnalyticsSinkTest, EachReportIsOneObjectALine) {
    LocalAnalyticsClient sink(worker, dir.Path());
    sink.LogEvent("e_p_start_level");
    sink.LogEvent("e_play_adv_caves_lar", "size_won", "4");
    sink.LogScreenView("s_play");
    sink.SetUserProperty("Diamonds", "1 to 99");

    // Read while the sink is still alive and with the worker never advanced: a report has to be on
    // disk by the time its call returns.
    const std::vector<json> lines = JsonLinesFile::Read(JsonlPath());
    ASSERT_EQ(lines.size(), 4u);
    for (const json& l : lines) {
        EXPECT_EQ(l["install"], sink.InstallId());
        ASSERT_TRUE(l["time"].is_string());
        // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
        EXPECT_EQ(l["time"].get<std::string>().size(), 24u) << l["time"];  // 2024-05-01T12:34:56.789Z
    }
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["name"], "e_p_start_level");
    // The value stays the string "4", not a number. The outer parentheses keep the comma inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(lines[1]["params"], (json{{"size_won", "4"}}));
    EXPECT_EQ(lines[2]["kind"], "screen");
    EXPECT_EQ(lines[2]["name"], "s_play");
    EXPECT_EQ(lines[3]["kind"], "user_property");
    EXPECT_EQ(lines[3]["value"], "1 to 99");
}

TEST_F(AnalyticsSinkTest, TheInstallIdIsRandomKeptPerFolderAndNothingPersonalIsWritten) {
    std::string id;
    {
        // The inner scope ends this client before the next is made, so the id can only come back
        // from what was left in the folder.
        LocalAnalyticsClient sink(worker, dir.Path());
        id = sink.InstallId();
        sink.LogEvent("e_start_game");
    }
    // 32 hex digits, 4 bits each: 128 bits.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(LocalAnalyticsClient(worker, dir.Path()).InstallId(), id) << "the same folder keeps its id";

    const std::string other = dir.File("elsewhere");
    std::filesystem::create_directories(other);
    // An id worked out from the machine or the user would come out the same here; a different
    // folder must give a different one.
    EXPECT_NE(LocalAnalyticsClient(worker, other).InstallId(), id);

    const std::string text = tgtest::ReadText(JsonlPath());
    EXPECT_EQ(text.find(dir.Path()), std::string::npos) << "no path";
    // A name of one or two letters could turn up by chance in the hex id or an event name, so it
    // is not looked for. Without USER set the check is left out.
    if (const char* user = std::getenv("USER"); user && std::string(user).size() > 2) {
        EXPECT_EQ(text.find(user), std::string::npos) << "no user name";
    }
    // A closed list of keys: a field newly added to the event line fails here until someone has
    // decided that it is not personal.
    for (const json& l : JsonLinesFile::Read(JsonlPath()))
        for (const auto& [key, value] : l.items())
            EXPECT_TRUE(key == "time" || key == "install" || key == "kind" || key == "name" || key == "params" ||
                        key == "value")
                << key;
}

TEST_F(AnalyticsSinkTest, ATornLastLineIsSkippedAndTheNextObjectStartsALineOfItsOwn) {
    {
        LocalAnalyticsClient sink(worker, dir.Path());
        sink.LogEvent("e_start_game");
    }
    // Neither the object nor the line is ended, so whatever is appended next would join this text.
    tgtest::AppendText(JsonlPath(), R"({"time":"2024-01-01T00:00:00.000Z","kind":"ev)");  // killed mid-line
    ASSERT_EQ(JsonLinesFile::Read(JsonlPath()).size(), 1u);

    // Opening after the torn write is the case under test: written straight on, the new object
    // would be glued to the fragment and neither could be parsed.
    LocalAnalyticsClient sink(worker, dir.Path());
    sink.LogEvent("e_p_retry");
    const std::vector<json> lines = JsonLinesFile::Read(JsonlPath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "e_p_retry");
    // Ending the fragment with a newline would also keep the two apart, but would leave it in the
    // file for good; it has to be removed.
    EXPECT_EQ(tgtest::ReadText(JsonlPath()).find("\"kind\":\"ev\n"), std::string::npos) << "the torn line went";
}

// A disk that fills up: the next write takes only the first bytes it is given, then refuses
// every write until space is back.
class FillingFile : public JsonLinesFile {
public:
    using JsonLinesFile::JsonLinesFile;
    // Set by the test. FILLS lasts for one write and then turns itself into FULL; FULL stays until
    // the test sets ROOM again.
    enum { ROOM, FILLS, FULL } disk = ROOM;

protected:
    // Stands in for the system's write: the count may be less than was asked for, and -1 comes
    // with errno set. In FILLS half the bytes really reach the file, 12 of 24 for instance, which
    // leaves a cut line behind, and the following call is refused.
    ssize_t WriteSome(int fd, const char* data, size_t size) override {
        if (disk == ROOM) return JsonLinesFile::WriteSome(fd, data, size);
        errno = ENOSPC;
        if (disk == FULL) return -1;
        disk = FULL;
        return JsonLinesFile::WriteSome(fd, data, size / 2);
    }
};

TEST_F(AnalyticsSinkTest, ALineTheFullDiskCutShortIsCutOffBeforeTheNextOneIsWritten) {
    FillingFile file(JsonlPath());
    eng::LogCapture log;
    ASSERT_TRUE(file.Append({{"name", "e_start_game"}}));
    file.disk = FillingFile::FILLS;
    // Half of this line is in the file although the append answers false.
    EXPECT_FALSE(file.Append({{"name", "e_show_about"}}));
    // The disk is still full here, so this append must fail as well, without a second error in the
    // log.
    EXPECT_FALSE(file.Append({{"name", "e_show_options"}}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No space left on device"));
    // With space back, the next append has to remove the half line of e_show_about before it
    // writes its own.
    file.disk = FillingFile::ROOM;
    ASSERT_TRUE(file.Append({{"name", "e_exit_game"}}));

    const std::string text = tgtest::ReadText(JsonlPath());
    // The exact bytes are compared, since reading by lines would skip a broken one and hide it.
    EXPECT_EQ(text, "{\"name\":\"e_start_game\"}\n{\"name\":\"e_exit_game\"}\n");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u) << "the refusal is logged once";
}

TEST_F(AnalyticsSinkTest, ABigFileIsMovedAsideAndANewOneBegun) {
    tg::LocalAnalyticsSettings settings;
    // A line with id, time, kind and name takes over 100 bytes, so the twelve below come to more
    // than 1200 and pass this limit.
    settings.RotateAtBytes = 600;
    LocalAnalyticsClient sink(worker, dir.Path(), settings);
    for (int i = 0; i < 12; ++i) sink.LogEvent("e_p_lose_life_" + std::to_string(i));

    const std::string older = dir.File("analytics.1.jsonl");
    // The number goes before the extension.
    EXPECT_EQ(JsonLinesFile::RotatedPath(JsonlPath()), older);
    const auto newer = JsonLinesFile::Read(JsonlPath());
    const auto kept = JsonLinesFile::Read(older);
    EXPECT_FALSE(newer.empty());
    EXPECT_FALSE(kept.empty());
    // The 200 bytes leave room for one line that carries the file past the limit.
    EXPECT_LE(std::filesystem::file_size(JsonlPath()), 600u + 200u);
    EXPECT_EQ(newer.back()["name"], "e_p_lose_life_11");
    // One older file is kept: the lines in both files are the newest ones, in order.
    EXPECT_EQ(kept.back()["name"].get<std::string>(),
              "e_p_lose_life_" + std::to_string(11 - static_cast<int>(newer.size())));
}

TEST_F(AnalyticsSinkTest, AFileThatIsAPipeIsNeverWrittenSoNoReportWaitsForAReader) {
    // The pipe is in place before the sink is made and nothing reads from it. An ordinary open for
    // writing would already wait here, so a sink that tried would hang the test instead of failing
    // it.
    ASSERT_EQ(::mkfifo(JsonlPath().c_str(), 0644), 0);
    eng::LogCapture log;
    LocalAnalyticsClient sink(worker, dir.Path());
    // More than a pipe holds: a writer would block at the 64 KiB mark for good.
    for (int i = 0; i < 1000; ++i) sink.LogEvent("e_p_start_level_with_a_long_name_" + std::to_string(i));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "cannot write the analytics file " + JsonlPath() + ": it is not a plain file"));
    // A thousand refused reports may leave one error, not one each.
    size_t errors = 0;
    for (const auto& l : log.Lines()) errors += l.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1u);
}

TEST_F(AnalyticsSinkTest, TheDependencyCheckAnswersLaterWithTheStatusOfTheSwitchOrTheFolder) {
    struct Case {
        bool fail;
        bool writable;
        bool available;
        const char* name;
    };
    for (const Case& c : {Case{false, true, true, "AVAILABLE"}, Case{true, true, false, "UNAVAILABLE_SET_TO_FAIL"},
                          Case{false, false, false, "UNAVAILABLE_CANNOT_WRITE"}}) {
        // The first two cases share a folder, which create_directories accepts. The nested one is
        // never created, and that is what makes it impossible to write to.
        const std::string folder = dir.File(c.writable ? "ok" : "missing/nested");
        if (c.writable) std::filesystem::create_directories(folder);
        tg::LocalAnalyticsSettings settings;
        settings.FailCheck = c.fail;
        LocalAnalyticsClient sink(worker, folder, settings);
        bool answered = false;
        tg::AnalyticsDependencyStatus status;
        sink.CheckAndFixDependencies([&](const tg::AnalyticsDependencyStatus& s) {
            status = s;
            answered = true;
        });
        EXPECT_FALSE(answered) << "answers later, not at once";
        // Advancing by exactly the set delay must be enough for the answer to come.
        worker.Advance(settings.CheckSeconds);
        ASSERT_TRUE(answered);
        EXPECT_EQ(status.Available, c.available);
        EXPECT_EQ(status.Name, c.name);
    }
}

TEST_F(AnalyticsSinkTest, TheFacilityWritesToTheFileOnceTheCheckHasAnswered) {
    LocalAnalyticsClient sink(worker, dir.Path());
    // The facility's state is static, so what earlier tests left is cleared before the client goes
    // in.
    tg::GameAnalytics::ResetForNewLaunch();
    tg::GameAnalytics::SetClient(&sink);
    tg::GameAnalytics::Screens::SetScreen("s_play");  // starts the check, kept until it answers
    tg::GameAnalytics::Events::SendPlayEventStartLevel();
    // Both no file and an empty file are fine at this point; a line is not.
    EXPECT_FALSE(std::filesystem::exists(JsonlPath()) && !JsonLinesFile::Read(JsonlPath()).empty());
    worker.Advance(1);
    tg::GameAnalytics::Events::SendPlayEventWinPerfect();
    // The facility was given the address of a local client, so its state is cleared before that
    // client goes out of scope.
    tgtest::ForgetAnalytics();

    const auto lines = JsonLinesFile::Read(JsonlPath());
    // The two reports held back come first, in the order they were made, then the one sent after
    // the answer.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "screen");
    EXPECT_EQ(lines[0]["name"], "s_play");
    EXPECT_EQ(lines[1]["name"], "e_p_start_level");
    EXPECT_EQ(lines[2]["name"], "e_p_win_perfect");
}

}  // namespace
