#pragma once
// The player's entity. It appears (limbo, then a grow-in), walks one cell at a time as the
// step command says, digs earth, pushes boulders sideways, collects diamonds, bonuses and
// items, places bombs and mines, and ends by shrinking into an open exit or by exploding.
// It acts first in every step, and the rest of the cave waits for its first order. What the
// level run must know (a diamond or bonus counted, the win, the death) it hears through the
// events below; the play screen shows the controls from the hero's state.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Audio.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "inhabitants/DiamondCollector.h"
#include "inhabitants/Item.h"
#include "world/MovingEntity.h"
#include "world/StepKeys.h"

namespace eng {
class GameObject;
class ParticleEmitter;
}  // namespace eng

namespace tg {

class AnimationLibrary;

class Bonus;
class Diamond;
class Exit;
class SpriteAnimator;

enum class HeroState : int32_t { LIMBO = 0, SPAWNING = 1, PLAYING = 2, EXITING = 3, WON = 4, DEAD = 5 };

// Enumeration names ("PLAYING"); a value outside the enumeration gives its number.
std::string ToString(HeroState state);

class Hero : public MovingEntity, public DiamondCollector {
public:
    float LimboTime = 2;     // seconds invisible at the start
    float SpawningTime = 1;  // seconds of the grow-in
    float ExitingTime = 1;   // seconds of the shrink-out into the exit
    eng::ClipPtr SpawnSfx, DigSfx, PushSfx, CollectDiamondSfx, CollectBonusSfx, CollectItemSfx, ExitingSfx, StepSfx;
    // The steps sound on every cell: under everything else.
    float StepVolume = 0.5f;
    // Sorting order of the flying copy of a collected thing (the collecting sprite).
    int CollectingSortingOrder = 30;
    eng::Color ButtonOnColor{1, 1, 1, 1};      // pressed control widgets
    eng::Color ButtonOffColor{1, 1, 1, 0.5f};  // released control widgets
    // The catalogue template placed for each kind of item, in the rows of ITEM_KINDS (the
    // hero's settings BombTemplate, MineTemplate, StickyBombTemplate).
    std::array<std::string, ITEM_KINDS.size()> ItemTemplates = DefaultItemTemplates();

    // --- what the level run hears ---
    eng::Event<Diamond&> CollectedDiamond;  // after the diamond's removal
    eng::Event<Bonus&> CollectedBonus;
    eng::Event<> Won;              // entering WON
    eng::Event<EntityDeath> Died;  // entering DEAD, with the cause

    HeroState State() const { return _state; }
    tg::ItemKind ActiveItem() const { return _activeItem; }
    int32_t ActiveItemQuantity() const { return _activeItemQuantity; }
    const std::string& ActiveItemSprite() const { return _activeItemSprite; }
    EntityDeath DeathCause() const { return _deathCause; }
    // The command of the last order: its direction ((0, 0): none) and buttons.
    eng::Vec2i Direction() const { return _direction; }
    bool ActionPressed() const { return _actionPressed; }
    bool ItemPressed() const { return _itemPressed; }
    // The exits have been opened (the arrow to the nearest one may show).
    bool ExitsOpened() const { return _exitsOpened; }
    // Seconds left in a timed state (limbo, spawning, exiting).
    double StateCountdown() const;

    // This step's command, given before the hero's turn; it acts on it when it takes an order.
    void TakeCommand(const StepKeys& command) { _command = command; }
    // The hero will take an order in the next step: it plays, and stands still or ends a move.
    bool TakesOrderNextStep() const;
    // A starting bonus of the level: carried kind, quantity and icon.
    void GiveStartingItem(tg::ItemKind item, const std::string& sprite, int32_t quantity);
    // The exits are open: the arrow starts pointing at the nearest one.
    void OnExitsOpened() { _exitsOpened = true; }
    // Collecting: ignored unless the hero is PLAYING and not removed.
    void OnDiamondCollected(Diamond& diamond) override;
    void OnBonusCollected(Bonus& bonus);
    void OnItemCollected(Item& item);
    // Contact with an open exit: leaves the grid, stands on the exit and starts exiting.
    void OnOpenExitCollided(Exit& exit);
    // Nothing carried, or the same kind.
    bool CanPickupItem(const Item& item) const;

    void Awake() override;
    // Registers, then enters LIMBO.
    void Start() override;
    void UpdateEntity() override;
    // Dies once: a hero already dead or removed ignores any further blow.
    void Explode(EntityDeath cause) override;
    void ApplyTemplate(const EntityTemplate& tmpl) override;

    // The factory's builder: the animator ("idle" first), the template's particles, the hero.
    static Entity* Build(eng::GameObject& obj, const EntityTemplate& tmpl, AnimationLibrary* animations);

protected:
    void OnMoveCompleted() override;
    void OnIdleMove() override;

private:
    void EnterState(HeroState state, double countdown);
    bool StateTimeIsUp() const;
    void Act();
    bool IsCollectible(const Entity& other) const;
    bool CanCatch(const Entity& other) const;
    bool CanPush(const Entity& other, bool& pushToRight) const;
    void Catch(Entity& other);
    void UseItem(eng::Vec2i onCell);
    void SpawnCollectingSprite(const Entity& collected);
    void SetSpriteScale(float s);

    HeroState _state = HeroState::LIMBO;
    double _stateDuration = 0;  // seconds the current timed state lasts
    int64_t _stateSteps = 0;    // steps counted in it
    eng::Vec2i _direction;
    bool _actionPressed = false;
    bool _itemPressed = false;
    tg::ItemKind _activeItem = tg::ItemKind::NONE;
    int32_t _activeItemQuantity = 0;
    std::string _activeItemSprite;
    EntityDeath _deathCause = EntityDeath::NONE;
    bool _exitsOpened = false;
    StepKeys _command;  // this step's, from the play screen
    SpriteAnimator* _animator = nullptr;
    eng::ParticleEmitter* _particles = nullptr;
};

}  // namespace tg
