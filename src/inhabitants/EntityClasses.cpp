#include "inhabitants/EntityClasses.h"

#include "inhabitants/Bonus.h"
#include "inhabitants/Boulder.h"
#include "inhabitants/ClassRegistration.h"
#include "inhabitants/Diamond.h"
#include "inhabitants/Exit.h"
#include "inhabitants/Hero.h"
#include "inhabitants/InhabitantClasses.h"
#include "world/EntityFactory.h"
#include "world/Explosion.h"

namespace tg {

void RegisterEntityClasses() {
    // The bulk of every cave: their pictures only ever turn, so they draw from their own object.
    RegisterDormantClass<Boulder>("Boulder");
    RegisterDormantClass<Diamond>("Diamond", "idle");
    EntityFactory::Register("Hero", &Hero::Build);
    EntityFactory::Register("Exit", &Exit::Build);
    RegisterAnimatedClass<Bonus>("Bonus", "idle");
    RegisterAnimatedClass<Explosion>("Explosion", "explosion");
    RegisterInhabitantClasses();
}

}  // namespace tg
