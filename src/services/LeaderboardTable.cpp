/*
 * Holds one best score per date in memory and moves that table to and from a JSON file shaped as
 * {"days": [{"date": ..., "best": ...}]}. Load passes each accepted entry through Record, so a
 * date repeated in the file ends as one row with its highest total. Rows are ordered only in the
 * copy BestFirst makes, which Save also writes. There is no lock here: whoever loads, changes and
 * saves one file from several threads must serialise the whole sequence.
 */
#include "services/LeaderboardTable.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace tg {

void LeaderboardTable::Record(const std::string& date, int64_t score) {
    // One row per date is kept by this search: 120 and then 90 for the same date leaves 120, and a
    // later 150 replaces it.
    for (Row& row : _rows)
        if (row.Date == date) {
            row.Best = std::max(row.Best, score);
            return;
        }
    _rows.push_back({date, score});
}

std::vector<LeaderboardTable::Row> LeaderboardTable::BestFirst() const {
    std::vector<Row> rows = _rows;
    // Dates are unique in the table, so the tie-break settles every pair and std::sort need not be
    // stable.
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.Best != b.Best ? a.Best > b.Best : a.Date > b.Date; });
    return rows;
}

std::string LeaderboardTable::NewestDate() const {
    std::string newest;
    // Text order is date order only while dates are zero-padded, year first: "2024-10-01" sorts
    // after "2024-09-30".
    for (const Row& row : _rows) newest = std::max(newest, row.Date);
    return newest;
}

LeaderboardTable LeaderboardTable::Load(const std::string& path, FileState* state) {
    LeaderboardTable table;
    if (state) *state = FileState::FINE;
    std::string error;
    eng::FileTrouble trouble = eng::FileTrouble::NONE;
    const auto text = eng::Files::System().ReadFile(path, &error, &trouble);
    if (!text) {
        // A missing file is the normal first run: no warning, and the state stays FINE, so the
        // caller may create it.
        if (trouble == eng::FileTrouble::MISSING) return table;
        eng::Log::Warning("the local leaderboard cannot be read: " + error);
        if (state) *state = trouble == eng::FileTrouble::UNREADABLE ? FileState::UNREADABLE : FileState::DAMAGED;
        return table;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("days") || !doc["days"].is_array()) {
        eng::Log::Warning("the local leaderboard " + path + " is unreadable: starting an empty one");
        if (state) *state = FileState::DAMAGED;
        return table;
    }
    for (const nlohmann::json& day : doc["days"]) {
        // An absent key yields null here and fails the type test, so the const lookups below only
        // meet keys that exist.
        if (!day.is_object() || !day.value("date", nlohmann::json()).is_string() ||
            !day.value("best", nlohmann::json()).is_number_integer())
            continue;
        // A total is a count of diamonds: one below 0, or past what the table holds (which
        // would read as a negative one), is no total the game wrote.
        const nlohmann::json& best = day["best"];
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // kind gets its own test: 9223372036854775808 and -5 are skipped, 0 is kept.
        if (best.is_number_unsigned() ? best.get<uint64_t>() > INT64_MAX : best.get<int64_t>() < 0) {
            eng::Log::Warning("the local leaderboard " + path + " holds a total of " + best.dump() + " for " +
                              day["date"].dump() + ": skipped");
            continue;
        }
        table.Record(day["date"].get<std::string>(), best.get<int64_t>());
    }
    return table;
}

bool LeaderboardTable::Save(const std::string& path, std::string* error, eng::FileTrouble* trouble) const {
    nlohmann::json days = nlohmann::json::array();
    for (const Row& row : BestFirst()) days.push_back({{"date", row.Date}, {"best", row.Best}});
    return eng::Files::System().WriteFileAtomic(path, nlohmann::json{{"days", days}}.dump(2) + "\n", error, trouble);
}

}  // namespace tg
