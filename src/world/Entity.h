#pragma once
// Base of everything that lives on the grid. An entity is registered in one grid cell (during
// a move: its destination) and keeps a trigger box where its picture is.
#include <climits>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "world/Event.h"
#include "world/WorldTypes.h"

namespace eng {
class AudioSource;
class BoxTrigger;
class SpriteRenderer;
}  // namespace eng

namespace tg {

class Entity;
class Hero;
struct EntityTemplate;

using EntityRemovedDelegate = std::function<void(Entity&)>;

class Entity : public eng::Component {
public:
    // The cell of an entity not placed yet: it has no grid slot.
    static constexpr eng::Vec2i NOT_PLACED{INT32_MIN, INT32_MIN};

    char16_t MapFileToken = u'?';
    EntityKind Kind = EntityKind::HERO;
    std::string ExplosionTemplate;  // empty: no effect when it explodes
    eng::Color ExplosionTint = eng::Color::White();
    int32_t ListIndex = 0;  // written by the controller only
    Event<Entity&> OnEntityRemoved;

    eng::Vec2i Cell() const { return _cell; }
    eng::Vec2i CellAbove() const { return _cell + eng::Vec2i{0, 1}; }
    eng::Vec2i CellUnder() const { return _cell + eng::Vec2i{0, -1}; }
    eng::Vec2i CellLeft() const { return _cell + eng::Vec2i{-1, 0}; }
    eng::Vec2i CellRight() const { return _cell + eng::Vec2i{1, 0}; }
    bool IsRemoved() const { return _isRemoved; }
    eng::SpriteRenderer* SpriteRenderer() const { return _sr; }
    eng::BoxTrigger* BoxCol() const { return _boxCol; }
    eng::AudioSource* Audio() const { return _audio; }

    // Takes the audio source, the first sprite renderer among the children and the box.
    void Awake() override;

    // Copies the template's identity (token, kind, explosion); classes read their settings.
    virtual void ApplyTemplate(const EntityTemplate& tmpl);
    virtual void OnSpawned(eng::Vec2i cell);
    virtual void UpdateEntity() = 0;
    // Flags, hides, leaves the grid, queues for collection, deactivates, raises the event.
    virtual void Remove();
    virtual void Explode(EntityDeath cause);
    virtual bool CanHeroMoveIn(Hero& hero);

    static eng::Vec2i LeftOfDir(eng::Vec2i dir);
    static eng::Vec2i RightOfDir(eng::Vec2i dir);
    static float DirToRotation(eng::Vec2i dir);

protected:
    // Leaves the old cell's slot (waking its neighbours), moves to the new cell's world
    // position and takes its slot. Setting the current cell does nothing.
    void SetCell(eng::Vec2i cell);

    eng::Vec2i _cell = NOT_PLACED;
    bool _isRemoved = false;
    eng::AudioSource* _audio = nullptr;
    eng::SpriteRenderer* _sr = nullptr;
    eng::BoxTrigger* _boxCol = nullptr;
};

}  // namespace tg
