/*
 * Sets up a bonus from its template and hands it to the hero on contact. The hero does the rest in
 * OnBonusCollected, which removes the bonus and tells the listeners.
 */
#include "inhabitants/Bonus.h"

#include "engine/Log.h"
#include "inhabitants/Hero.h"
#include "world/EntityTemplate.h"

namespace tg {

std::string ToString(BonusKind kind) {
    if (kind == BonusKind::TIME) return "TIME";
    return std::to_string(static_cast<int32_t>(kind));
}

bool BonusKindFromString(const std::string& text, BonusKind& out) {
    if (text != "TIME") return false;
    out = BonusKind::TIME;
    return true;
}

bool Bonus::CanHeroMoveIn(Hero& /*hero*/) { return !IsMoving(); }

void Bonus::ApplyTemplate(const EntityTemplate& tmpl) {
    FallingEntity::ApplyTemplate(tmpl);
    const std::string kind = tmpl.Setting<std::string>("BonusKind", ToString(BonusKind));
    // An unknown name is logged and leaves the kind as it was; the value is still read below.
    if (!BonusKindFromString(kind, BonusKind)) eng::Log::Error(tmpl.Name + ": unknown bonus kind " + kind);
    BonusValue = tmpl.Setting<int32_t>("BonusValue", BonusValue);
}

void Bonus::OnCollisionButNotFallingOn(Entity& other) {
    if (auto* hero = dynamic_cast<Hero*>(&other)) hero->OnBonusCollected(*this);
}

}  // namespace tg
