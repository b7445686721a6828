/*
 * Runs the hero as a state machine timed in simulation steps: LIMBO, SPAWNING and PLAYING follow
 * one another, an open exit leads through EXITING to WON, and Explode leads to DEAD. EnterState
 * applies what changes on entry, while UpdateEntity counts steps and scales the sprite. Only in
 * PLAYING does the base movement update run, whose hooks call Act to turn the current command into
 * a catch, push, dig, item use or move. Collecting goes through the OnCollected methods, which
 * ignore calls outside PLAYING and report diamonds and bonuses through events.
 */
#include "inhabitants/Hero.h"

#include <vector>

#include "engine/BoxTrigger.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/ParticleEmitter.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "inhabitants/Bomb.h"
#include "inhabitants/Bonus.h"
#include "inhabitants/Diamond.h"
#include "inhabitants/Exit.h"
#include "inhabitants/Mine.h"
#include "presentation/CollectingSprite.h"
#include "presentation/SpriteAnimator.h"
#include "world/Cave.h"
#include "world/EntityTemplate.h"
#include "world/GameTile.h"
#include "world/StepTime.h"
#include "world/TemplateAnimations.h"
#include "world/TemplateParticles.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

eng::ClipPtr ClipOf(const EntityTemplate& tmpl, const std::string& role) {
    auto it = tmpl.Sounds.find(role);
    return it == tmpl.Sounds.end() || it->second.empty() ? nullptr : eng::AudioClips::Get(it->second);
}

// The list must hold exactly four numbers; any other length, including a missing setting, gives
// the fallback.
eng::Color ColorSetting(const EntityTemplate& tmpl, const std::string& key, eng::Color fallback) {
    const auto v = tmpl.Setting<std::vector<float>>(key, {});
    return v.size() == 4 ? eng::Color{v[0], v[1], v[2], v[3]} : fallback;
}

}  // namespace

std::string ToString(HeroState state) {
    switch (state) {
        case HeroState::LIMBO: return "LIMBO";
        case HeroState::SPAWNING: return "SPAWNING";
        case HeroState::PLAYING: return "PLAYING";
        case HeroState::EXITING: return "EXITING";
        case HeroState::WON: return "WON";
        case HeroState::DEAD: return "DEAD";
    }
    return std::to_string(static_cast<int32_t>(state));
}

// The animator and the particles are added before the hero because Awake looks them up on the
// object and its children.
Entity* Hero::Build(eng::GameObject& obj, const EntityTemplate& tmpl, AnimationLibrary* animations) {
    AddTemplateAnimator(obj, tmpl, "idle", animations);
    AddTemplateParticles(obj, tmpl);
    return obj.AddComponent<Hero>();
}

void Hero::ApplyTemplate(const EntityTemplate& tmpl) {
    MovingEntity::ApplyTemplate(tmpl);
    LimboTime = tmpl.Setting<float>("LimboTime", LimboTime);
    SpawningTime = tmpl.Setting<float>("SpawningTime", SpawningTime);
    ExitingTime = tmpl.Setting<float>("ExitingTime", ExitingTime);
    for (const ItemKindRow& row : ITEM_KINDS) {
        std::string& placed = ItemTemplates[ItemKindIndex(row)];
        placed = tmpl.Setting<std::string>(row.HeroSetting, placed);
    }
    ButtonOnColor = ColorSetting(tmpl, "ButtonOnColor", ButtonOnColor);
    ButtonOffColor = ColorSetting(tmpl, "ButtonOffColor", ButtonOffColor);
    // Unlike the settings above, sounds have no fallback to the current value: a role the template
    // leaves out becomes null.
    SpawnSfx = ClipOf(tmpl, "spawn");
    DigSfx = ClipOf(tmpl, "dig");
    PushSfx = ClipOf(tmpl, "push");
    CollectDiamondSfx = ClipOf(tmpl, "collect_diamond");
    CollectBonusSfx = ClipOf(tmpl, "bonus");
    CollectItemSfx = ClipOf(tmpl, "item");
    ExitingSfx = ClipOf(tmpl, "exiting");
    StepSfx = ClipOf(tmpl, "step");
}

void Hero::Awake() {
    MovingEntity::Awake();
    _animator = gameObject().GetComponentInChildren<SpriteAnimator>(true);
    _particles = gameObject().GetComponentInChildren<eng::ParticleEmitter>(true);
}

void Hero::Start() {
    MovingEntity::Start();
    EnterState(HeroState::LIMBO, LimboTime);
}

// Seconds left in the state, derived from whole steps rather than from an accumulated float: 1
// second burnt of 4 gives 3.
double Hero::StateCountdown() const { return _stateDuration - eng::Time::StepsToSeconds(_stateSteps); }

bool Hero::StateTimeIsUp() const { return StepsReach(_stateSteps, _stateDuration); }

void Hero::SetSpriteScale(float s) {
    if (_sr) _sr->transform().localScale = {s, s, s};
}

// Restarts the step count, so each state is timed from its own entry. States without a time limit
// pass 0 as countdown. Won and Died are raised last in their cases, when the state is set and the
// collision box is already off.
void Hero::EnterState(HeroState state, double countdown) {
    _state = state;
    _stateDuration = countdown;
    _stateSteps = 0;
    switch (state) {
        case HeroState::LIMBO:
            SetSpriteScale(1);
            if (_sr) _sr->SetVisible(false);
            if (_boxCol) _boxCol->SetEnabled(false);
            if (_particles) _particles->Play();
            // Clears the cause of an earlier death, so that a new life starts with NONE.
            _deathCause = EntityDeath::NONE;
            break;
        case HeroState::SPAWNING:
            if (_sr) _sr->SetVisible(true);
            SetSpriteScale(0);
            PlaySfx(SpawnSfx, 0.1f);
            break;
        case HeroState::PLAYING:
            SetSpriteScale(1);
            if (_boxCol) _boxCol->SetEnabled(true);
            if (_particles) _particles->Stop();
            break;
        case HeroState::EXITING:
            if (_boxCol) _boxCol->SetEnabled(false);
            if (_particles) _particles->Play();
            PlaySfx(ExitingSfx, 0.1f);
            break;
        case HeroState::WON:
            if (_boxCol) _boxCol->SetEnabled(false);
            Won.Invoke();
            break;
        case HeroState::DEAD:
            if (_boxCol) _boxCol->SetEnabled(false);
            Died.Invoke(_deathCause);
            break;
    }
}

void Hero::UpdateEntity() {
    switch (_state) {
        case HeroState::LIMBO:
            if (StateTimeIsUp())
                EnterState(HeroState::SPAWNING, SpawningTime);
            else
                ++_stateSteps;
            break;
        case HeroState::SPAWNING:
            if (StateTimeIsUp()) {
                EnterState(HeroState::PLAYING, 0);
            } else {
                // The share left falls from 1 to 0 while the sprite grows: with a SpawningTime of
                // 2 and 0.5 seconds left the share is 0.25 and the scale 0.75. The test for a
                // positive time avoids dividing by zero.
                const double share = SpawningTime > 0 ? StateCountdown() / SpawningTime : 0;
                SetSpriteScale(1.f - eng::Clamp01(static_cast<float>(share)));
                ++_stateSteps;
            }
            break;
        case HeroState::PLAYING: MovingEntity::UpdateEntity(); break;
        case HeroState::EXITING:
            if (StateTimeIsUp()) {
                EnterState(HeroState::WON, 0);
            } else {
                // The share is used directly here, so the sprite shrinks into the exit: a quarter
                // of the time left means a scale of 0.25.
                const double share = ExitingTime > 0 ? StateCountdown() / ExitingTime : 0;
                SetSpriteScale(eng::Clamp01(static_cast<float>(share)));
                ++_stateSteps;
            }
            break;
        case HeroState::WON:
        case HeroState::DEAD: break;
    }
}

// Tells whether a command given now would be acted on in the next step: either the hero stands
// still, or its current move ends then.
bool Hero::TakesOrderNextStep() const {
    return _state == HeroState::PLAYING && !IsRemoved() && (!IsMoving() || MoveEndsNextStep());
}

void Hero::OnMoveCompleted() { Act(); }

void Hero::OnIdleMove() { Act(); }

// Decides first and acts afterwards, so the entity and tile are judged as they were before any
// push or dig. A direction alone pushes or digs and also steps; with the action key the hero does
// the same from where it stands, or catches; with the item key it neither digs, pushes nor steps.
void Hero::Act() {
    const StepKeys& in = _command;
    const eng::Vec2i direction{in.dx, in.dy};
    Cave* cave = this->cave();
    if (direction == eng::Vec2i{0, 0} || !cave) {
        if (_animator) _animator->Play("idle", 1);
    } else {
        const eng::Vec2i target = _cell + direction;
        const GameTile& tile = cave->GetTileAt(target);
        Entity* entity = cave->GetEntityAt(target);

        bool doCatch = false, push = false, pushToRight = false, dig = false, mayMove = false;
        if (entity) {
            if (in.action && CanCatch(*entity)) {
                doCatch = true;
            } else if (CanPush(*entity, pushToRight)) {
                push = true;
                mayMove = true;
            } else {
                // Reached for a collectible when the action key is up, since CanPush refuses
                // collectibles: the hero then walks into it instead of grabbing it.
                mayMove = entity->CanHeroMoveIn(*this);
            }
        } else {
            // Only the tile counts when nothing is registered there. Earth is both dug and
            // entered, and any type other than VOID or EARTH stops the hero.
            dig = tile.Type == TileType::EARTH;
            mayMove = tile.Type == TileType::VOID || tile.Type == TileType::EARTH;
        }

        // The probe catches an entity still in transit through the cell, which the registered
        // lookup above does not show.
        if (in.item && _activeItemQuantity >= 1 && tile.Type == TileType::VOID && !entity &&
            !cave->ProbeEntity(this, target))
            UseItem(target);

        if (!in.item) {
            if (doCatch) {
                Catch(*entity);
            } else if (push) {
                if (FallingEntity* falling = FallingEntity::Of(entity)) falling->StartRolling(pushToRight);
                PlaySfx(PushSfx, 0.1f);
            } else if (dig) {
                cave->DigAt(target, true);
                PlaySfx(DigSfx, 0.1f);
            }
        }

        if (mayMove && !in.action && !in.item) {
            StartMoving(target, MoveTime);
            PlaySfx(StepSfx, 0.15f, StepVolume);
            if (_animator) _animator->Play("move", 1);
        } else if (_animator) {
            _animator->Play("idle", 1);
        }
        // Reported for every turn with a direction, even when the hero was blocked; a turn without
        // one is not reported.
        cave->Registry().OnHeroActed();
    }
    _direction = direction;
    _actionPressed = in.action;
    _itemPressed = in.item;
}

// An item is collectible only if it fits what the hero carries. One of another kind therefore is
// not refused by CanPush on this ground.
bool Hero::IsCollectible(const Entity& other) const {
    switch (other.Kind) {
        case EntityKind::DIAMOND:
        case EntityKind::BONUS: return true;
        case EntityKind::ITEM: {
            const auto* item = dynamic_cast<const Item*>(&other);
            return item && CanPickupItem(*item);
        }
        default: return false;
    }
}

bool Hero::CanCatch(const Entity& other) const { return !other.IsRemoved() && IsCollectible(other); }

bool Hero::CanPush(const Entity& other, bool& pushToRight) const {
    const FallingEntity* falling = FallingEntity::Of(&other);
    if (!falling || IsCollectible(other)) return false;
    // Only sideways: never what stands above or below.
    if (other.Cell() != CellRight() && other.Cell() != CellLeft()) return false;
    // Written only once the entity is known to stand beside the hero; Act reads the value only
    // when CanPush returned true.
    pushToRight = other.Cell() == CellRight();
    return falling->CanBePushed(pushToRight);
}

void Hero::Catch(Entity& other) {
    switch (other.Kind) {
        case EntityKind::ITEM:
            if (auto* item = dynamic_cast<Item*>(&other)) OnItemCollected(*item);
            break;
        case EntityKind::BONUS:
            if (auto* bonus = dynamic_cast<Bonus*>(&other)) OnBonusCollected(*bonus);
            break;
        case EntityKind::DIAMOND:
            if (auto* diamond = dynamic_cast<Diamond*>(&other)) OnDiamondCollected(*diamond);
            break;
        default: break;
    }
}

// The hero carries one kind at a time: empty hands take anything, otherwise the kinds must match.
bool Hero::CanPickupItem(const Item& item) const {
    return _activeItem == tg::ItemKind::NONE || item.ItemKind == _activeItem;
}

// Takes its picture from the collected entity's renderer, so callers run it before removing that
// entity. An entity without a renderer gets no flying sprite.
void Hero::SpawnCollectingSprite(const Entity& collected) {
    if (!collected.SpriteRenderer()) return;
    const int order = CollectingSortingOrder;
    CollectingSprite* sprite = nullptr;
    gameObject().GetScene().Instantiate("CollectingSprite", [&](eng::GameObject& o) {
        o.AddComponent<eng::SpriteRenderer>()->sortingOrder = order;
        sprite = o.AddComponent<CollectingSprite>();
    });
    if (sprite) sprite->Init(&transform(), collected.SpriteRenderer());
}

void Hero::OnDiamondCollected(Diamond& diamond) {
    if (_isRemoved || _state != HeroState::PLAYING) return;
    SpawnCollectingSprite(diamond);
    diamond.Remove();
    PlaySfx(CollectDiamondSfx, 0.1f);
    // Listeners are told after Remove, so the diamond they receive has already been taken out of
    // play.
    CollectedDiamond.Invoke(diamond);
}

void Hero::OnBonusCollected(Bonus& bonus) {
    if (_isRemoved || _state != HeroState::PLAYING) return;
    SpawnCollectingSprite(bonus);
    bonus.Remove();
    PlaySfx(CollectBonusSfx, 0.1f);
    CollectedBonus.Invoke(bonus);
}

void Hero::OnItemCollected(Item& item) {
    if (_isRemoved || _state != HeroState::PLAYING) return;
    // The kinds are compared before the next line overwrites the old one. With 2 held, one more of
    // the same kind gives 3; a different kind replaces the stock and starts at 1. The addition
    // saturates instead of overflowing.
    _activeItemQuantity = item.ItemKind == _activeItem ? eng::SaturatingAdd(_activeItemQuantity, 1) : 1;
    _activeItem = item.ItemKind;
    _activeItemSprite = item.SpriteRenderer() ? item.SpriteRenderer()->sprite : std::string();
    SpawnCollectingSprite(item);
    item.Remove();
    PlaySfx(CollectItemSfx, 0.1f);
}

void Hero::GiveStartingItem(tg::ItemKind item, const std::string& sprite, int32_t quantity) {
    _activeItem = item;
    _activeItemQuantity = quantity;
    _activeItemSprite = sprite;
}

// Spawns the template configured for the carried kind and tells the item that the hero placed it,
// which is what lights a bomb's fuse.
void Hero::UseItem(eng::Vec2i onCell) {
    Cave* cave = this->cave();
    auto spawn = [&](const std::string& templateName) -> Entity* {
        const EntityTemplate* tmpl = cave && cave->Refs ? cave->Refs->TemplateByName(templateName) : nullptr;
        if (!tmpl) {
            eng::Log::Error(name() + ": no item template " + templateName);
            return nullptr;
        }
        return cave->Registry().SpawnEntity(*tmpl, onCell);
    };
    if (const ItemKindRow* row = ItemKindRowOf(_activeItem)) {
        if (auto* item = dynamic_cast<Item*>(spawn(ItemTemplates[ItemKindIndex(*row)]))) item->OnPlacedByHero();
    } else {
        eng::Log::Error(name() + ": unhandled item kind " + ToString(_activeItem));
    }
    --_activeItemQuantity;
    // Using the last one resets the kind to NONE, which lets CanPickupItem accept any kind again.
    if (_activeItemQuantity <= 0) _activeItem = tg::ItemKind::NONE;
}

void Hero::OnOpenExitCollided(Exit& exit) {
    if (_isRemoved || _state != HeroState::PLAYING) return;
    // The hero gives up its cell before it is moved onto the exit, because from here on only its
    // position changes, not _cell.
    if (Cave* cave = this->cave()) cave->ClearEntityAt(_cell, this);
    transform().SetPosition(exit.transform().Position());
    if (_boxCol) _boxCol->Moved();
    _isMoving = false;  // whatever move was under way is abandoned
    EnterState(HeroState::EXITING, ExitingTime);
}

void Hero::Explode(EntityDeath cause) {
    // Crushed and blasted in one step still dies once: one life, one report.
    if (_isRemoved || _state == HeroState::DEAD) return;
    // The cause must be stored before entering DEAD, which passes it to the Died listeners. They
    // run before the base class explodes the hero.
    _deathCause = cause;
    EnterState(HeroState::DEAD, 0);
    MovingEntity::Explode(cause);
}

}  // namespace tg
