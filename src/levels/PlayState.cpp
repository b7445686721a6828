/*
 * Turns the play record and its enumerations into text, and reads bonus names back. Modes and
 * sizes are looked up by position in name arrays, while bonuses combine three fixed names with the
 * item kinds' table. RewardBonusTypeFromString searches with the same ToString that writes the
 * names, so the two directions cannot drift apart.
 */
#include "levels/PlayState.h"

#include <algorithm>
#include <array>

#include "levels/LevelsPack.h"
#include "world/ItemKinds.h"

namespace tg {
namespace {

template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, int32_t value) {
    // The negative test comes before the cast, which would turn -1 into a huge index. With four
    // names, 3 gives the last one and 4 gives "4".
    if (value >= 0 && static_cast<size_t>(value) < N) return names[static_cast<size_t>(value)];
    return std::to_string(value);
}

}  // namespace

PlayState PlayState::Current;

std::string ToString(PlayMode mode) {
    // The position is the enumeration's value, so the names must stay in the order of PlayMode.
    static constexpr std::array<const char*, 4> names{"PACK_REPLAY", "PACK_UNLOCK", "ADVENTURE", "USER_LEVEL"};
    return NameOf(names, static_cast<int32_t>(mode));
}

std::string ToString(LevelSize size) {
    static constexpr std::array<const char*, 5> names{"TINY", "SMALL", "MEDIUM", "LARGE", "EXTRA_LARGE"};
    return NameOf(names, static_cast<int32_t>(size));
}

std::string ToString(RewardBonusType type) {
    switch (type) {
        case RewardBonusType::NONE: return "NONE";
        case RewardBonusType::TIMER: return "TIMER";
        case RewardBonusType::LIFE: return "LIFE";
        case RewardBonusType::DIAMONDS: return "DIAMONDS";
        default: break;
    }
    // Item bonuses take their name from the table, so a new row needs no case here.
    if (const ItemKindRow* item = ItemKindRowOfBonus(static_cast<int32_t>(type))) return item->BonusName;
    return std::to_string(static_cast<int32_t>(type));
}

const std::vector<RewardBonusType>& RewardBonusTypes() {
    static const std::vector<RewardBonusType> types = [] {
        std::vector<RewardBonusType> all{RewardBonusType::TIMER, RewardBonusType::LIFE, RewardBonusType::DIAMONDS};
        for (const ItemKindRow& row : ITEM_KINDS) all.push_back(static_cast<RewardBonusType>(row.BonusType));
        // Sorting puts the values in order: DIAMONDS (5) belongs between the item bonuses 4 and 6,
        // though it is added before both.
        std::sort(all.begin(), all.end());
        return all;
    }();
    return types;
}

bool RewardBonusTypeFromString(const std::string& text, RewardBonusType& out) {
    // NONE is not in this list, so its name is refused like an unknown one, and out is then left
    // untouched.
    for (RewardBonusType t : RewardBonusTypes())
        if (ToString(t) == text) {
            out = t;
            return true;
        }
    return false;
}

bool IsItemBonus(RewardBonusType type) { return ItemKindRowOfBonus(static_cast<int32_t>(type)) != nullptr; }

std::string PlayState::LevelTitle() const {
    if (!Title.empty()) return Title;
    // A pack mode without a pack shows an empty name rather than failing.
    const std::string packName = Pack ? Pack->Name : std::string();
    switch (Mode) {
        case PlayMode::PACK_REPLAY:
            // Slots count from 0 and titles from 1: slot 4 of a pack named "Caves" with hiscore 30
            // reads "Caves", "5" and "Hiscore 30" on three lines.
            return packName + "\n" + std::to_string(LevelSlot + 1) + "\nHiscore " + std::to_string(Hiscore);
        case PlayMode::PACK_UNLOCK: return packName + "\n" + std::to_string(LevelSlot + 1);
        case PlayMode::ADVENTURE: return packName + "\n" + AdventureSeedAsString;
        case PlayMode::USER_LEVEL: return "USER LEVEL " + std::to_string(LevelSlot + 1);
    }
    // Reached only when Mode holds a value outside the enumeration, which ToString then gives as a
    // number.
    return "MISSING DESC FOR MODE " + ToString(Mode);
}

}  // namespace tg
