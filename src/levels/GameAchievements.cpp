/*
 * Keeps the total of won diamonds in the preferences; standard exceptions in loading or saving are
 * logged, not passed on.
 */
#include "levels/GameAchievements.h"

#include <exception>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace tg {
namespace {
// The key in the stored preferences: changing it would lose totals already saved.
constexpr const char* kDiamondsWon = "DiamondsWon";
}

void GameAchievements::ResetToDefaults() {
    eng::Log::Info("reset achievements to defaults");
    DiamondsWon = 0;
}

// When reading throws, DiamondsWon keeps the value it had before.
void GameAchievements::Load() {
    try {
        // A total of won diamonds is never negative.
        DiamondsWon = eng::Prefs::GetIntInRange(kDiamondsWon, 0, 0, std::numeric_limits<int32_t>::max());
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("error while loading achievements: ") + e.what());
    }
}

void GameAchievements::Save() {
    try {
        // Set before Prefs::Save, so that the write includes the new total.
        eng::Prefs::SetInt(kDiamondsWon, DiamondsWon);
        if (!eng::Prefs::Save())
            eng::Log::Error("error while saving achievements: could not write " + eng::Prefs::Path());
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("error while saving achievements: ") + e.what());
    }
}

}  // namespace tg
