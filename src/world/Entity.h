#pragma once
// Base of everything that lives on the grid. An entity is registered in one grid cell (during
// a move: its destination) and keeps a trigger box where its picture is. The cave that spawns
// it gives it its handle and itself (cave()); it joins the cave's registry when it starts and
// acts once per simulation step (UpdateEntity).
#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "world/EntityHandle.h"
#include "world/WorldTypes.h"

namespace eng {
class BoxTrigger;
class SpriteRenderer;
}  // namespace eng

namespace tg {

class Cave;
class Entity;
class Hero;
struct EntityTemplate;

using EntityRemovedDelegate = std::function<void(Entity&)>;

// An entity acts in its cave's turns (UpdateEntity), never in frame calls.
class Entity : public eng::PassiveComponent {
public:
    // The cell of an entity not placed yet: it has no grid slot.
    static constexpr eng::Vec2i NOT_PLACED{INT32_MIN, INT32_MIN};

    Entity() = default;

    char16_t MapFileToken = u'?';
    EntityKind Kind = EntityKind::HERO;
    std::string ExplosionTemplate;  // catalogue effect shown when it explodes; empty: none
    eng::Color ExplosionTint = eng::Color::White();
    eng::Event<Entity&> OnEntityRemoved;

    eng::Vec2i Cell() const { return _cell; }
    eng::Vec2i CellAbove() const { return _cell + eng::Vec2i{0, 1}; }
    eng::Vec2i CellUnder() const { return _cell + eng::Vec2i{0, -1}; }
    eng::Vec2i CellLeft() const { return _cell + eng::Vec2i{-1, 0}; }
    eng::Vec2i CellRight() const { return _cell + eng::Vec2i{1, 0}; }
    bool IsRemoved() const { return _isRemoved; }
    // Whether it is one of the falling family (see FallingEntity::Of).
    bool IsFallingFamily() const { return _fallingFamily; }
    eng::SpriteRenderer* SpriteRenderer() const { return _sr; }
    eng::BoxTrigger* BoxCol() const { return _boxCol; }
    // Its sound source, added the first time it is asked for: most entities never make a sound,
    // and a big cave holds hundreds of thousands of them.
    eng::AudioSource* Audio();
    // The cave it lives in; null for an entity no cave has spawned (or after its cave went).
    tg::Cave* cave() const { return _cave; }
    // Its slot in the cave's registry; the null handle outside a cave.
    EntityHandle Handle() const { return _handle; }
    // Called by the factory only, before its start: the picture and box of the object it is
    // being built on, which its start then need not look for (it has no sound source yet).
    void TakeParts(eng::SpriteRenderer* picture, eng::BoxTrigger* box) {
        _sr = picture;
        _boxCol = box;
        _partsTaken = true;
    }
    // Called by the registry only: the cave and slot it now belongs to (null: none).
    void AttachToCave(tg::Cave* cave, EntityHandle handle) {
        _cave = cave;
        _handle = handle;
    }

    // --- extension points, in this order ---
    // 1. Created: takes the audio source, the first sprite renderer among the children and the box.
    void Awake() override;
    // 2. First active: registers with its cave; subclasses add their start-up after it.
    void Start() override;
    // Its object is destroyed: its slot goes, so every handle to it resolves to null.
    void OnDestroy() override;
    // 3. Placed on its first cell.
    virtual void OnSpawned(eng::Vec2i cell);
    // 4. Its turn in a simulation step.
    virtual void UpdateEntity() = 0;
    // 5. Flags, hides, leaves the grid, queues for collection, deactivates, raises the event.
    virtual void Remove();
    // 6. Removed, then its ExplosionTemplate shown at its position; the cause matters to subclasses.
    virtual void Explode(EntityDeath cause);
    // 7. Whether the hero may step into its cell; no for the base.
    virtual bool CanHeroMoveIn(Hero& hero);
    // Copies the template's identity (token, kind, explosion); classes read their settings.
    virtual void ApplyTemplate(const EntityTemplate& tmpl);

    // Whether the entities of its class may lie dormant where the level put them: its turns do
    // nothing while it rests asleep and nothing but a neighbouring cell's change wakes it (see
    // Cave). No for the base.
    virtual bool MayLieDormant() const { return false; }
    // It lay dormant until now: it takes the state its first turn left it in.
    virtual void RestAsLoaded() {}

    // Something around it changed: its next turn may do something (the registry calls it again).
    void Wake();
    // Whether the registry calls its turns (see Sleep).
    bool IsAwake() const { return _turns.awake; }

    // Through its cave (once per step per clip, fading with distance to the camera).
    void PlaySfx(const eng::ClipPtr& clip, float pitchVariation, float volume = 1);
    void PlaySfxLoop(const eng::ClipPtr& clip, float pitchVariation);
    // A sound heard only near the camera and not too often (see CaveEffects).
    void PlaySfxNearCamera(const eng::ClipPtr& clip, float pitchVariation, float radius, int64_t minGapSteps);
    bool IsPlayingSfx() const;

    static eng::Vec2i LeftOfDir(eng::Vec2i dir);
    static eng::Vec2i RightOfDir(eng::Vec2i dir);
    static float DirToRotation(eng::Vec2i dir);

protected:
    // A copy is a fresh entity with the settings of the one copied (its kind's prototype, in no
    // cave and never placed): nothing of a place, turns, parts, sounds or listeners.
    Entity(const Entity& settings);

    // Leaves the old cell's slot (waking its neighbours), moves to the new cell's world
    // position (unless told not to: the caller puts it where it must be) and takes its slot.
    // Setting the current cell does nothing.
    void SetCell(eng::Vec2i cell, bool moveObject = true);
    // Its turns do nothing until something wakes it: the registry stops calling them, so a
    // sleeping entity costs no step anything. Only for an entity whose turn is then truly empty.
    void Sleep();

    eng::Vec2i _cell = NOT_PLACED;
    bool _isRemoved = false;
    bool _fallingFamily = false;  // set by FallingEntity, whose rules ask it of every neighbour
    bool _partsTaken = false;     // given by the factory (TakeParts)
    eng::AudioSource* _audio = nullptr;
    eng::SpriteRenderer* _sr = nullptr;
    eng::BoxTrigger* _boxCol = nullptr;

private:
    friend class EntityRegistry;
    // The registry's bookkeeping of its place and its turns.
    struct TurnState {
        bool awake = true;
        bool listed = false;                // its row of the step order lists it awake
        bool filed = false;                 // in its row of the step order, under filedCell
        uint32_t joining = UINT32_MAX;      // else its place among those registered since the last step
        eng::Vec2i filedCell{};             // the cell its place in the order is for
        int64_t lastTurn = -1;              // the registry step of its last turn
        uint16_t dormantKind = UINT16_MAX;  // built from a dormant one of this kind: it may lie down again
        bool settling = false;              // in the registry's list of those that may lie down
    };

    tg::Cave* _cave = nullptr;
    EntityHandle _handle;
    TurnState _turns;
};

}  // namespace tg
