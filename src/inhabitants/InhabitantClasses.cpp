/*
 * Ties the class names used by templates to the code that builds each inhabitant, so that
 * EntityFactory can create them by name.
 */
#include "inhabitants/InhabitantClasses.h"

#include "inhabitants/AntMonster.h"
#include "inhabitants/Bomb.h"
#include "inhabitants/ClassRegistration.h"
#include "inhabitants/EaterSlugMonster.h"
#include "inhabitants/Mine.h"
#include "inhabitants/MinerBotMonster.h"
#include "inhabitants/MoleMonster.h"
#include "inhabitants/MonsterSpawner.h"
#include "world/EntityFactory.h"

namespace tg {

void RegisterInhabitantClasses() {
    // The second argument names the animation the class is registered with, here "idle" for each.
    RegisterAnimatedClass<Bomb>("Bomb", "idle");
    RegisterAnimatedClass<Mine>("Mine", "idle");
    RegisterAnimatedClass<AntMonster>("AntMonster", "idle");
    RegisterAnimatedClass<EaterSlugMonster>("EaterSlugMonster", "idle");
    RegisterAnimatedClass<MinerBotMonster>("MinerBotMonster", "idle");
    RegisterAnimatedClass<MoleMonster>("MoleMonster", "idle");
    // The spawner brings its own Build function instead of the shared animated registration.
    EntityFactory::Register("MonsterSpawner", &MonsterSpawner::Build);
}

}  // namespace tg
