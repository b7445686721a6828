#pragma once
// Turns entity templates into scene objects: each entity class registers a builder that
// adds its component(s) to a fresh object and applies the template's settings.
#include <functional>
#include <map>
#include <string>

namespace eng {
class GameObject;
class Scene;
class Transform;
}  // namespace eng

namespace tg {

class AnimationLibrary;
class Entity;
struct EntityTemplate;

class EntityFactory {
public:
    // Adds the entity component (and any other the class needs) to obj; returns the entity.
    // Animators take their animations from `animations` (null: none).
    using Builder =
        std::function<Entity*(eng::GameObject& obj, const EntityTemplate& tmpl, AnimationLibrary* animations)>;

    static void Register(const std::string& className, Builder builder);
    static void Unregister(const std::string& className);
    static bool Has(const std::string& className);

    // Builds a fresh object named after the template under parent: a box trigger, a "Sprite"
    // child with the template's picture, then the class's components, all woken together (the
    // audio source comes with the entity's first sound). Null (logged) when the class has no builder.
    static Entity* Create(eng::Scene& scene, const EntityTemplate& tmpl, eng::Transform* parent,
                          AnimationLibrary* animations = nullptr);

private:
    static std::map<std::string, Builder>& Builders();
};

}  // namespace tg
