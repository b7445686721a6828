/*
 * Makes an entity fall, roll off what it rests on and come to rest, one cell at a time. Act is the
 * decision point, reached when a move ends or on an idle turn: it tries falling first, then
 * crushing, then landing or ending the roll, then rolling to a side, and sleeps if nothing
 * started. Two static tests ask the same questions of a cell alone, without an entity object.
 * Contacts arrive separately and use the FALLING state that Act left to tell a hit from above from
 * a plain touch.
 */
#include "world/FallingEntity.h"

#include "engine/BoxTrigger.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "world/Cave.h"
#include "world/EntityTemplate.h"
#include "world/GameTile.h"

namespace tg {
namespace {

constexpr eng::Vec2i kDown{0, -1};
constexpr eng::Vec2i kLeft{-1, 0};
constexpr eng::Vec2i kRight{1, 0};

bool IsMovingFalling(const Entity* e) {
    const FallingEntity* f = FallingEntity::Of(e);
    return f && f->IsMoving();
}

}  // namespace

// The current member values serve as fallbacks, so a key the template leaves out changes nothing;
// a missing or empty sound name likewise leaves the clip as it was.
void FallingEntity::ApplyTemplate(const EntityTemplate& tmpl) {
    MovingEntity::ApplyTemplate(tmpl);
    RotateWhenFallingAndRolling = tmpl.Setting<bool>("RotateWhenFallingAndRolling", RotateWhenFallingAndRolling);
    RotationSpeed = tmpl.Setting<float>("RotationSpeed", RotationSpeed);
    if (auto it = tmpl.Sounds.find("FallLandSfx"); it != tmpl.Sounds.end() && !it->second.empty())
        FallLandSfx = eng::AudioClips::Get(it->second);
}

bool FallingEntity::RestsWhereLoaded(const Cave& c, eng::Vec2i cell) {
    // The level as loaded: nothing moves yet, every neighbour is of the falling family when
    // dormant, and a resting box lies in its own cell only, so a probe finds what the cell holds.
    auto occupied = [&c](eng::Vec2i at) { return c.IsDormantAt(at) || c.PeekEntityAt(at) != nullptr; };
    auto blocked = [&](eng::Vec2i at) { return c.IsCellSolid(at) || occupied(at); };
    const eng::Vec2i below = cell + kDown;
    const GameTile& tileUnder = c.GetTileAt(below);
    // An open tile with an occupant still holds the entity here, since nothing moves yet;
    // FallsInto must also ask whether that occupant is moving.
    if (!tileUnder.IsSolid() && !occupied(below)) return false;
    const bool fallingUnder = c.IsDormantAt(below) || Of(c.PeekEntityAt(below));
    // A free side and a free cell under it: it may roll (what falls above that side decides,
    // and that may be pushed away before its turn without waking it).
    if (IsRollingSurface(tileUnder, fallingUnder))
        for (const eng::Vec2i side : {kRight, kLeft})
            if (!blocked(cell + side) && !blocked(cell + side + kDown)) return false;
    return true;
}

// The tests Act makes for a resting entity, with null for the entity itself. The crushing branches
// are left out because they need a fall or roll under way.
bool FallingEntity::StirsFromRest(const Cave& c, eng::Vec2i cell) {
    const eng::Vec2i below = cell + kDown;
    const GameTile& tileUnder = c.GetTileAt(below);
    const Entity* entityUnder = c.ReadOrProbeEntityAt(nullptr, below);
    if (FallsInto(tileUnder, entityUnder)) return true;
    return IsOnRollingSurface(&tileUnder, entityUnder) &&
           (CanRollInto(c, nullptr, cell + kRight) || CanRollInto(c, nullptr, cell + kLeft));
}

float FallingEntity::PictureTurn() const { return _sr ? _sr->transform().localRotation : 0.f; }

// Without a sprite renderer the angle is dropped, and PictureTurn reads 0, but the direction is
// still kept.
void FallingEntity::TakePictureTurn(float degrees, bool turnsRight) {
    _rotatingRight = turnsRight;
    if (_sr) _sr->transform().localRotation = degrees;
}

void FallingEntity::OnMoveCompleted() { Act(); }

void FallingEntity::OnIdleMove() { Act(); }

void FallingEntity::OnStillMoving() {
    // Otherwise a move made while the state stays RESTING would end in an Act that returns at its
    // first test, leaving the new cell unexamined.
    _isAsleep = false;
    if (!RotateWhenFallingAndRolling || _fallRollState == FallRollState::RESTING || !_sr) return;
    const float degrees = RotationSpeed * static_cast<float>(eng::Time::kFixedDeltaTime);
    _sr->transform().localRotation += _rotatingRight ? -degrees : degrees;
}

void FallingEntity::Act() {
    if ((_isAsleep && _fallRollState == FallRollState::RESTING) || _isSticky) return;
    Cave* c = cave();
    if (!c) return;

    const eng::Vec2i below = _cell + kDown;
    const GameTile& tileUnder = c->GetTileAt(below);
    const Entity* entityUnder = c->ReadOrProbeEntityAt(this, below);

    bool moved = false;
    if (!tileUnder.IsSolid()) {
        if (FallsInto(tileUnder, entityUnder)) {
            Fall();
            moved = true;
        }
    } else if (_fallRollState == FallRollState::FALLING && tileUnder.IsDestructible() && CanCrush(tileUnder)) {
        // Only an entity already falling gets here; one resting on the same tile leaves it whole.
        // Setting moved also skips the rolling test, which would read tileUnder after the tile has
        // been exploded.
        c->ExplodeTileAt(below, true);
        Fall();
        moved = true;
    }

    if (!moved) {
        if (_fallRollState == FallRollState::FALLING || _fallRollState == FallRollState::ROLLING) {
            // Fall only starts the move into the occupied cell; the occupant is exploded later,
            // when the contact reaches OnFallingOn.
            if (entityUnder && CanCrush(*entityUnder)) {
                Fall();
                moved = true;
            } else if (_fallRollState == FallRollState::ROLLING) {
                OnRollStopped();
            } else {
                OnFallLanded();
            }
        }
        // Landing or ending a roll has just set RESTING, yet a new roll may start in the same
        // turn. Right is tried before left, so with both sides open it goes right.
        if (!moved && IsOnRollingSurface(&tileUnder, entityUnder)) {
            if (CanRollByItself(_cell + kRight))
                StartRolling(true);
            else if (CanRollByItself(_cell + kLeft))
                StartRolling(false);
        }
    }

    if (_fallRollState == FallRollState::RESTING) {
        _isAsleep = true;
        // Until a neighbouring cell changes, every turn would stop at the first test above.
        if (!_isMoving && TurnIsEmptyAsleep()) Sleep();
    }
}

// The turning direction is left alone, so a fall after a roll keeps spinning the same way.
void FallingEntity::Fall() {
    _fallRollState = FallRollState::FALLING;
    StartMoving(_cell + kDown, MoveTime);
}

void FallingEntity::StartRolling(bool right) {
    _fallRollState = FallRollState::ROLLING;
    StartMoving(_cell + (right ? kRight : kLeft), MoveTime);
    _rotatingRight = right;
    _isAsleep = false;
}

// Unlike a roll, a push asks only for a free side cell: neither the cell beneath it nor the
// surface underfoot matters.
bool FallingEntity::CanBePushed(bool pushToRight) const {
    if (_isSticky || _isMoving || _isRemoved) return false;
    const Cave* c = cave();
    return c && c->IsCellFree(_cell + (pushToRight ? kRight : kLeft));
}

// An occupant that is itself moving and of the falling family does not hold the entity up. As
// lower rows act first, a stack over a gap can start falling in one pass: the entity at y 3 moves,
// then the one at y 4 finds it moving and follows.
bool FallingEntity::FallsInto(const GameTile& tileUnder, const Entity* entityUnder) {
    return !tileUnder.IsSolid() && (!entityUnder || IsMovingFalling(entityUnder));
}

bool FallingEntity::IsOnRollingSurface(const GameTile* tileUnder, const Entity* entityUnder) {
    return tileUnder && IsRollingSurface(*tileUnder, Of(entityUnder) != nullptr);
}

bool FallingEntity::IsRollingSurface(const GameTile& tileUnder, bool fallingUnder) {
    return tileUnder.Type == TileType::WALL || tileUnder.Type == TileType::DESTRUCTIBLE_WALL || fallingUnder;
}

bool FallingEntity::BlockedForRolling(const Cave& c, const Entity* self, eng::Vec2i cell) {
    if (c.IsCellSolid(cell)) return true;
    const Entity* e = c.ReadOrProbeEntityAt(self, cell);
    if (!e) return false;
    // A falling object on its way out of the cell does not block it.
    if (IsMovingFalling(e) && e->Cell() != cell) return false;
    return true;
}

// Needs a cave; Act has already returned when there is none.
bool FallingEntity::CanRollByItself(eng::Vec2i toSideCell) const {
    return !_isMoving && CanRollInto(*cave(), this, toSideCell);
}

// From (5,3), a roll right needs (6,3) and (6,2) unblocked and no falling-family entity in (6,4).
bool FallingEntity::CanRollInto(const Cave& c, const Entity* self, eng::Vec2i toSideCell) {
    if (BlockedForRolling(c, self, toSideCell) || BlockedForRolling(c, self, toSideCell + kDown)) return false;
    // Something falling above the side cell would drop into it.
    const Entity* above = c.ReadEntityAt(toSideCell + eng::Vec2i{0, 1});
    // Such an entity forbids the roll whether it is moving or at rest.
    return Of(above) == nullptr;
}

void FallingEntity::OnFallLanded() {
    _fallRollState = FallRollState::RESTING;
    PlaySfx(FallLandSfx, 0.1f);
}

void FallingEntity::OnRollStopped() { _fallRollState = FallRollState::RESTING; }

void FallingEntity::OnFallingOn(Entity& other) {
    if (CanCrush(other)) other.Explode(EntityDeath::CRUSHED);
}

// This version refuses everything, so a fall ends on whatever holds it and OnFallingOn harms
// nobody unless a subclass overrides it.
bool FallingEntity::CanCrush(const Entity& /*entityUnder*/) const { return false; }

bool FallingEntity::CanCrush(const GameTile& /*tileUnder*/) const { return false; }

void FallingEntity::OnTriggerContact(eng::BoxTrigger& /*mine*/, eng::BoxTrigger& other, bool /*entered*/) {
    // The component is null when the other box's object is no entity; HandleCollision drops that
    // case.
    HandleCollision(other.gameObject().GetComponent<Entity>());
}

void FallingEntity::HandleCollision(Entity* other) {
    if (_isRemoved || !other || other->IsRemoved()) return;
    const bool sameColumn = other->Cell().x == _cell.x;
    // Either the cell or the position is enough, as the two can disagree during a move. With this
    // entity in row 2 at height 2.6, another in row 3 at height 2.5 still counts as underneath.
    const bool underneath = other->Cell().y <= _cell.y || other->transform().Position().y <= transform().Position().y;
    if (_fallRollState == FallRollState::FALLING && sameColumn && underneath)
        OnFallingOn(*other);
    else
        OnCollisionButNotFallingOn(*other);
}

}  // namespace tg
