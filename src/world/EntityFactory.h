#pragma once
// Turns entity templates into scene objects: each entity class registers a builder that
// adds its component(s) to a fresh object and applies the template's settings.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

    // Its picture goes on a "Sprite" child: a picture that shifts or grows apart from the
    // entity (the hero's growing in, a bomb's shaking) needs an object of its own.
    static void Register(const std::string& className, Builder builder);
    // A class whose entities may lie dormant (see Cave): nothing is built for them until the cave
    // needs one. make builds the bare entity; dress adds the object's other components (an
    // animator), before the entity. Its picture is on the entity's own object, one object per
    // entity instead of two, which a cave of a hundred thousand boulders and diamonds feels: it
    // may only turn (a rolling boulder spins), and trigger boxes ignore rotation.
    using Maker = std::function<std::unique_ptr<Entity>()>;
    using Dressing =
        std::function<void(eng::GameObject& obj, const EntityTemplate& tmpl, AnimationLibrary* animations)>;
    static void RegisterDormant(const std::string& className, Maker make, Dressing dress);
    static bool Has(const std::string& className);

    // What a class registered. Found by name once; it stays where it is for the program's life
    // (registering the class again changes it in place), so a caller building many entities of
    // one template keeps it instead of looking the name up for each.
    struct Class {
        Builder build;
        Maker make;  // set for the classes that may lie dormant
        Dressing dress;
    };
    // Null when no class of that name is registered.
    static const Class* Find(const std::string& className);

    // Builds a fresh object named after the template under parent: a box trigger, the
    // template's picture (on a "Sprite" child, or on the object for a dormant class), then
    // the class's components, all woken together (the audio source comes with the entity's
    // first sound). Null (logged) when the class has no builder.
    static Entity* Create(eng::Scene& scene, const EntityTemplate& tmpl, eng::Transform* parent,
                          AnimationLibrary* animations = nullptr);
    // The bare entity of a class that may lie dormant, the template applied, without an object:
    // a dormant one being built, or its kind's prototype. Null for any other class.
    static std::unique_ptr<Entity> CreateDormant(const EntityTemplate& tmpl);
    static std::unique_ptr<Entity> CreateDormant(const Class& cls, const EntityTemplate& tmpl);
    // Builds the object around a bare entity of the class, as Create would have, under the
    // object id kept for it at the load (its place in creation order). The entity is woken with
    // the other components; its template is not applied again.
    static void BuildAround(const Class& cls, eng::Scene& scene, uint64_t objectId, const EntityTemplate& tmpl,
                            eng::Transform* parent, AnimationLibrary* animations, std::unique_ptr<Entity> entity);

private:
    static std::map<std::string, Class>& Builders();
};

}  // namespace tg
