/*
 * Keeps a process-wide table from class name to the functions that build that class, and turns a
 * template into an entity by looking its class up there. An entry takes one of two routes, chosen
 * by whether its make function is set. Without one, the builder adds the entity to an object that
 * is already being assembled. With one, the bare entity is made first and the object is then put
 * together around it, so the two halves can also be called at different times. Registration has to
 * come before the first lookup of a class, since an unknown name yields null.
 */
#include "world/EntityFactory.h"

#include "engine/BoxTrigger.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "presentation/SpriteAnimator.h"
#include "world/Entity.h"
#include "world/EntityTemplate.h"
#include "world/TemplateAnimations.h"

namespace tg {

// The table is created at the first call, so registering during static initialization works
// whatever the order of the source files. Map nodes do not move on insertion, which keeps pointers
// from Find valid as more classes register.
std::map<std::string, EntityFactory::Class>& EntityFactory::Builders() {
    static std::map<std::string, Class> builders;
    return builders;
}

void EntityFactory::Register(const std::string& className, Builder builder) {
    Builders()[className] = {std::move(builder), {}, {}, {}, false};
}

void EntityFactory::RegisterDormant(const std::string& className, Maker make, const char* firstAnimation, Copier copy) {
    // A std::string cannot be built from a null pointer, so no animation is stored as an empty
    // name, and the flag records the difference: null gives "" and false, "Idle" gives "Idle" and
    // true.
    Builders()[className] = {nullptr, std::move(make), std::move(copy), firstAnimation ? firstAnimation : "",
                             firstAnimation != nullptr};
}

const EntityFactory::Class* EntityFactory::Find(const std::string& className) {
    auto it = Builders().find(className);
    return it == Builders().end() ? nullptr : &it->second;
}

Entity* EntityFactory::Create(eng::Scene& scene, const EntityTemplate& tmpl, eng::Transform* parent,
                              AnimationLibrary* animations) {
    const Class* cls = Find(tmpl.Class);
    if (!cls) {
        eng::Log::Error("no entity class " + tmpl.Class + " for template " + tmpl.Name);
        return nullptr;
    }
    // A class that may lie dormant has one way to its object: a dormant one's.
    if (cls->make) {
        std::unique_ptr<Entity> made = CreateDormant(*cls, tmpl);
        // Taken before the move below, which leaves made empty.
        Entity* raw = made.get();
        if (made) BuildAround(*cls, scene, eng::Scene::NextObjectId(), tmpl, parent, animations, std::move(made));
        if (!raw) eng::Log::Error("entity class " + tmpl.Class + " built no entity for template " + tmpl.Name);
        return raw;
    }
    Entity* entity = nullptr;
    scene.Instantiate(
        tmpl.Name,
        [&](eng::GameObject& obj) {
            obj.AddComponent<eng::BoxTrigger>();
            scene.CreateObject("Sprite", &obj.transform())->AddComponent<eng::SpriteRenderer>()->sprite = tmpl.Sprite;
            entity = cls->build(obj, tmpl, animations);
            if (entity) entity->ApplyTemplate(tmpl);
        },
        parent);
    if (!entity) eng::Log::Error("entity class " + tmpl.Class + " built no entity for template " + tmpl.Name);
    return entity;
}

std::unique_ptr<Entity> EntityFactory::CreateDormant(const EntityTemplate& tmpl) {
    const Class* cls = Find(tmpl.Class);
    return cls ? CreateDormant(*cls, tmpl) : nullptr;
}

std::unique_ptr<Entity> EntityFactory::CreateDormant(const Class& cls, const EntityTemplate& tmpl,
                                                     const Entity* prototype) {
    if (!cls.make) return nullptr;
    // A copier may decline by returning null; the entity is then made and given the template as if
    // there were no prototype. A successful copy skips ApplyTemplate, as the prototype already
    // carries those settings.
    if (cls.copy && prototype)
        if (std::unique_ptr<Entity> copied = cls.copy(*prototype)) return copied;
    std::unique_ptr<Entity> entity = cls.make();
    if (entity) entity->ApplyTemplate(tmpl);
    return entity;
}

std::vector<SpriteAnimationRef> EntityFactory::Animations(const Class& cls, const EntityTemplate& tmpl,
                                                          AnimationLibrary* animations) {
    // Same three conditions as in BuildAround, so a kept list is empty exactly when no animator
    // would be added.
    if (!cls.animated || tmpl.Animations.empty() || !animations) return {};
    return TemplateAnimations(*animations, tmpl, cls.firstAnimation);
}

SpriteAnimator* EntityFactory::BuildAround(const Class& cls, eng::Scene& scene, uint64_t objectId,
                                           const EntityTemplate& tmpl, eng::Transform* parent,
                                           AnimationLibrary* animations, std::unique_ptr<Entity> entity,
                                           const std::vector<SpriteAnimationRef>* ofTemplate) {
    SpriteAnimator* animator = nullptr;
    scene.Instantiate(
        objectId, tmpl.Name,
        [&](eng::GameObject& obj) {
            auto* box = obj.AddComponent<eng::BoxTrigger>();
            auto* picture = obj.AddComponent<eng::SpriteRenderer>();
            picture->sprite = tmpl.Sprite;
            if (cls.animated && !tmpl.Animations.empty() && animations) {
                animator = obj.AddComponent<SpriteAnimator>();
                animator->UsePicture(picture);
                animator->Animations =
                    ofTemplate ? *ofTemplate : TemplateAnimations(*animations, tmpl, cls.firstAnimation);
            }
            // What its start would look for: it has no sound source before its first sound.
            entity->TakeParts(picture, box);
            // Ownership passes to the object here, so this comes after the last use of entity,
            // which must not be null on entry.
            obj.Attach(std::move(entity));
        },
        parent);
    return animator;
}

}  // namespace tg
