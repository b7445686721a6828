#pragma once
// The hand-off record between the screens that choose a level and the play screen.
// It lives for the whole program and is never saved.
#include <cstdint>
#include <string>
#include <vector>

namespace tg {

class LevelsPack;

enum class PlayMode : int32_t { PACK_REPLAY = 0, PACK_UNLOCK = 1, ADVENTURE = 2, USER_LEVEL = 3 };
enum class LevelSize : int32_t { TINY = 0, SMALL = 1, MEDIUM = 2, LARGE = 3, EXTRA_LARGE = 4 };
// A pack's pending starting bonus. The item bonuses are those of the item kinds' table
// (world/ItemKinds.h), each with its value there; a new kind's bonus needs no name here.
enum class RewardBonusType : int32_t {
    NONE = 0,
    TIMER = 1,
    LIFE = 2,
    ITEM_BOMB = 3,
    ITEM_MINE = 4,
    DIAMONDS = 5,
    ITEM_STICKY_BOMB = 6,
};

// Enumeration names as logs and analytics write them ("PACK_REPLAY"); a value outside the
// enumeration gives its number.
std::string ToString(PlayMode mode);
std::string ToString(LevelSize size);
std::string ToString(RewardBonusType type);
// Every starting bonus but NONE, by value.
const std::vector<RewardBonusType>& RewardBonusTypes();
// The bonus of that name ("ITEM_MINE"), NONE excepted; false when no bonus has it.
bool RewardBonusTypeFromString(const std::string& text, RewardBonusType& out);
// Whether the bonus gives items (one of the item kinds' bonuses).
bool IsItemBonus(RewardBonusType type);

struct PlayState {
    // Where the interstitial stop leads once a level run is over: back (to the main menu, or
    // to the editor after a user level), or on to what the player chose on the win banner.
    enum class AfterStop : int32_t { GO_BACK = 0, NEXT_LEVEL = 1, REPLAY = 2 };

    PlayMode Mode = PlayMode::PACK_REPLAY;
    LevelsPack* Pack = nullptr;  // not owned: packs outlive every screen
    int32_t LevelSlot = 0;
    std::vector<std::string> Lines;  // level text, first line is the top row
    int32_t Lives = 0;
    int32_t Timer = 0;
    int32_t KeepDiamondsCollected = 0;
    RewardBonusType StartBonusType = RewardBonusType::NONE;
    int32_t StartBonusAmount = 0;
    std::string AdventureSeedAsString;
    LevelSize AdventureSize = LevelSize::TINY;
    bool IsFirstTry = false;
    int32_t Hiscore = 0;
    bool UsedRewardedVideoLastChance = false;
    // Shown in place of the mode's own title when set (a level file given on the command
    // line is titled by its file name).
    std::string Title;
    AfterStop Next = AfterStop::GO_BACK;

    // The title shown at the top of the play screen.
    std::string LevelTitle() const;

    // The single live record; set-ups assign a whole new record to it.
    static PlayState Current;
};

}  // namespace tg
