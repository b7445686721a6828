#pragma once
// The local leaderboard: the player's own best diamond total of each day, kept in a JSON
// file of the per-user folder (written atomically).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Files.h"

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

    // How the file stood when it was read.
    enum class FileState { FINE, DAMAGED, UNREADABLE };

    // A missing file gives an empty table; a corrupt one is logged and read as empty, and so
    // is one that cannot be read at all (state, when given, tells them apart).
    static LeaderboardTable Load(const std::string& path, FileState* state = nullptr);
    bool Save(const std::string& path, std::string* error, eng::FileTrouble* trouble = nullptr) const;

private:
    std::vector<Row> _rows;  // one per day, in no particular order
};

}  // namespace tg
