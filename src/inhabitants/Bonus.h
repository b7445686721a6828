#pragma once
// A bonus lying in the cave: it falls and rolls like a boulder but crushes nothing, and the
// hero collects it by walking into it or grabbing it. A TIME bonus adds seconds to the timer.
#include <cstdint>
#include <string>

#include "world/FallingEntity.h"

namespace tg {

enum class BonusKind : int32_t { TIME = 0 };

// Enumeration names ("TIME"); a value outside the enumeration gives its number.
std::string ToString(BonusKind kind);
bool BonusKindFromString(const std::string& text, BonusKind& out);

class Bonus : public FallingEntity {
public:
    tg::BonusKind BonusKind = tg::BonusKind::TIME;
    int32_t BonusValue = 0;  // TIME: seconds added to the level timer

    // While it is not moving.
    bool CanHeroMoveIn(Hero& hero) override;
    // Reads the "BonusKind" and "BonusValue" settings.
    void ApplyTemplate(const EntityTemplate& tmpl) override;

protected:
    void OnCollisionButNotFallingOn(Entity& other) override;
};

}  // namespace tg
