#pragma once
// The kinds of item the hero carries, in one table: a row says everything the game knows of
// a kind, from the catalogue template that lies in levels to the pack bonus that starts a
// level with some. A new kind is its value, its row, its template in the catalogue and its
// art; nothing else lists the kinds one by one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/AssetRefs.h"

namespace tg {

enum class ItemKind : int32_t { NONE = 0, BOMB = 1, MINE = 2, STICKY_BOMB = 3 };

struct ItemKindRow {
    ItemKind Kind;
    const char* Name;         // in the templates' "ItemKind" setting and the logs
    const char* Template;     // the catalogue template of the item lying in a level
    const char* HeroSetting;  // the hero's setting naming the template it places (the template above by default)
    const char* HudIcon;      // the item button's picture while it is carried as a starting bonus
    int32_t BonusType;        // the pack's starting bonus that gives it (a RewardBonusType value)
    const char* BonusName;    // that bonus's name, in main_menu.json and the pack's progress
    const char* BonusIcon;    // that bonus's picture on a pack page and the reward panel
};

inline constexpr std::array<ItemKindRow, 3> ITEM_KINDS{{
    {ItemKind::BOMB, "BOMB", "ItemBomb", "BombTemplate", eng::SpriteRef("ui_item_icon_bomb"), 3, "ITEM_BOMB",
     eng::SpriteRef("bonus_icon_item_bomb")},
    {ItemKind::MINE, "MINE", "ItemMine", "MineTemplate", eng::SpriteRef("ui_item_icon_mine"), 4, "ITEM_MINE",
     eng::SpriteRef("bonus_icon_item_mine")},
    {ItemKind::STICKY_BOMB, "STICKY_BOMB", "ItemStickyBomb", "StickyBombTemplate",
     eng::SpriteRef("ui_item_icon_sticky_bomb"), 6, "ITEM_STICKY_BOMB", eng::SpriteRef("bonus_icon_item_sticky_bomb")},
}};

// The row of a kind, or of a starting bonus's value; null for NONE and for anything else.
const ItemKindRow* ItemKindRowOf(ItemKind kind);
const ItemKindRow* ItemKindRowOfBonus(int32_t bonusType);
// The row's place in ITEM_KINDS.
size_t ItemKindIndex(const ItemKindRow& row);
// Each row's own template, in the rows' order.
std::array<std::string, ITEM_KINDS.size()> DefaultItemTemplates();

// Enumeration names ("BOMB"); a value outside the enumeration gives its number.
std::string ToString(ItemKind kind);
bool ItemKindFromString(const std::string& text, ItemKind& out);

}  // namespace tg
