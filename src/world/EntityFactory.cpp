#include "world/EntityFactory.h"

#include "engine/BoxTrigger.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "world/Entity.h"
#include "world/EntityTemplate.h"

namespace tg {

std::map<std::string, EntityFactory::ClassEntry>& EntityFactory::Builders() {
    static std::map<std::string, ClassEntry> builders;
    return builders;
}

void EntityFactory::Register(const std::string& className, Builder builder) {
    Builders()[className] = {std::move(builder), {}, {}};
}

void EntityFactory::RegisterDormant(const std::string& className, Maker make, Dressing dress) {
    Builders()[className] = {nullptr, std::move(make), std::move(dress)};
}

Entity* EntityFactory::Create(eng::Scene& scene, const EntityTemplate& tmpl, eng::Transform* parent,
                              AnimationLibrary* animations) {
    auto it = Builders().find(tmpl.Class);
    if (it == Builders().end()) {
        eng::Log::Error("no entity class " + tmpl.Class + " for template " + tmpl.Name);
        return nullptr;
    }
    const ClassEntry& entry = it->second;
    // A class that may lie dormant has one way to its object: a dormant one's.
    if (entry.make) {
        std::unique_ptr<Entity> made = CreateDormant(tmpl);
        Entity* raw = made.get();
        if (made) BuildAround(scene, eng::Scene::NextObjectId(), tmpl, parent, animations, std::move(made));
        if (!raw) eng::Log::Error("entity class " + tmpl.Class + " built no entity for template " + tmpl.Name);
        return raw;
    }
    Entity* entity = nullptr;
    scene.Instantiate(
        tmpl.Name,
        [&](eng::GameObject& obj) {
            obj.AddComponent<eng::BoxTrigger>();
            scene.CreateObject("Sprite", &obj.transform())->AddComponent<eng::SpriteRenderer>()->sprite = tmpl.Sprite;
            entity = entry.build(obj, tmpl, animations);
            if (entity) entity->ApplyTemplate(tmpl);
        },
        parent);
    if (!entity) eng::Log::Error("entity class " + tmpl.Class + " built no entity for template " + tmpl.Name);
    return entity;
}

std::unique_ptr<Entity> EntityFactory::CreateDormant(const EntityTemplate& tmpl) {
    auto it = Builders().find(tmpl.Class);
    if (it == Builders().end() || !it->second.make) return nullptr;
    std::unique_ptr<Entity> entity = it->second.make();
    if (entity) entity->ApplyTemplate(tmpl);
    return entity;
}

void EntityFactory::BuildAround(eng::Scene& scene, uint64_t objectId, const EntityTemplate& tmpl,
                                eng::Transform* parent, AnimationLibrary* animations, std::unique_ptr<Entity> entity) {
    auto it = Builders().find(tmpl.Class);
    const Dressing* dress = it != Builders().end() ? &it->second.dress : nullptr;
    scene.Instantiate(
        objectId, tmpl.Name,
        [&](eng::GameObject& obj) {
            obj.AddComponent<eng::BoxTrigger>();
            obj.AddComponent<eng::SpriteRenderer>()->sprite = tmpl.Sprite;
            if (dress && *dress) (*dress)(obj, tmpl, animations);
            obj.Attach(std::move(entity));
        },
        parent);
}

}  // namespace tg
