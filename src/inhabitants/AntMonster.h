#pragma once
// An ant: walks straight until blocked, then turns (left when it can walk there, else right),
// goes home into a waiting spawner of its template, and strikes ants (and ant spawners) of
// the other colony in the cell ahead.
#include <cstdint>
#include <string>

#include "inhabitants/Monster.h"

namespace tg {

enum class AntColony : int32_t { ORANGE = 0, GREEN = 1 };

std::string ToString(AntColony colony);
bool AntColonyFromString(const std::string& text, AntColony& out);

class AntMonster : public Monster {
public:
    tg::AntColony AntColony = tg::AntColony::ORANGE;

    // Reads the "AntColony" setting.
    void ApplyTemplate(const EntityTemplate& tmpl) override;
    void MonsterAct() override;

    // The colony of an ant template (class AntMonster); false for any other template.
    static bool ColonyOfTemplate(const EntityTemplate& tmpl, tg::AntColony& out);

protected:
    // An enemy ant or enemy ant spawner found by the probe ahead is destroyed (ENEMY).
    bool TryKillEnemyAnt(eng::Vec2i dir);
};

}  // namespace tg
