#pragma once
// Turns entity templates into scene objects: each entity class registers a builder that
// adds its component(s) to a fresh object and applies the template's settings.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "presentation/SpriteAnimation.h"

namespace eng {
class GameObject;
class Scene;
class Transform;
}  // namespace eng

namespace tg {

class AnimationLibrary;
class Entity;
class SpriteAnimator;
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
    // needs one. make builds the bare entity; with a first animation (null: none), the object
    // gets a SpriteAnimator of the template's animations that starts on it. Its picture is on
    // the entity's own object, one object per entity instead of two, which a cave of a hundred
    // thousand boulders and diamonds feels: it may only turn (a rolling boulder spins), and
    // trigger boxes ignore rotation.
    using Maker = std::function<std::unique_ptr<Entity>()>;
    // copy, when given, makes the same entity as make and the template from an entity of the
    // class that make and the template made (its kind's prototype), reading no template; null
    // for an entity of another class.
    using Copier = std::function<std::unique_ptr<Entity>(const Entity& prototype)>;
    static void RegisterDormant(const std::string& className, Maker make, const char* firstAnimation = nullptr,
                                Copier copy = nullptr);

    // What a class registered. Found by name once; it stays where it is for the program's life
    // (registering the class again changes it in place), so a caller building many entities of
    // one template keeps it instead of looking the name up for each.
    struct Class {
        Builder build;
        Maker make;                  // set for the classes that may lie dormant
        Copier copy;                 // theirs, when they can be copied
        std::string firstAnimation;  // theirs, when animated
        bool animated = false;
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
    // With the prototype of its kind (made from the same template), copied from it when the
    // class can: a big cave builds thousands at once.
    static std::unique_ptr<Entity> CreateDormant(const Class& cls, const EntityTemplate& tmpl,
                                                 const Entity* prototype = nullptr);
    // The animations an animated class's object of the template gets; empty for another class.
    // The same for every entity of the template: a caller building many keeps them.
    static std::vector<SpriteAnimationRef> Animations(const Class& cls, const EntityTemplate& tmpl,
                                                      AnimationLibrary* animations);
    // Builds the object around a bare entity of the class, as Create would have, under the
    // object id kept for it at the load (its place in creation order). The entity is woken with
    // the other components, and is given its picture and box as they are made; its template
    // is not applied again. ofTemplate: the template's Animations, when kept; null: made here.
    // Returns the animator, if any.
    static SpriteAnimator* BuildAround(const Class& cls, eng::Scene& scene, uint64_t objectId,
                                       const EntityTemplate& tmpl, eng::Transform* parent, AnimationLibrary* animations,
                                       std::unique_ptr<Entity> entity,
                                       const std::vector<SpriteAnimationRef>* ofTemplate = nullptr);

private:
    static std::map<std::string, Class>& Builders();
};

}  // namespace tg
