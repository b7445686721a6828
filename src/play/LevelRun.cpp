// The level run: setting the level up, counting diamonds, opening the exits, the countdown,
// and what happens when the hero wins or dies.
#include "play/LevelRun.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "inhabitants/Bonus.h"
#include "inhabitants/Diamond.h"
#include "inhabitants/Exit.h"
#include "inhabitants/Hero.h"
#include "levels/FileHelper.h"
#include "levels/GameScenes.h"
#include "levels/LevelsPack.h"
#include "levels/PlayState.h"
#include "play/GameContext.h"
#include "world/Cave.h"
#include "world/Entity.h"
#include "world/ItemKinds.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

const char* DeathEvent(EntityDeath cause) {
    switch (cause) {
        case EntityDeath::NONE: return "e_p_dead_cause_none";
        case EntityDeath::CRUSHED: return "e_p_dead_crushed";
        case EntityDeath::ENEMY: return "e_p_dead_enemy";
        case EntityDeath::EXPLOSION: return "e_p_dead_explosion";
        case EntityDeath::TIMEOUT: return "e_p_dead_timeout";
    }
    return "e_p_dead_cause_none";
}

}  // namespace

LevelRun::LevelRun(Cave& cave) : _cave(cave), _context(&GameContext::Program()) {}

void LevelRun::SendEvent(const std::string& name) const { Context().Analytics().SendEvent(name); }

void LevelRun::GoToScene(const std::string& name) const { Context().Scenes().LoadScene(name); }

int32_t LevelRun::Lives() const { return Context().Play().Lives; }

// Reads the play state and builds the level from it. The timer is set before the starting bonus,
// which may replace it, and Changed comes last so that listeners read a finished setup.
void LevelRun::Begin() {
    PlayState& ps = Context().Play();
    std::vector<std::string> lines;
    if (ParseDebugLevelOnCreate) {
        if (auto read = FileHelper::ReadAllLines(LevelsFolder, DebugLevelFile)) lines = std::move(*read);
        _levelTitle = "DEBUG /" + LevelsFolder + "/" + DebugLevelFile;
        SetTimer(999);
    } else {
        lines = ps.Lines;
        _levelTitle = ps.LevelTitle();
        SetTimer(ps.Timer);
    }
    // Without a catalogue or a level there is nothing to build (a bare cave for tests).
    if (_cave.Refs && !lines.empty()) LoadLevel(lines);

    // The copy is taken before the bonus alters the play state: with 3 lives and a bonus of 1 it
    // keeps 3 while play goes on with 4. Copied later, a run begun from it would hold the bonus
    // already and, still being a first try, get it again.
    if (ps.IsFirstTry) {
        Context().FirstTry = ps;
        ApplyStartingBonus();
    }

    // Asked for this early because OffersExtraLife makes its offer only once a video is loaded.
    if (!ps.UsedRewardedVideoLastChance && Context().HasAds()) Context().Ads().LoadRewardedVideo();

    _videoRewardState = VideoRewardState::IDLE;
    _outcome = Outcome::PLAYING;
    Changed.Invoke();
}

void LevelRun::ApplyStartingBonus() {
    PlayState& ps = Context().Play();
    // The level has no registered hero yet: take the one just created.
    auto levelHero = [this]() -> Hero* {
        if (!_cave.EntitiesRoot) return nullptr;
        for (Hero* h : _cave.EntitiesRoot->gameObject().GetComponentsInChildren<Hero>(true))
            if (!h->IsRemoved()) return h;
        return nullptr;
    };
    const ItemKindRow* item = ItemKindRowOfBonus(static_cast<int32_t>(ps.StartBonusType));
    switch (ps.StartBonusType) {
        case RewardBonusType::NONE: break;
        // A level of 120 seconds with an amount of 30 starts at 150; ps.Timer itself stays 120.
        case RewardBonusType::TIMER: SetTimer(static_cast<double>(ps.Timer) + ps.StartBonusAmount); break;
        case RewardBonusType::LIFE: ps.Lives = eng::SaturatingAdd(ps.Lives, ps.StartBonusAmount); break;
        case RewardBonusType::DIAMONDS:
            // Not yet in the diamond count: Start adds the kept diamonds there.
            ps.KeepDiamondsCollected = eng::SaturatingAdd(ps.KeepDiamondsCollected, ps.StartBonusAmount);
            break;
        default:
            if (!item)
                eng::Log::Error(LogName + ": unhandled starting bonus " + ToString(ps.StartBonusType));
            else if (Hero* hero = levelHero())
                hero->GiveStartingItem(item->Kind, item->HudIcon, ps.StartBonusAmount);
            break;
    }
    // Begin comes here only while IsFirstTry is set, and OnHeroDead clears it, so a retry after a
    // death neither gets nor spends a bonus.
    if (ps.Pack) ps.Pack->SpendBonus();
    if (ps.StartBonusType != RewardBonusType::NONE) SendEvent("e_p_use_reward");
}

void LevelRun::Start() {
    PlayState& ps = Context().Play();
    // Loading the level zeroed the count, so the kept diamonds are added after Begin. The exits
    // are not checked here: the first step does that, and the kept diamonds alone may then be
    // enough to open them.
    if (ps.KeepDiamondsCollected > 0) {
        _diamondsCollected = eng::SaturatingAdd(_diamondsCollected, ps.KeepDiamondsCollected);
        Changed.Invoke();
    }
}

void LevelRun::LoadLevel(const std::vector<std::string>& lines) {
    // Goes first because it also looks for a missing tile map, which the check below relies on.
    // The old level is gone even when that check fails.
    DestroyLevel();
    eng::TileMap* map = _cave.GetTileMap();
    if (!map || !_cave.Refs) {
        eng::Log::Error(LogName + ": no tile map or catalogue to load a level into");
        return;
    }
    TextLevelParser local(_cave.Refs, false);
    // One pass: the tiles, the entities, then every cell's look (ParseLevelIntoCave).
    ParseLevelIntoCave(LevelParser ? *LevelParser : local, lines);
}

// The parser reports the size, the tiles and the entities through three callbacks. With a spawn
// function the caller makes the entities itself; without one they are registered as dormant and
// settled after the parse.
bool LevelRun::ParseLevelIntoCave(const TextLevelParser& parser, const std::vector<std::string>& lines,
                                  const std::function<void(eng::Vec2i, const EntityTemplate&)>& spawn) {
    eng::TileMap* map = _cave.GetTileMap();
    const bool parsed = parser.ParseLevel(
        lines,
        [this, map](int32_t w, int32_t h) {
            map->transform().localPosition = {0, 0, 0};
            map->SetBounds({0, 0}, {w, h});
            map->ClearAllTiles();
            _cave.CreateEntityGrid();
        },
        // Every tile is set first; each cell's look is chosen once at the end, with its upper
        // neighbour in place.
        [map](eng::Vec3i cell, GameTile& tile) { map->SetTileWithoutRefresh(cell, &tile); },
        [this, &spawn](eng::Vec2i cell, const EntityTemplate& tmpl) {
            if (spawn)
                spawn(cell, tmpl);
            else
                _cave.Registry().SpawnDormant(tmpl, cell);
        });
    // Which boulders and diamonds may stay dormant depends on their neighbours: all are in now.
    if (!spawn) _cave.Registry().SettleDormant();
    if (!parsed) return false;
    const eng::BoundsInt b = map->CellBounds();
    for (int32_t y = b.YMin(); y < b.YMax(); ++y)
        for (int32_t x = b.XMin(); x < b.XMax(); ++x) map->RefreshCell({x, y, 0});
    return true;
}

void LevelRun::DestroyLevel() {
    if (!_cave.GetTileMap() && _cave.GetScene())
        _cave.SetTileMap(_cave.GetScene()->FindObjectOfType<eng::TileMap>(true));
    if (eng::TileMap* map = _cave.GetTileMap()) {
        const eng::BoundsInt b = map->CellBounds();
        map->ClearAllTiles();
        for (int32_t y = b.YMin(); y < b.YMax(); ++y)
            for (int32_t x = b.XMin(); x < b.XMax(); ++x) map->RefreshTile({x, y, 0});
    }
    _cave.Registry().ClearRegistry();
    _heroEvents.clear();
    _diamondsToCollect = 0;
    _diamondsCollected = 0;
    _hasOpenedExits = false;
    _cave.DropEntityGrid();
    if (_cave.EntitiesRoot)
        for (eng::Transform* child : _cave.EntitiesRoot->Children())
            if (!child->gameObject().IsDestroyed()) eng::GameObject::Destroy(&child->gameObject());
}

std::vector<std::string> LevelRun::CurrentLevelLines() const {
    const eng::TileMap* map = _cave.GetTileMap();
    if (!map || !_cave.Refs) return {};
    TextLevelParser local(_cave.Refs, false);
    const TextLevelParser& parser = LevelParser ? *LevelParser : local;
    return parser.LevelToLines(*map, [this](eng::Vec2i cell) -> const Entity* {
        if (const Entity* dormant = _cave.DormantPrototypeAt(cell)) return dormant;
        const Entity* e = _cave.PeekEntityAt(cell);
        return Cave::IsLive(e) ? e : nullptr;
    });
}

Hero* LevelRun::GetHero() const { return dynamic_cast<Hero*>(_cave.Registry().HeroEntity()); }

// Ties a hero's events to this run, and adds a required diamond's value to the target. A diamond
// that is not required leaves the target alone but still counts when collected.
void LevelRun::OnEntityRegistered(Entity& e) {
    if (auto* hero = dynamic_cast<Hero*>(&e)) {
        _heroEvents.push_back(hero->CollectedDiamond.Subscribe([this](Diamond& d) { OnDiamondCollected(d); }));
        _heroEvents.push_back(hero->CollectedBonus.Subscribe([this](Bonus& b) { OnBonusCollected(b); }));
        _heroEvents.push_back(hero->Won.Subscribe([this] { OnHeroWon(); }));
        _heroEvents.push_back(hero->Died.Subscribe([this](EntityDeath cause) { OnHeroDead(cause); }));
    } else if (auto* diamond = dynamic_cast<Diamond*>(&e); diamond && diamond->IsRequiredToWinLevel) {
        _diamondsToCollect = eng::SaturatingAdd(_diamondsToCollect, diamond->DiamondCollectValue);
        Changed.Invoke();
    }
}

void LevelRun::OnEntitiesRegistered(Entity& e, size_t count) {
    auto* diamond = dynamic_cast<Diamond*>(&e);
    if (!diamond) {
        if (dynamic_cast<Hero*>(&e))
            for (size_t i = 0; i < count; ++i) OnEntityRegistered(e);
        return;
    }
    if (!diamond->IsRequiredToWinLevel || count == 0) return;
    // One at a time, as they would have been told, so that a saturating count saturates alike.
    for (size_t i = 0; i < count; ++i)
        _diamondsToCollect = eng::SaturatingAdd(_diamondsToCollect, diamond->DiamondCollectValue);
    Changed.Invoke();
}

void LevelRun::OnFirstOrder() { SendEvent("e_p_start_level"); }

void LevelRun::OnDiamondCollected(Diamond& diamond) {
    // Counted before the exits are checked, so that the diamond that reaches the target opens them
    // at once: 9 of 10, plus 1.
    _diamondsCollected = eng::SaturatingAdd(_diamondsCollected, diamond.DiamondCollectValue);
    Changed.Invoke();
    CheckToOpenExits();
}

void LevelRun::CheckToOpenExits() {
    // Checked on the first step and after each collected diamond; the flag lets the exits open
    // once per level. With a target of 0 they open on the first step.
    if (_diamondsCollected < _diamondsToCollect || _hasOpenedExits) return;
    for (EntityHandle h : _cave.Registry().AllExits())
        if (auto* exit = dynamic_cast<Exit*>(_cave.Registry().Get(h))) exit->Open();
    _hasOpenedExits = true;
    if (Hero* hero = GetHero()) hero->OnExitsOpened();
}

// Straight-line distance in cells: from (2, 3) an exit at (5, 7) is 5 away. Of two equally near,
// the one listed first wins, and without exits the result is null. Whether the exits are open is
// for the caller to check.
Exit* LevelRun::FindNearestExit(eng::Vec2i fromCell) const {
    Exit* best = nullptr;
    double bestDistance = 0;
    for (EntityHandle h : _cave.Registry().AllExits()) {
        auto* exit = dynamic_cast<Exit*>(_cave.Registry().Get(h));
        if (!exit) continue;
        const double dx = exit->Cell().x - static_cast<double>(fromCell.x);
        const double dy = exit->Cell().y - static_cast<double>(fromCell.y);
        const double d = std::sqrt(dx * dx + dy * dy);
        if (!best || d < bestDistance) {
            best = exit;
            bestDistance = d;
        }
    }
    return best;
}

void LevelRun::OnBonusCollected(Bonus& bonus) {
    if (bonus.BonusKind != BonusKind::TIME) {
        eng::Log::Warning("unimplemented bonus kind " + ToString(bonus.BonusKind));
        return;
    }
    // The counted steps stay as they are, so exactly the bonus is gained: 50 seconds left and a
    // bonus of 15 make 65.
    _timerBase += bonus.BonusValue;
    Changed.Invoke();
}

void LevelRun::SetTimer(double seconds) {
    _timerBase = seconds;
    _timerSteps = 0;
}

int LevelRun::ShownTimerValue() const {
    // A timer raised past what an int holds by bonuses shows the largest.
    const double up = std::ceil(Timer());
    return up < 0 ? 0 : up >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int>(up);
}

void LevelRun::UpdateLevelTimer() {
    Hero* hero = GetHero();
    // Time stands still until the hero's first order, and again once the hero no longer plays.
    if (!hero || hero->State() != HeroState::PLAYING || !_cave.Registry().HasHeroActed()) return;
    const double r0 = std::ceil(Timer());
    ++_timerSteps;
    const double r1 = std::ceil(Timer());
    if (r1 != r0) {
        // Sounds on the step that crosses the mark: with an alarm at 10, r0 is 10 and r1 is 9. The
        // next step starts from 9 and stays silent, though a time bonus can lift the timer for a
        // second crossing.
        if (r1 < AlarmTimer && AlarmTimer <= r0 && Audio && TimerAlarmSfx && Context().Options().SfxVolume > 0)
            Audio->PlayOneShot(TimerAlarmSfx, 1, 1);
        Changed.Invoke();
    }
    // The second shown as 0 is still played out: -0.5 rounds up to zero, which is not below 0, so
    // the hero dies only when the timer stood at -1 or less before the step.
    if (r0 < 0) hero->Explode(EntityDeath::TIMEOUT);
}

// Holds one clip: a second call before the first has sounded replaces it. Update counts the delay
// down.
void LevelRun::PlayDelayed(const eng::ClipPtr& clip, float delaySeconds) {
    _delayedClip = clip;
    _delayedClipTimer = delaySeconds;
}

void LevelRun::OnHeroWon() {
    PlayDelayed(LevelWonSfx, 0.25f);
    PlayState& ps = Context().Play();
    _outcome = Outcome::WON;
    // OnHeroDead clears IsFirstTry, so a perfect win is one without a death before it.
    _perfectWin = ps.IsFirstTry;
    if (_perfectWin) {
        // Doubled before the reports are told, so they receive the doubled count: 12 becomes 24.
        _diamondsCollected = eng::SaturatingAdd(_diamondsCollected, _diamondsCollected);
        Changed.Invoke();
        SendEvent("e_p_win_perfect");
    } else {
        SendEvent("e_p_win_normal");
    }
    Won.Invoke();

    for (ILevelRunReport* report : Context().Reports()) report->OnLevelWon(ps, _diamondsCollected);
    switch (ps.Mode) {
        case PlayMode::PACK_REPLAY: break;
        case PlayMode::PACK_UNLOCK: SendEvent("e_p_unlock_next_level"); break;
        case PlayMode::ADVENTURE: SendEvent("e_p_adv_won"); break;
        case PlayMode::USER_LEVEL: SendEvent("e_p_user_level_won"); break;
    }
}

void LevelRun::OnHeroDead(EntityDeath cause) {
    SendEvent(DeathEvent(cause));
    PlayState& ps = Context().Play();
    _outcome = Outcome::DEAD;
    _deathCause = cause;
    // The next try starts from these: Begin gives no second bonus, a win is no longer perfect, and
    // Start adds the kept diamonds to the new count.
    ps.IsFirstTry = false;
    ps.KeepDiamondsCollected = _diamondsCollected;
    if (ps.Lives > 0) {
        --ps.Lives;
        SendEvent("e_p_lose_life");
    }
    Changed.Invoke();
    // Tested after the life was taken, so the death on the last life, 1 down to 0, already sounds
    // as game over.
    if (ps.Lives <= 0) PlayDelayed(GameOverSfx, 0.5f);
    Died.Invoke();
    for (ILevelRunReport* report : Context().Reports()) report->OnHeroDied(ps, cause);
}

bool LevelRun::OffersExtraLife() const {
    const PlayState& ps = Context().Play();
    return ps.Lives <= 0 && !ps.UsedRewardedVideoLastChance && Context().HasAds() &&
           Context().Ads().IsRewardedVideoLoaded();
}

void LevelRun::OnVideoClosed() {
    // The ad may close after its reward was recorded. The exchange succeeds only from IDLE, so a
    // close never overwrites REWARDED, even from another thread.
    VideoRewardState expected = VideoRewardState::IDLE;
    _videoRewardState.compare_exchange_strong(expected, VideoRewardState::NOT_REWARDED);
}

void LevelRun::Update() {
    if (_delayedClip) {
        _delayedClipTimer -= eng::Time::unscaledDeltaTime;
        if (_delayedClipTimer <= 0) {
            // No screen owns it: "continue" lets it finish; the music sinks under it.
            if (Context().Options().SfxVolume > 0) eng::Audio::PlayInterface(_delayedClip, 1, true);
            // Cleared even when the sound is off, or the muted clip would come due again on every
            // later frame.
            _delayedClip.reset();
        }
    }

    // The ad's answer is acted on here, in the frame, and not in its handler. Both answers go back
    // to IDLE first, so that one answer counts once.
    switch (_videoRewardState.load()) {
        case VideoRewardState::IDLE: break;
        case VideoRewardState::NOT_REWARDED:
            _videoRewardState = VideoRewardState::IDLE;
            ExtraLifeWithdrawn.Invoke();
            break;
        case VideoRewardState::REWARDED: {
            _videoRewardState = VideoRewardState::IDLE;
            Context().Ads().DelayNextInterstitial(VideoRewardDelayInterstitial);
            PlayState& ps = Context().Play();
            // From 0 lives this gives 1, and the mark below stops OffersExtraLife and Begin from
            // going for another video. The PLAY scene then starts a new try with the kept
            // diamonds.
            ps.Lives = eng::SaturatingAdd(ps.Lives, 1);
            ps.UsedRewardedVideoLastChance = true;
            SendEvent("e_p_ad_extra_life_rewarded");
            GoToScene(GameScenes::PLAY);
            break;
        }
    }
}

}  // namespace tg
