/*
 * Turns play modes, sizes and bonus kinds into text and builds the play screen's title. The
 * ToString overloads share NameOf, which uses the enumeration's number as an index into a name
 * table, so table and enumeration must keep the same order. LevelTitle reads the record without
 * changing it.
 */
#include "levels/PlayState.h"

#include <array>

#include "levels/LevelsPack.h"

namespace tg {
namespace {

template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, int32_t value) {
    // Both ends are checked before the value becomes an index: with 4 names, 3 gives the last name
    // and 4 gives "4".
    if (value >= 0 && static_cast<size_t>(value) < N) return names[static_cast<size_t>(value)];
    return std::to_string(value);
}

}  // namespace

PlayState PlayState::Current;

std::string ToString(PlayMode mode) {
    static constexpr std::array<const char*, 4> names{"PACK_REPLAY", "PACK_UNLOCK", "ADVENTURE", "USER_LEVEL"};
    return NameOf(names, static_cast<int32_t>(mode));
}

std::string ToString(LevelSize size) {
    static constexpr std::array<const char*, 5> names{"TINY", "SMALL", "MEDIUM", "LARGE", "EXTRA_LARGE"};
    return NameOf(names, static_cast<int32_t>(size));
}

std::string ToString(RewardBonusType type) {
    static constexpr std::array<const char*, 7> names{"NONE",     "TIMER",           "LIFE", "ITEM_BOMB", "ITEM_MINE",
                                                      "DIAMONDS", "ITEM_STICKY_BOMB"};
    return NameOf(names, static_cast<int32_t>(type));
}

std::string PlayState::LevelTitle() const {
    // A pack mode without a pack shows an empty name rather than failing.
    const std::string packName = Pack ? Pack->Name : std::string();
    switch (Mode) {
        case PlayMode::PACK_REPLAY:
            // Slots count from 0 and the title from 1, so LevelSlot 0 is shown as 1.
            return packName + "\n" + std::to_string(LevelSlot + 1) + "\nHiscore " + std::to_string(Hiscore);
        case PlayMode::PACK_UNLOCK: return packName + "\n" + std::to_string(LevelSlot + 1);
        case PlayMode::ADVENTURE: return packName + "\n" + AdventureSeedAsString;
        case PlayMode::USER_LEVEL: return "USER LEVEL " + std::to_string(LevelSlot + 1);
    }
    // Reached when Mode holds a number outside the enumeration.
    return "MISSING DESC FOR MODE " + ToString(Mode);
}

}  // namespace tg
