#pragma once
// The authored values of the main menu, read from assets/main_menu.json: the bonus roulette,
// the reward panel's tips, the about panel's comments on the diamond total, and the level
// buttons' colours. A file that cannot be used is logged and these defaults play on.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "menus/AboutPanel.h"
#include "menus/RewardBonusSlot.h"

namespace tg {

struct MainMenuData {
    static constexpr const char* FILE_NAME = "main_menu.json";

    std::vector<RewardBonusSlot> RewardBonusRoulette{{1, RewardBonusType::TIMER, 30}};
    std::vector<std::string> Tips{"Boulders fall: never stand below one."};
    std::vector<AchievementFlavorText> DiamondsWonFlavors;
    AchievementFlavorText DiamondsWonFlavorsLastComment{0, "A true diamond hunter!"};
    eng::Color LockedTint{0.45f, 0.45f, 0.5f, 1};
    eng::Color ReplayTint{0.55f, 1, 0.6f, 1};
    eng::Color PlayToUnlockTint{1, 0.85f, 0.35f, 1};

    // The values of a JSON text; nothing (and error filled, naming the field) when one is
    // missing or wrong: at least one roulette slot of positive weight and none negative (and
    // less than 2^31 - 1 in all), at least one tip, comments with whole-number bounds, texts
    // without control characters but line breaks, colours of four numbers in 0..1.
    static std::optional<MainMenuData> FromJson(const std::string& text, std::string* error);
    static MainMenuData LoadFromAssets();
};

}  // namespace tg
