#include "world/EntityFactory.h"

#include "engine/BoxTrigger.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "world/Entity.h"
#include "world/EntityTemplate.h"

namespace tg {

std::map<std::string, EntityFactory::Builder>& EntityFactory::Builders() {
    static std::map<std::string, Builder> builders;
    return builders;
}

void EntityFactory::Register(const std::string& className, Builder builder) {
    Builders()[className] = std::move(builder);
}

void EntityFactory::Unregister(const std::string& className) { Builders().erase(className); }

bool EntityFactory::Has(const std::string& className) { return Builders().count(className) != 0; }

Entity* EntityFactory::Create(eng::Scene& scene, const EntityTemplate& tmpl, eng::Transform* parent,
                              AnimationLibrary* animations) {
    auto it = Builders().find(tmpl.Class);
    if (it == Builders().end()) {
        eng::Log::Error("no entity class " + tmpl.Class + " for template " + tmpl.Name);
        return nullptr;
    }
    const Builder& builder = it->second;
    Entity* entity = nullptr;
    scene.Instantiate(
        tmpl.Name,
        [&](eng::GameObject& obj) {
            obj.AddComponent<eng::BoxTrigger>();
            eng::GameObject* picture = scene.CreateObject("Sprite", &obj.transform());
            picture->AddComponent<eng::SpriteRenderer>()->sprite = tmpl.Sprite;
            entity = builder(obj, tmpl, animations);
            if (entity) entity->ApplyTemplate(tmpl);
        },
        parent);
    if (!entity) eng::Log::Error("entity class " + tmpl.Class + " built no entity for template " + tmpl.Name);
    return entity;
}

}  // namespace tg
