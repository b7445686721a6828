// The level run: setting the level up, counting diamonds, opening the exits, the countdown,
// and what happens when the hero wins or dies.
#include <cmath>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "inhabitants/Bonus.h"
#include "inhabitants/Diamond.h"
#include "inhabitants/Exit.h"
#include "inhabitants/Hero.h"
#include "levels/FileHelper.h"
#include "levels/GameOptions.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "levels/PlayState.h"
#include "presentation/FPSMonitor.h"
#include "presentation/OrthoCameraScaler.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "world/Entity.h"
#include "world/GameController.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

// The Image on the object of a label's parent: the label's background.
eng::ui::Image* ParentImage(const eng::ui::Text* label) {
    // A missing label and a label without a parent both give null, and the refresh methods test
    // for it before they set a colour.
    if (!label) return nullptr;
    const eng::Transform* parent = label->transform().Parent();
    return parent ? parent->gameObject().GetComponent<eng::ui::Image>() : nullptr;
}

// The first Image among a button's children (its icon), else the button's own.
eng::ui::Image* ButtonIcon(const eng::ui::Button* button) {
    if (!button) return nullptr;
    for (eng::Transform* child : button->transform().Children())
        if (auto* img = child->gameObject().GetComponentInChildren<eng::ui::Image>(true)) return img;
    return button->gameObject().GetComponent<eng::ui::Image>();
}

// There is no default case, so a compiler that checks enum switches can point out a cause added
// later. A value outside the enum falls through to the last return.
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

void GameController::SetShown(eng::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void GameController::SetShown(eng::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

void GameController::SendEvent(const std::string& name) const {
    if (AnalyticsEvent) AnalyticsEvent(name);
}

void GameController::GoToScene(const std::string& name) const {
    if (SceneChanger) SceneChanger->LoadScene(name);
}

// Prepares the run in a fixed order. The level is built before the bonus is applied, because an
// item bonus needs a Hero under EntitiesRoot. Start later relies on the camera scaler and
// frame-rate monitor looked up here.
void GameController::AwakeLevelRun() {
    // One channel for every analytics event, the first order's included.
    if (!AnalyticsEvent)
        AnalyticsEvent = [this](const std::string& event) {
            // Analytics is read at each call, not when the handler is made, so a service assigned
            // later still receives events. A handler set beforehand is kept.
            if (Analytics) Analytics->SendEvent(event);
        };
    _audio = gameObject().GetComponent<eng::AudioSource>();
    eng::Scene& scene = gameObject().GetScene();
    _camFollow = scene.FindObjectOfType<OrthoCameraSmoothFollow>(true);
    _camScaler = scene.FindObjectOfType<OrthoCameraScaler>(true);
    _fpsMonitor = scene.FindObjectOfType<FPSMonitor>(true);
    _timerTextBg = ParentImage(TimerText);
    _diamondTextBg = ParentImage(DiamondsCollectedText);
    _pauseButtonImg = ButtonIcon(PauseButton);

    if (!_tileMap) _tileMap = scene.FindObjectOfType<eng::TileMap>(true);
    // This grid serves the case where no level gets loaded. LoadLevel drops it, and the parser's
    // size callback makes another once the new bounds are set.
    CreateEntityGrid();

    PlayState& ps = PlayState::Current;
    std::vector<std::string> lines;
    if (ParseDebugLevelOnCreate) {
        // A failed read leaves the lines empty, so the level load below is skipped.
        if (auto read = FileHelper::ReadAllLines(LevelsFolder, DebugLevelFile)) lines = std::move(*read);
        _levelTitle = "DEBUG /" + LevelsFolder + "/" + DebugLevelFile;
        SetTimer(999);
    } else {
        lines = ps.Lines;
        _levelTitle = ps.LevelTitle();
        SetTimer(ps.Timer);
    }
    if (LevelTitleText) LevelTitleText->text = _levelTitle;
    // Without a catalogue or a level there is nothing to build (a bare cave for tests).
    if (Refs && !lines.empty()) LoadLevel(lines);

    // A death clears IsFirstTry, so a retry does not grant the bonus again. Lives and diamonds
    // granted earlier live on in PlayState, but a timer bonus does not, as ps.Timer is never
    // raised.
    if (ps.IsFirstTry) ApplyStartingBonus();

    // Requested at the start so that the video has time to load before OnHeroDead asks whether it
    // is ready.
    if (!ps.UsedRewardedVideoLastChance && AdService) AdService->LoadRewardedVideo();

    _videoRewardState = VideoRewardState::IDLE;
    SetShown(TryAgainButton, false);
    SetShown(ContinueButton, false);
    SetShown(RewardedVideoExtraLifeButton, false);
    SetShown(GameOverDisplay, false);
    SetShown(LevelWonDisplay, false);
    SetShown(PerfectWinDisplay, false);
    SetShown(GamePausedDisplay, false);
    SetShown(OptionsPanel, false);
    RefreshLivesText();
    RefreshTimerText();
    RefreshDiamondsCollectedText();
    // Off until Start applies the player's ShowFPS option.
    if (_fpsMonitor) _fpsMonitor->SetEnabled(false);
}

void GameController::ApplyStartingBonus() {
    PlayState& ps = PlayState::Current;
    // The level has no registered hero yet: take the one just created.
    auto levelHero = [this]() -> Hero* {
        if (!EntitiesRoot) return nullptr;
        for (Hero* h : EntitiesRoot->gameObject().GetComponentsInChildren<Hero>(true))
            if (!h->IsRemoved()) return h;
        return nullptr;
    };
    auto giveItem = [&](ItemKind kind, const std::string& sprite) {
        if (Hero* hero = levelHero()) hero->GiveStartingItem(kind, sprite, ps.StartBonusAmount);
    };
    switch (ps.StartBonusType) {
        case RewardBonusType::NONE: break;
        // With a Timer of 120 and an amount of 30 the run starts at 150. Only the controller's
        // timer changes, so a retry begins at 120.
        case RewardBonusType::TIMER: SetTimer(static_cast<double>(ps.Timer) + ps.StartBonusAmount); break;
        case RewardBonusType::LIFE: ps.Lives += ps.StartBonusAmount; break;
        case RewardBonusType::ITEM_BOMB: giveItem(ItemKind::BOMB, BonusBombSprite); break;
        case RewardBonusType::ITEM_MINE: giveItem(ItemKind::MINE, BonusMineSprite); break;
        // Goes into the kept diamonds and not the running count, because Start adds the kept ones
        // to that count.
        case RewardBonusType::DIAMONDS: ps.KeepDiamondsCollected += ps.StartBonusAmount; break;
        case RewardBonusType::ITEM_STICKY_BOMB: giveItem(ItemKind::STICKY_BOMB, BonusStickyBombSprite); break;
        default: eng::Log::Error(name() + ": unhandled starting bonus " + ToString(ps.StartBonusType)); break;
    }
    // Called for NONE as well, while the event below is sent only when there was a bonus type.
    if (ps.Pack) ps.Pack->SpendBonus();
    if (ps.StartBonusType != RewardBonusType::NONE) SendEvent("e_p_use_reward");
}

void GameController::Start() {
    if (AdService) AdService->HideInterstitials();
    // The options panel's change events are bound by the screen that owns the panel; here
    // every option is applied once, in this order.
    ApplyAllOptions();
    PlayState& ps = PlayState::Current;
    // DestroyLevel zeroes the count during loading, so kept diamonds can only be added after it.
    // If they already meet the requirement, the exits open in the first FixedUpdate, not here.
    if (ps.KeepDiamondsCollected > 0) {
        _diamondsCollected += ps.KeepDiamondsCollected;
        RefreshDiamondsCollectedText();
    }
    if (Analytics) Analytics->SetCurrentScreen("s_play");
}

// The old level is cleared before the checks, so a failed load leaves an empty cave and not the
// previous one. DestroyLevel also looks for a missing tile map, which is why the null test follows
// it.
void GameController::LoadLevel(const std::vector<std::string>& lines) {
    DestroyLevel();
    if (!_tileMap || !Refs) {
        eng::Log::Error(name() + ": no tile map or catalogue to load a level into");
        return;
    }
    TextLevelParser local(Refs, false);
    ParseLevelIntoCave(LevelParser ? *LevelParser : local, lines);
    // Every sprite is chosen again now that its upper neighbour is in place.
    const eng::BoundsInt b = _tileMap->CellBounds();
    for (int32_t y = b.YMin(); y < b.YMax(); ++y)
        for (int32_t x = b.XMin(); x < b.XMax(); ++x) _tileMap->RefreshTile({x, y, 0});
}

// Feeds the parser three callbacks: one for the size, one for each tile and one for each entity.
// They use _tileMap without a test, so the caller must make sure it is set. A given spawn function
// takes the place of SpawnEntity, for callers that want to handle the entities themselves.
bool GameController::ParseLevelIntoCave(const TextLevelParser& parser, const std::vector<std::string>& lines,
                                        const std::function<void(eng::Vec2i, const EntityTemplate&)>& spawn) {
    return parser.ParseLevel(
        lines,
        [this](int32_t w, int32_t h) {
            // The size has to arrive before any tile or entity, since this step wipes the tiles
            // and replaces the grid.
            _tileMap->transform().localPosition = {0, 0, 0};
            _tileMap->SetBounds({0, 0}, {w, h});
            _tileMap->ClearAllTiles();
            CreateEntityGrid();
        },
        [this](eng::Vec3i cell, GameTile& tile) { _tileMap->SetTile(cell, &tile); },
        [this, &spawn](eng::Vec2i cell, const EntityTemplate& tmpl) {
            if (spawn)
                spawn(cell, tmpl);
            else
                SpawnEntity(tmpl, cell);
        });
}

void GameController::DestroyLevel() {
    if (!_tileMap) _tileMap = gameObject().GetScene().FindObjectOfType<eng::TileMap>(true);
    if (_tileMap) {
        // The bounds are taken before clearing, so the refresh covers every cell the old level
        // had.
        const eng::BoundsInt b = _tileMap->CellBounds();
        _tileMap->ClearAllTiles();
        for (int32_t y = b.YMin(); y < b.YMax(); ++y)
            for (int32_t x = b.XMin(); x < b.XMax(); ++x) _tileMap->RefreshTile({x, y, 0});
    }
    ClearRegistry();
    _diamondsCollected = 0;
    _hasOpenedExits = false;
    DropEntityGrid();
    // The registry holds only entities that have started. This sweep catches those spawned but not
    // yet started, and the test skips objects ClearRegistry has already destroyed.
    if (EntitiesRoot)
        for (eng::Transform* child : EntitiesRoot->Children())
            if (!child->gameObject().IsDestroyed()) eng::GameObject::Destroy(&child->gameObject());
}

// The reverse of LoadLevel: it writes the present state of the cave, not the lines it came from.
// Entities that are no longer live count as empty cells, and without a map or catalogue the result
// is empty.
std::vector<std::string> GameController::CurrentLevelLines() const {
    if (!_tileMap || !Refs) return {};
    TextLevelParser local(Refs, false);
    const TextLevelParser& parser = LevelParser ? *LevelParser : local;
    return parser.LevelToLines(*_tileMap, [this](eng::Vec2i cell) -> const Entity* {
        const Entity* e = GetEntityAt(cell);
        return IsLive(e) ? e : nullptr;
    });
}

// Null when no hero is registered, and also when the registered entity is not a Hero, so callers
// must test the result.
Hero* GameController::GetHero() const { return dynamic_cast<Hero*>(HeroEntity()); }

void GameController::RefreshLivesText() {
    if (LivesText) LivesText->text = std::to_string(PlayState::Current.Lives);
}

void GameController::RefreshDiamondsCollectedText() {
    if (DiamondsCollectedText)
        DiamondsCollectedText->text = std::to_string(_diamondsCollected) + " / " + std::to_string(DiamondsToCollect());
    // The colour changes on reaching the requirement: with 10 needed, 9 keeps the default and 10
    // switches. A requirement of 0 counts as met from the start.
    if (_diamondTextBg)
        _diamondTextBg->color =
            _diamondsCollected < DiamondsToCollect() ? DefaultDiamondsCollectedColor : AllDiamondsCollectedColor;
}

// One diamond may add more than 1, so the count can jump past the requirement. CheckToOpenExits
// therefore tests for "at least" and not for equality.
void GameController::OnDiamondCollected(Diamond& diamond) {
    _diamondsCollected += diamond.DiamondCollectValue;
    RefreshDiamondsCollectedText();
    CheckToOpenExits();
}

void GameController::CheckToOpenExits() {
    // The flag makes opening a single event per level, however many diamonds follow. With 0
    // required the test passes at once, so the first FixedUpdate opens the exits.
    if (_diamondsCollected < DiamondsToCollect() || _hasOpenedExits) return;
    for (Entity* e : AllExits())
        if (auto* exit = dynamic_cast<Exit*>(e)) exit->Open();
    _hasOpenedExits = true;
    if (Hero* hero = GetHero()) hero->OnExitsOpened();
}

// Measures straight-line distance between cells and ignores walls. Returns null when the level has
// no exit.
Exit* GameController::FindNearestExit(eng::Vec2i fromCell) const {
    Exit* best = nullptr;
    double bestDistance = 0;
    for (Entity* e : AllExits()) {
        auto* exit = dynamic_cast<Exit*>(e);
        if (!exit) continue;
        const double dx = exit->Cell().x - static_cast<double>(fromCell.x);
        const double dy = exit->Cell().y - static_cast<double>(fromCell.y);
        const double d = std::sqrt(dx * dx + dy * dy);
        // The strict comparison keeps the earlier exit on a tie: from (0,0), exits at (3,4) and
        // (5,0) are both 5 away, and the first in the list wins.
        if (!best || d < bestDistance) {
            best = exit;
            bestDistance = d;
        }
    }
    return best;
}

void GameController::OnBonusCollected(Bonus& bonus) {
    if (bonus.BonusKind != BonusKind::TIME) {
        eng::Log::Warning("unimplemented bonus kind " + ToString(bonus.BonusKind));
        return;
    }
    // Only the base grows. The steps already counted stay, so the time spent so far is not given
    // back.
    _timerBase += bonus.BonusValue;
    RefreshTimerText();
}

// The step count restarts with the base, otherwise steps from before would be charged to the new
// time.
void GameController::SetTimer(double seconds) {
    _timerBase = seconds;
    _timerSteps = 0;
}

int GameController::ShownTimerValue() const {
    // Rounding up shows 1 while 0.2 is left, so 0 appears only when the time has run out. Negative
    // values are shown as 0.
    const double up = std::ceil(Timer());
    return up < 0 ? 0 : static_cast<int>(up);
}

void GameController::RefreshTimerText() {
    const int shown = ShownTimerValue();
    if (TimerText) TimerText->text = std::to_string(shown);
    // A value equal to AlarmTimer still has the normal colour; the alarm starts one below it.
    if (_timerTextBg) _timerTextBg->color = shown < AlarmTimer ? AlarmColor : NoAlarmColor;
}

// Advances the clock by one fixed step. It stands still without a hero, outside the PLAYING state
// and until the hero has first acted, so a player may study the level at no cost.
void GameController::UpdateLevelTimer() {
    Hero* hero = GetHero();
    if (!hero || hero->State() != HeroState::PLAYING || !HasHeroActed()) return;
    const double r0 = std::ceil(Timer());
    ++_timerSteps;
    const double r1 = std::ceil(Timer());
    if (r1 != r0) {
        // True only in the step that crosses the limit: with AlarmTimer 10, going from 10 to 9
        // plays the sound and 9 to 8 does not. A time bonus that lifts the clock back over the
        // limit lets it sound again.
        if (r1 < AlarmTimer && AlarmTimer <= r0 && _audio && TimerAlarmSfx) {
            _audio->SetVolume(GameOptions::SfxVolume);
            _audio->PlayOneShot(TimerAlarmSfx);
        }
        RefreshTimerText();
    }
    // Uses the rounded value from before this step. At -0.5 it rounds to zero and the hero lives;
    // he explodes once the timer stood at -1 or lower, so the display rests on 0 for a while
    // first.
    if (r0 < 0) hero->Explode(EntityDeath::TIMEOUT);
}

// There is room for one clip only: a second call replaces the clip and its delay.
void GameController::PlayDelayed(const eng::ClipPtr& clip, float delaySeconds) {
    _delayedClip = clip;
    _delayedClipTimer = delaySeconds;
}

void GameController::OnHeroWon() {
    PlayDelayed(LevelWonSfx, 0.25f);
    PlayState& ps = PlayState::Current;
    if (ps.IsFirstTry) {
        // Doubled before the holder is told, so the pack is credited with 24 for 12 collected.
        // Diamonds from a starting bonus are part of the count and double too.
        _diamondsCollected *= 2;
        RefreshDiamondsCollectedText();
        SetShown(PerfectWinDisplay, true);
        SendEvent("e_p_win_perfect");
    } else {
        SendEvent("e_p_win_normal");
    }
    SetShown(LevelWonDisplay, true);
    // The same button serves victory and game over, so both paths must set its text.
    if (ContinueButtonText) ContinueButtonText->text = "CONTINUE";
    SetShown(ContinueButton, true);

    PacksHolder* holder = PacksHolder::It;
    eng::Prefs::Batch oneSave;  // the unlock and the rest of the win reach the disk together
    // Only PACK_UNLOCK opens the next level, and does so before the win is reported. A missing
    // holder or pack skips the bookkeeping but not the events, and a user level touches no pack.
    switch (ps.Mode) {
        case PlayMode::PACK_REPLAY:
            if (holder && ps.Pack) holder->OnPackLevelWon(*ps.Pack, ps.LevelSlot, _diamondsCollected);
            break;
        case PlayMode::PACK_UNLOCK:
            if (ps.Pack) ps.Pack->UnlockNextLevel();
            if (holder && ps.Pack) holder->OnPackLevelWon(*ps.Pack, ps.LevelSlot, _diamondsCollected);
            SendEvent("e_p_unlock_next_level");
            break;
        case PlayMode::ADVENTURE:
            if (holder && ps.Pack)
                holder->OnAdventureLevelWon(*ps.Pack, _diamondsCollected, ps.IsFirstTry, ps.AdventureSize);
            SendEvent("e_p_adv_won");
            break;
        case PlayMode::USER_LEVEL: SendEvent("e_p_user_level_won"); break;
    }
}

void GameController::OnHeroDead(EntityDeath cause) {
    SendEvent(DeathEvent(cause));
    PlayState& ps = PlayState::Current;
    // From here on the run can no longer be a perfect win, and the next attempt gets no starting
    // bonus.
    ps.IsFirstTry = false;
    // Assigned, not added, because the count already contains what was kept before. With 5 kept
    // and 3 more found this stores 8; adding would make it 13.
    ps.KeepDiamondsCollected = _diamondsCollected;
    // The guard keeps Lives from going below zero. With 2 lives one is left and the player may try
    // again; with 1 the count drops to 0 and the game is over at once.
    if (ps.Lives > 0) {
        --ps.Lives;
        SendEvent("e_p_lose_life");
    }
    RefreshLivesText();
    if (ps.Lives <= 0) {
        PlayDelayed(GameOverSfx, 0.5f);
        SetShown(GameOverDisplay, true);
        if (ContinueButtonText) ContinueButtonText->text = "GAME OVER";
        SetShown(ContinueButton, true);
        // The extra-life offer appears beside the continue button, and only if it is unused and
        // the video has finished loading.
        if (!ps.UsedRewardedVideoLastChance && AdService && AdService->IsRewardedVideoLoaded())
            SetShown(RewardedVideoExtraLifeButton, true);
    } else {
        SetShown(TryAgainButton, true);
    }
}

void GameController::ExportCurrentEditorLevel() { eng::Log::Info("export level only in editor mode!"); }

void GameController::ImportEditorLevel() { eng::Log::Info("import level only in editor mode!"); }

}  // namespace tg
