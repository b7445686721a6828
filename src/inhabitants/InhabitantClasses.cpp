#include "inhabitants/InhabitantClasses.h"

#include "engine/GameObject.h"
#include "inhabitants/AntMonster.h"
#include "inhabitants/Bomb.h"
#include "inhabitants/EaterSlugMonster.h"
#include "inhabitants/Mine.h"
#include "inhabitants/MinerBotMonster.h"
#include "inhabitants/MoleMonster.h"
#include "inhabitants/MonsterSpawner.h"
#include "world/EntityFactory.h"
#include "world/TemplateAnimations.h"

namespace tg {
namespace {

// The class with a SpriteAnimator that starts on the template's `first` animation.
template <class T>
void RegisterAnimated(const char* className, const char* first) {
    EntityFactory::Register(className, [first](eng::GameObject& obj, const EntityTemplate& tmpl) -> Entity* {
        AddTemplateAnimator(obj, tmpl, first);
        return obj.AddComponent<T>();
    });
}

}  // namespace

void RegisterInhabitantClasses() {
    RegisterAnimated<Bomb>("Bomb", "idle");
    RegisterAnimated<Mine>("Mine", "idle");
    RegisterAnimated<AntMonster>("AntMonster", "idle");
    RegisterAnimated<EaterSlugMonster>("EaterSlugMonster", "idle");
    RegisterAnimated<MinerBotMonster>("MinerBotMonster", "idle");
    RegisterAnimated<MoleMonster>("MoleMonster", "idle");
    EntityFactory::Register("MonsterSpawner", &MonsterSpawner::Build);
}

}  // namespace tg
