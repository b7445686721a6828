// The play screen's counters, banners and buttons, and the on-screen controls as the hero
// takes its orders, all drawn from the state of the level run and of the hero.
#include "play/PlayHud.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "inhabitants/Hero.h"
#include "play/LevelRun.h"
#include "presentation/OffscreenTarget2DArrow.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "presentation/WigglingUIElement.h"

namespace tg {

namespace {

// The Image on the object of a label's parent: the label's background.
eng::ui::Image* ParentImage(const eng::ui::Text* label) {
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

template <class T>
eng::GameObject* ObjectOf(T* c) {
    return c ? &c->gameObject() : nullptr;
}

}  // namespace

void PlayHud::SetShown(eng::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void PlayHud::SetShown(eng::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

void PlayHud::Begin(LevelRun& run) {
    _run = &run;
    _changed = run.Changed.Subscribe([this] { RefreshAll(); });
    _won = run.Won.Subscribe([this] { ShowWin(); });
    _died = run.Died.Subscribe([this] { ShowDeath(); });
    _withdrawn = run.ExtraLifeWithdrawn.Subscribe([this] { HideExtraLife(); });
    const PlayHudWidgets& w = Widgets;
    _timerTextBg = ParentImage(w.TimerText);
    _diamondTextBg = ParentImage(w.DiamondsCollectedText);
    _pauseButtonImg = ButtonIcon(w.PauseButton);
    SetShown(w.TryAgainButton, false);
    SetShown(w.ContinueButton, false);
    SetShown(w.RewardedVideoExtraLifeButton, false);
    SetShown(w.GameOverDisplay, false);
    SetShown(w.LevelWonDisplay, false);
    SetShown(w.PerfectWinDisplay, false);
    SetShown(w.GamePausedDisplay, false);
    SetShown(w.OptionsPanel, false);
    SetShown(w.ExitArrow, false);
    RefreshAll();
}

void PlayHud::RefreshAll() {
    if (!_run) return;
    if (Widgets.LevelTitleText) Widgets.LevelTitleText->text = _run->LevelTitle();
    RefreshLives();
    RefreshTimer();
    RefreshDiamonds();
}

void PlayHud::RefreshLives() {
    if (_run && Widgets.LivesText) Widgets.LivesText->text = std::to_string(_run->Lives());
}

void PlayHud::RefreshDiamonds() {
    if (!_run) return;
    const int32_t collected = _run->DiamondsCollected(), needed = _run->DiamondsToCollect();
    if (Widgets.DiamondsCollectedText)
        Widgets.DiamondsCollectedText->text = std::to_string(collected) + " / " + std::to_string(needed);
    if (_diamondTextBg)
        _diamondTextBg->color = collected < needed ? DefaultDiamondsCollectedColor : AllDiamondsCollectedColor;
}

void PlayHud::RefreshTimer() {
    if (!_run) return;
    const int shown = _run->ShownTimerValue();
    if (Widgets.TimerText) Widgets.TimerText->text = std::to_string(shown);
    if (_timerTextBg) _timerTextBg->color = shown < _run->AlarmTimer ? AlarmColor : NoAlarmColor;
}

void PlayHud::ShowWin() {
    if (_run && _run->PerfectWin()) SetShown(Widgets.PerfectWinDisplay, true);
    SetShown(Widgets.LevelWonDisplay, true);
    if (Widgets.ContinueButtonText) Widgets.ContinueButtonText->text = "CONTINUE";
    SetShown(Widgets.ContinueButton, true);
}

void PlayHud::ShowDeath() {
    if (!_run) return;
    if (_run->Lives() <= 0) {
        SetShown(Widgets.GameOverDisplay, true);
        if (Widgets.ContinueButtonText) Widgets.ContinueButtonText->text = "GAME OVER";
        SetShown(Widgets.ContinueButton, true);
        if (_run->OffersExtraLife()) SetShown(Widgets.RewardedVideoExtraLifeButton, true);
    } else {
        SetShown(Widgets.TryAgainButton, true);
    }
}

void PlayHud::HideExtraLife() { SetShown(Widgets.RewardedVideoExtraLifeButton, false); }

void PlayHud::ShowPaused(bool pause) {
    SetShown(Widgets.GamePausedDisplay, pause);
    if (_pauseButtonImg) _pauseButtonImg->sprite = pause ? UnpauseGameIcon : PauseGameIcon;
    if (eng::ui::Button* button = Widgets.PauseButton) {
        button->transform().localScale = {1, 1, 1};
        if (auto* wiggle = button->gameObject().GetComponentInChildren<WigglingUIElement>(true))
            wiggle->SetEnabled(pause);
    }
}

void PlayHud::ShowOptionsPanel(bool shown) { SetShown(Widgets.OptionsPanel, shown); }

void PlayHud::FollowHero(Hero& hero) {
    if (Widgets.CameraFollow) Widgets.CameraFollow->Track(&hero.transform(), {0, 0});
}

void PlayHud::ShowHero(const Hero* hero, eng::Transform* nearestExit) {
    ShowControls(hero);
    if (!hero) {
        SetShown(Widgets.ExitArrow, false);
        return;
    }
    // The player may drag the view while the hero is given no direction.
    if (Widgets.CameraFollow) Widgets.CameraFollow->EnableDragging = hero->Direction() == eng::Vec2i{0, 0};
    const HeroState state = hero->State();
    const bool over = state == HeroState::EXITING || state == HeroState::WON || state == HeroState::DEAD;
    OffscreenTarget2DArrow* arrow = Widgets.ExitArrow;
    if (!arrow) return;
    SetShown(arrow, hero->ExitsOpened() && !over);
    if (state == HeroState::PLAYING && arrow->gameObject().ActiveSelf() && nearestExit)
        arrow->PointTo(nearestExit, 1.f);
}

void PlayHud::SetColour(eng::ui::Image* img, bool on) {
    if (img) img->color = on ? _on : _off;
}

void PlayHud::ShowControls(const Hero* hero) {
    ControlsLook look;
    look.shown = hero && !hero->IsRemoved() && hero->State() == HeroState::PLAYING;
    look.known = true;
    if (look.shown) {
        look.direction = hero->Direction();
        look.action = hero->ActionPressed();
        look.item = hero->ItemPressed();
        look.quantity = hero->ActiveItemQuantity();
        look.sprite = hero->ActiveItemSprite();
    }
    if (hero) {
        _on = hero->ButtonOnColor;
        _off = hero->ButtonOffColor;
    }
    if (look == _look) return;
    _look = look;

    const PlayHudWidgets& w = Widgets;
    SetShown(ObjectOf(w.InputJoystick), look.shown);
    SetShown(ObjectOf(w.ActionButton), look.shown);
    const eng::Vec2i d = look.direction;
    SetColour(w.LeftIndicator, d == eng::Vec2i{-1, 0});
    SetColour(w.RightIndicator, d == eng::Vec2i{1, 0});
    SetColour(w.UpIndicator, d == eng::Vec2i{0, 1});
    SetColour(w.DownIndicator, d == eng::Vec2i{0, -1});
    SetColour(w.ActionButton, look.action);
    SetColour(w.ItemButton, look.item);
    SetShown(ObjectOf(w.ItemButton), look.shown);
    if (!look.shown) return;
    const bool carries = look.quantity >= 1;
    if (w.ItemButtonSprite) {
        w.ItemButtonSprite->gameObject().SetActive(carries);
        if (carries) w.ItemButtonSprite->sprite = look.sprite;
    }
    if (w.ItemButtonCounter) {
        w.ItemButtonCounter->gameObject().SetActive(carries);
        if (carries) w.ItemButtonCounter->text = std::to_string(look.quantity);
    }
    SetShown(ObjectOf(w.ItemButtonText), !carries);
}

}  // namespace tg
