#include "inhabitants/EntityClasses.h"

#include "engine/GameObject.h"
#include "inhabitants/Bonus.h"
#include "inhabitants/Boulder.h"
#include "inhabitants/Diamond.h"
#include "inhabitants/InhabitantClasses.h"
#include "inhabitants/Exit.h"
#include "inhabitants/Hero.h"
#include "world/EntityFactory.h"
#include "world/Explosion.h"
#include "world/TemplateAnimations.h"

namespace tg {
namespace {

template <class T>
void RegisterPlain(const char* className) {
    EntityFactory::Register(className, [](eng::GameObject& obj, const EntityTemplate&) -> Entity* {
        return obj.AddComponent<T>();
    });
}

// The class with a SpriteAnimator that starts on the template's `first` animation.
template <class T>
void RegisterAnimated(const char* className, const char* first) {
    EntityFactory::Register(className, [first](eng::GameObject& obj, const EntityTemplate& tmpl) -> Entity* {
        AddTemplateAnimator(obj, tmpl, first);
        return obj.AddComponent<T>();
    });
}

}  // namespace

void RegisterEntityClasses() {
    RegisterPlain<Boulder>("Boulder");
    RegisterAnimated<Diamond>("Diamond", "idle");
    EntityFactory::Register("Hero", &Hero::Build);
    EntityFactory::Register("Exit", &Exit::Build);
    RegisterAnimated<Bonus>("Bonus", "idle");
    RegisterAnimated<Explosion>("Explosion", "explosion");
    RegisterInhabitantClasses();
}

}  // namespace tg
