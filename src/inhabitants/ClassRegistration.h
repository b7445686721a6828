#pragma once
// The two ways the entity class lists register a class with the EntityFactory.
#include <memory>
#include <utility>

#include "engine/GameObject.h"
#include "world/EntityFactory.h"
#include "world/TemplateAnimations.h"

namespace tg {

class AnimationLibrary;

// The class with a SpriteAnimator that starts on the template's `first` animation.
template <class T>
void RegisterAnimatedClass(const char* className, const char* first) {
    EntityFactory::Register(
        className, [first](eng::GameObject& obj, const EntityTemplate& tmpl, AnimationLibrary* animations) -> Entity* {
            AddTemplateAnimator(obj, tmpl, first, animations);
            return obj.AddComponent<T>();
        });
}

// A class whose entities may lie dormant (see EntityFactory::RegisterDormant); with a first
// animation, a SpriteAnimator that starts on it.
template <class T>
void RegisterDormantClass(const char* className, const char* first = nullptr) {
    EntityFactory::RegisterDormant(
        className, [] { return std::unique_ptr<Entity>(std::make_unique<T>()); }, first,
        [](const Entity& prototype) -> std::unique_ptr<Entity> {
            const T* of = dynamic_cast<const T*>(&prototype);
            return of ? std::make_unique<T>(*of) : nullptr;
        });
}

}  // namespace tg
