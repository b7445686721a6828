/*
 * Answers lookups over ITEM_KINDS by scanning its rows in order and handing out pointers into the
 * table itself, so a returned row needs no freeing.
 */
#include "world/ItemKinds.h"

namespace tg {

const ItemKindRow* ItemKindRowOf(ItemKind kind) {
    for (const ItemKindRow& row : ITEM_KINDS)
        if (row.Kind == kind) return &row;
    return nullptr;
}

const ItemKindRow* ItemKindRowOfBonus(int32_t bonusType) {
    for (const ItemKindRow& row : ITEM_KINDS)
        if (row.BonusType == bonusType) return &row;
    return nullptr;
}

// Pointer subtraction, so the row must be an element of ITEM_KINDS; a reference to a copied row
// would give a meaningless index.
size_t ItemKindIndex(const ItemKindRow& row) { return static_cast<size_t>(&row - ITEM_KINDS.data()); }

std::array<std::string, ITEM_KINDS.size()> DefaultItemTemplates() {
    std::array<std::string, ITEM_KINDS.size()> templates;
    for (const ItemKindRow& row : ITEM_KINDS) templates[ItemKindIndex(row)] = row.Template;
    return templates;
}

std::string ToString(ItemKind kind) {
    if (kind == ItemKind::NONE) return "NONE";
    if (const ItemKindRow* row = ItemKindRowOf(kind)) return row->Name;
    // A value without a row, such as 7, becomes "7", which ItemKindFromString does not read back.
    return std::to_string(static_cast<int32_t>(kind));
}

bool ItemKindFromString(const std::string& text, ItemKind& out) {
    if (text == "NONE") {
        out = ItemKind::NONE;
        return true;
    }
    for (const ItemKindRow& row : ITEM_KINDS)
        if (text == row.Name) {
            out = row.Kind;
            return true;
        }
    return false;
}

}  // namespace tg
