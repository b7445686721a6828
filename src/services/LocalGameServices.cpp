/*
 * Answers sign-in through the worker and keeps reported scores in the leaderboard file. Scores and
 * the leaderboard view are refused until a sign-in task has set the signed-in flag. The file is
 * the only lasting copy of the table: each report loads it, merges the score and saves it on the
 * calling thread, and the view loads it afresh. Both take the table's lock around their file work,
 * while the answer to a report is posted to the worker.
 */
#include "services/LocalGameServices.h"

#include <ctime>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SaveTroubles.h"
#include "services/LeaderboardTable.h"
#include "services/ServiceOverlay.h"
#include "services/Worker.h"

namespace tg {

LocalGameServices::LocalGameServices(Worker& worker, const std::string& userDir, LocalGameServicesSettings settings)
    : _worker(worker), _settings(std::move(settings)), _tablePath(userDir + "/" + FILE_NAME) {
    // Filled in once here so that RecordScore can call it without a test.
    if (!_settings.Today) _settings.Today = &LocalDate;
    // Done before this object can start a save of its own, so the temp file found is a leftover.
    if (eng::Files::ClearStaleTemp(_tablePath))
        eng::Log::Info("removed the temp file of an unfinished save of " + _tablePath);
}

std::string LocalGameServices::LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The local calendar decides when a new row begins. The zero-padded form is needed because the
    // table compares dates as text; its 10 characters and terminator fit the 16.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

void LocalGameServices::Initialize(const GameServicesConfig& /*config*/) {
    if (_initialized) return;
    _initialized = true;
    eng::Log::Info(std::string("local game services: started, sign-in ") +
                   (_settings.SignInFails ? "set to fail" : "answers after a short delay"));
}

void LocalGameServices::SignIn(std::function<void(bool success, const std::string& error)> answer) {
    if (_debugLog) eng::Log::Info("local game services: signing in");
    // The task uses this, so it must not run after the object is gone; LocalServices stops the
    // worker first for that reason.
    _worker.Post(_settings.SignInSeconds, [this, answer = std::move(answer)] {
        if (_settings.SignInFails) {
            if (answer) answer(false, "the local sign-in is set to fail (--sign-in fail)");
            return;
        }
        // Set before the answer, so a callback that at once reports a score or opens the
        // leaderboard gets past the sign-in test. The flag is atomic because a worker thread may
        // set it while the game reads it.
        _signedIn = true;
        if (answer) answer(true, "");
    });
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool success)> answer) {
    // Stays false for a refused report, which is then answered by the same delayed route as a kept
    // or failed one.
    bool ok = false;
    if (!_signedIn) {
        eng::Log::Warning("local game services: a score was reported before signing in");
    } else if (leaderboardId != leaderboard_diamonds) {
        eng::Log::Warning("local game services: no leaderboard named " + leaderboardId);
    } else {
        // The lock spans load, merge and save together; otherwise two reports could both start
        // from the old table and the later save would drop the other's score.
        std::lock_guard lock(_tableMutex);
        ok = RecordScore(score);
    }
    // Captures only the answer and the result, not this, so the task does not touch the object.
    _worker.Post(0.1, [answer = std::move(answer), ok] {
        if (answer) answer(ok);
    });
}

bool LocalGameServices::RecordScore(int64_t score) {
    LeaderboardTable::FileState state = LeaderboardTable::FileState::FINE;
    // A missing file loads as FINE and empty, so the first score goes straight on to create it.
    LeaderboardTable table = LeaderboardTable::Load(_tablePath, &state);
    // The totals of earlier days may be in a file that could not be read: it is never written
    // over. A damaged one is kept aside, as the preferences are, and a new table begun.
    if (state == LeaderboardTable::FileState::UNREADABLE) {
        eng::Log::Error("local game services: cannot save the leaderboard: " + _tablePath +
                        " could not be read, so it is not written over");
        eng::SaveTroubles::Report(eng::SaveTroubles::Cause::UNREADABLE);
        return false;
    }
    if (state == LeaderboardTable::FileState::DAMAGED) {
        std::string aside;
        // The move must succeed before going on, because Save below writes to the same path. The
        // table is already the empty one Load returned, so the new file starts with today's row
        // alone.
        if (!eng::Files::SetAside(_tablePath, &aside)) {
            eng::Log::Error("local game services: cannot save the leaderboard: cannot keep the damaged " + _tablePath +
                            " aside as " + aside);
            eng::SaveTroubles::Report(eng::SaveTroubles::Cause::UNREADABLE);
            return false;
        }
        eng::Log::Warning("the damaged local leaderboard is kept as " + aside);
    }
    // A score below today's best still succeeds: with 120 stored, a report of 90 leaves 120,
    // writes the file again and returns true.
    table.Record(_settings.Today(), score);
    std::string error;
    eng::FileTrouble trouble = eng::FileTrouble::NONE;
    if (table.Save(_tablePath, &error, &trouble)) return true;
    eng::Log::Error("local game services: cannot save the leaderboard: " + error);
    // A failed save that named no cause is reported as OTHER, so that NONE is never passed on as a
    // trouble.
    eng::SaveTroubles::Report(trouble == eng::FileTrouble::NONE ? eng::FileTrouble::OTHER : trouble);
    return false;
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId) {
    if (!_signedIn) {
        eng::Log::Warning("local game services: sign in before opening the leaderboard");
        return;
    }
    // Without an engine there is no active scene to draw in.
    if (!eng::Engine::Exists()) return;
    LeaderboardTable table;
    {
        // The lock is held for the read only, so a score report does not wait while the view is
        // built.
        std::lock_guard lock(_tableMutex);
        table = LeaderboardTable::Load(_tablePath);
    }
    if (_debugLog) eng::Log::Info("local game services: showing the leaderboard " + leaderboardId);
    ServiceOverlay o = ServiceOverlay::Build(eng::Engine::It().ActiveScene(), "Leaderboard", "LEADERBOARD", {760, 600});
    o.AddLabel("LeaderboardNote", "your best diamond totals, by day", {0, 170}, {680, 40}, 26, {0.8f, 0.8f, 0.85f, 1});
    if (table.Empty()) {
        o.AddLabel("LeaderboardEmpty", "no totals yet: win a level first", {0, 0}, {680, 50}, 30);
        // The overlay stays on screen: o only points at its objects, and its going out of scope
        // closes nothing.
        return;
    }
    // Looked up over the whole table, not just the rows shown: when the newest day ranks below the
    // last shown row, no row is marked.
    const std::string newest = table.NewestDate();
    const std::vector<LeaderboardTable::Row> rows = table.BestFirst();
    // Rows are 42 high and 46 apart, leaving a gap of 4: the first is centred at 110 and the
    // eighth at 110 - 7 * 46 = -212, inside the panel's lower edge at -300.
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(SHOWN_ROWS); ++i) {
        const bool isNewest = rows[i].Date == newest;
        std::string line = std::to_string(i + 1) + ".   " + rows[i].Date + "      " + std::to_string(rows[i].Best);
        if (isNewest) line += "   < newest";
        o.AddLabel("LeaderboardRow " + std::to_string(i + 1), line, {0, 110 - 46.f * static_cast<float>(i)}, {680, 42},
                   30, isNewest ? eng::Color{0.3f, 1, 1, 1} : eng::Color::White());
    }
}

}  // namespace tg
