#pragma once
// The local leaderboard: the player's own best diamond total of each day, kept in a JSON
// file of the per-user folder (written atomically).
#include <cstdint>
#include <string>
#include <vector>

namespace tg {

class LeaderboardTable {
public:
    struct Row {
        std::string Date;  // "2024-05-01"
        int64_t Best = 0;
    };

    // Keeps score as the day's best if it beats the day's earlier best.
    void Record(const std::string& date, int64_t score);
    // Best first; among equal totals the newer day first.
    std::vector<Row> BestFirst() const;
    // The latest day in the table ("" when empty).
    std::string NewestDate() const;
    bool Empty() const { return _rows.empty(); }

    // A missing file gives an empty table; a corrupt one is logged and read as empty.
    static LeaderboardTable Load(const std::string& path);
    bool Save(const std::string& path, std::string* error) const;

private:
    std::vector<Row> _rows;  // one per day, in no particular order
};

}  // namespace tg
