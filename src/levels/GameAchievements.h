#pragma once
// The one lasting achievement: the total of diamonds of every won level.
#include <cstdint>

namespace tg {

class GameAchievements {
public:
    static inline int32_t DiamondsWon = 0;

    // Sets the total to 0; does not save.
    static void ResetToDefaults();
    static void Load();
    // Writes the total, then the storage file.
    static void Save();
};

}  // namespace tg
