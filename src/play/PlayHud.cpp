// The play screen's counters, banners and buttons, and the on-screen controls as the hero
// takes its orders, all drawn from the state of the level run and of the hero.
#include "play/PlayHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inhabitants/Hero.h"
#include "play/GameContext.h"
#include "play/LevelRun.h"
#include "play/LevelStarts.h"
#include "presentation/OffscreenTarget2DArrow.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "presentation/WigglingUIElement.h"

namespace tg {

namespace {

// The Image on the object of a label's parent: the label's background.
eng::ui::Image* ParentImage(const eng::ui::Text* label) {
    // Any widget may be null, so a missing label, a label without a parent and a parent without an
    // Image all give null, and the colour setters skip a null background.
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

// Passes null through instead of dereferencing it, so an optional widget of any component type can
// go straight to SetShown.
template <class T>
eng::GameObject* ObjectOf(T* c) {
    return c ? &c->gameObject() : nullptr;
}

// Dark enough on the light backgrounds (the cyan of enough diamonds, the alarm's red).
constexpr eng::Color kDarkLabel{0.04f, 0.06f, 0.12f, 1};

// Empty text hides the label's object as well as clearing it. PlayHudLayout counts a banner's
// extra line only when its label is active and not empty, so a hidden line takes no height.
void SetText(eng::ui::Text* label, const std::string& text) {
    if (!label) return;
    label->text = text;
    label->gameObject().SetActive(!text.empty());
}

// Relative luminance of an sRGB colour (WCAG 2).
float Luminance(eng::Color c) {
    // Undoes the sRGB gamma of one channel. The clamp keeps a colour outside 0 to 1 from pushing
    // the luminance out of that range.
    auto channel = [](float v) {
        v = std::clamp(v, 0.f, 1.f);
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    // The weights add up to 1, so black gives 0 and white 1. Alpha is ignored here; a translucent
    // colour has to go through OverCave first.
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

}  // namespace

std::string PlayHud::DeathHeadline(EntityDeath cause) {
    // There is no default label: NONE leaves the switch for the general line below, and so does a
    // cause added to the enum without a case here.
    switch (cause) {
        case EntityDeath::CRUSHED: return "CRUSHED";
        case EntityDeath::ENEMY: return "CAUGHT BY A MONSTER";
        case EntityDeath::EXPLOSION: return "BLOWN UP";
        case EntityDeath::TIMEOUT: return "OUT OF TIME";
        case EntityDeath::NONE: break;
    }
    return "LOST A LIFE";
}

std::string PlayHud::DeathPhrase(EntityDeath cause) {
    switch (cause) {
        case EntityDeath::CRUSHED: return "Crushed by a falling boulder or diamond";
        case EntityDeath::ENEMY: return "Caught by a monster";
        case EntityDeath::EXPLOSION: return "Blown up";
        case EntityDeath::TIMEOUT: return "Out of time";
        case EntityDeath::NONE: break;
    }
    return "The last life is lost";
}

float PlayHud::ContrastRatio(eng::Color a, eng::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, black and white 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

eng::Color PlayHud::OverCave(eng::Color bg) {
    const float a = std::clamp(bg.a, 0.f, 1.f);
    // Blending over black only multiplies by alpha. The default grey, 92/255 at alpha 127/255,
    // comes out at about 0.36 * 0.50 = 0.18 a channel, fully opaque.
    return {bg.r * a, bg.g * a, bg.b * a, 1};
}

eng::Color PlayHud::LabelColourOn(eng::Color background) {
    const eng::Color drawn = OverCave(background);
    // A tie goes to white. With the default colours the grey, drawn at 0.18, takes white (about
    // 13.6 to 1), while cyan (luminance 0.79) and red (0.21) take the dark label; on red it is
    // close, about 4.8 against 4.0.
    return ContrastRatio(eng::Color::White(), drawn) >= ContrastRatio(kDarkLabel, drawn) ? eng::Color::White()
                                                                                         : kDarkLabel;
}

void PlayHud::SetShown(eng::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void PlayHud::SetShown(eng::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

void PlayHud::Begin(LevelRun& run) {
    // The run is kept as a plain pointer and the handlers below capture this, so the run must
    // outlive its use here and the HUD must stay at one address while it is subscribed.
    _run = &run;
    _changed = run.Changed.Subscribe([this] { RefreshAll(); });
    _won = run.Won.Subscribe([this] { ShowWin(); });
    _died = run.Died.Subscribe([this] { ShowDeath(); });
    _withdrawn = run.ExtraLifeWithdrawn.Subscribe([this] { HideExtraLife(); });
    const PlayHudWidgets& w = Widgets;
    _timerTextBg = ParentImage(w.TimerText);
    _diamondTextBg = ParentImage(w.DiamondsCollectedText);
    // Taken before RefreshAll below, because RefreshDiamonds overwrites the label's font size with
    // one computed from this value.
    if (w.DiamondsCollectedText) _diamondFontSize = w.DiamondsCollectedText->fontSize;
    _pauseButtonImg = ButtonIcon(w.PauseButton);
    SetShown(w.TryAgainButton, false);
    SetShown(w.ContinueButton, false);
    SetShown(w.RewardedVideoExtraLifeButton, false);
    SetShown(w.ReplayButton, false);
    SetShown(w.NextLevelButton, false);
    SetShown(w.GameOverDisplay, false);
    SetShown(w.LevelWonDisplay, false);
    SetShown(w.PerfectWinDisplay, false);
    SetShown(w.GamePausedDisplay, false);
    SetShown(w.DeathDisplay, false);
    SetShown(w.ItemHint, false);
    SetShown(w.OptionsPanel, false);
    SetShown(w.ExitArrow, false);
    RefreshButtonLines();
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
    // Reaching the needed count exactly is enough for the second colour, and a level that needs
    // none has it from the start.
    const eng::Color bg = collected < needed ? DefaultDiamondsCollectedColor : AllDiamondsCollectedColor;
    if (_diamondTextBg) _diamondTextBg->color = bg;
    if (eng::ui::Text* label = Widgets.DiamondsCollectedText) {
        label->text = std::to_string(collected) + " / " + std::to_string(needed);
        // "12 / 99" fills the counter; longer counts take smaller digits instead of a second line.
        constexpr size_t kFits = 7;
        // "12 / 99" has 7 characters and keeps the built size; "120 / 150" has 9, so a size of 34
        // becomes 34 * 7 / 9, about 26. The min stops short counts from growing, and the text is
        // never empty, so the division is sound.
        label->fontSize =
            _diamondFontSize * std::min(1.f, static_cast<float>(kFits) / static_cast<float>(label->text.size()));
        label->color = LabelColourOn(bg);
    }
}

void PlayHud::RefreshTimer() {
    if (!_run) return;
    const int shown = _run->ShownTimerValue();
    // The comparison is strict: a timer that shows exactly AlarmTimer still has the calm colour,
    // and the alarm begins one second lower.
    const eng::Color bg = shown < _run->AlarmTimer ? AlarmColor : NoAlarmColor;
    if (_timerTextBg) _timerTextBg->color = bg;
    if (eng::ui::Text* label = Widgets.TimerText) {
        label->text = std::to_string(shown);
        label->color = LabelColourOn(bg);
    }
}

void PlayHud::ShowWin() {
    const bool perfect = _run && _run->PerfectWin();
    if (perfect) SetShown(Widgets.PerfectWinDisplay, true);
    SetText(Widgets.LevelWonLineText, perfect ? "No life lost: every diamond counts twice" : "");
    SetShown(Widgets.LevelWonDisplay, true);
    // Set before RefreshButtonLines runs below, which reads this caption to choose the line under
    // the button.
    if (Widgets.ContinueButtonText) Widgets.ContinueButtonText->text = "CONTINUE";
    SetShown(Widgets.ContinueButton, true);
    SetShown(Widgets.ReplayButton, true);
    SetShown(Widgets.NextLevelButton, _run && LevelStarts::HasNextLevel(_run->Context().Play()));
    ShowItemHint(false);
    RefreshButtonLines();
}

void PlayHud::ShowDeath() {
    if (!_run) return;
    const EntityDeath cause = _run->DeathCause();
    const int32_t lives = _run->Lives();
    // The lives are read as what is left after this death: none means the game over banner with
    // its way out, and one or more the death banner with another try.
    if (lives <= 0) {
        SetText(Widgets.GameOverCauseText, DeathPhrase(cause));
        SetShown(Widgets.GameOverDisplay, true);
        if (Widgets.ContinueButtonText) Widgets.ContinueButtonText->text = "GAME OVER";
        SetShown(Widgets.ContinueButton, true);
        // This only turns the offer on; Begin and HideExtraLife are what turn it off.
        if (_run->OffersExtraLife()) SetShown(Widgets.RewardedVideoExtraLifeButton, true);
    } else {
        SetText(Widgets.DeathCauseText, DeathHeadline(cause));
        SetText(Widgets.DeathLivesText, std::to_string(lives) + (lives == 1 ? " life left" : " lives left"));
        SetShown(Widgets.DeathDisplay, true);
        SetShown(Widgets.TryAgainButton, true);
    }
    ShowItemHint(false);
    RefreshButtonLines();
}

void PlayHud::RefreshButtonLines() {
    // What each end-of-run button does, with its key where the player plays by keys.
    auto key = [this](const char* name) { return _touchWords ? std::string() : std::string(" - key ") + name; };
    SetText(Widgets.TryAgainLine, "Play the level again" + key("R"));
    // The caption doubles as the record of a game over, so UseTouchControls can rebuild the lines
    // at any time and still get the right one. Changing the wording here means changing it in
    // ShowDeath too. Without a caption widget the line is the plain "Leave the level".
    const bool gameOver = Widgets.ContinueButtonText && Widgets.ContinueButtonText->text == "GAME OVER";
    SetText(Widgets.ContinueLine, (gameOver ? "No lives left: leave the level" : "Leave the level") + key("Enter"));
    SetText(Widgets.ExtraLifeLine, "Watch a video for one more life");
    SetText(Widgets.ReplayLine, "Play this level again" + key("R"));
    SetText(Widgets.NextLevelLine, "On to the next level" + key("N"));
}

void PlayHud::HideExtraLife() { SetShown(Widgets.RewardedVideoExtraLifeButton, false); }

void PlayHud::ShowPaused(bool pause) {
    SetShown(Widgets.GamePausedDisplay, pause);
    if (_pauseButtonImg) _pauseButtonImg->sprite = pause ? UnpauseGameIcon : PauseGameIcon;
    if (eng::ui::Button* button = Widgets.PauseButton) {
        button->transform().localScale = {1, 1, 1};
        // The icon pulses, inside the button's backing, which keeps its size.
        if (auto* wiggle = button->gameObject().GetComponentInChildren<WigglingUIElement>(true)) {
            // Switching the pulse off could leave the icon at whatever size it had reached, so the
            // resting scale is put back when play resumes.
            wiggle->SetEnabled(pause);
            if (!pause) wiggle->transform().localScale = wiggle->RestScale();
        }
    }
}

void PlayHud::ShowOptionsPanel(bool shown) { SetShown(Widgets.OptionsPanel, shown); }

void PlayHud::UseTouchControls(bool shown, bool touchWords) {
    if (shown == _touch && touchWords == _touchWords) return;
    _touch = shown;
    _touchWords = touchWords;
    // ShowControls builds each new look with known set to true, so clearing it here makes the next
    // comparison fail and the widgets get written even if the hero's state is unchanged.
    _look.known = false;  // the controls are shown again at the next frame
    RefreshButtonLines();
}

void PlayHud::FollowHero(Hero& hero) {
    if (Widgets.CameraFollow) Widgets.CameraFollow->Track(&hero.transform(), {0, 0});
}

void PlayHud::ShowHero(const Hero* hero, eng::Transform* nearestExit) {
    // Both calls come before the null check because they must also run without a hero: one hides
    // the controls, the other takes down the item hint.
    ShowControls(hero);
    WatchItems(hero);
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
    // Set before ActiveSelf is read below, so the arrow is aimed in the same frame in which it
    // appears. It is aimed only while the hero is PLAYING and an exit is given; otherwise a shown
    // arrow keeps its last target.
    SetShown(arrow, hero->ExitsOpened() && !over);
    if (state == HeroState::PLAYING && arrow->gameObject().ActiveSelf() && nearestExit)
        arrow->PointTo(nearestExit, 1.f);
}

bool PlayHud::ItemHintShown() const { return Widgets.ItemHint && Widgets.ItemHint->ActiveSelf(); }

void PlayHud::ShowItemHint(bool shown) {
    if (!Widgets.ItemHint) return;
    // The words are chosen as the hint appears; a change of controls while it is up does not
    // rewrite them.
    if (shown && Widgets.ItemHintText) Widgets.ItemHintText->text = _touchWords ? ITEM_HINT_TOUCH : ITEM_HINT_KEYS;
    Widgets.ItemHint->SetActive(shown);
    _itemHintLeft = shown ? ItemHintSeconds : 0;
}

void PlayHud::WatchItems(const Hero* hero) {
    const bool playing = hero && !hero->IsRemoved() && hero->State() == HeroState::PLAYING;
    // Returns without touching _carried, so the count from the last played frame remains the one
    // to compare with when play goes on.
    if (!playing) {
        if (ItemHintShown()) ShowItemHint(false);
        return;
    }
    const int32_t carried = hero->ActiveItemQuantity();
    // The first pick-up of this install tells how an item is used; a starting item, carried
    // before the hero first plays, is no pick-up.
    if (_carried >= 0 && carried > _carried && eng::Prefs::GetInt(ITEM_HINT_KEY, 0) == 0) {
        // Stored before the hint is shown, so it counts as seen even if the game is closed while
        // it is up.
        eng::Prefs::SetInt(ITEM_HINT_KEY, 1);
        eng::Prefs::Save();
        ShowItemHint(true);
    } else if (ItemHintShown()) {
        // Counted in unscaled time, so the game's time scale does not stretch the hint. While
        // seconds remain, a frame is requested for the moment they run out, so that the hint can
        // be taken down on time.
        _itemHintLeft -= eng::Time::unscaledDeltaTime;
        if (_itemHintLeft <= 0 || carried < _carried)
            ShowItemHint(false);  // its time is up, or it was used
        else
            eng::RequestFrameAt(eng::Time::unscaledTime + _itemHintLeft);
    }
    // Updated last, since the checks above compare with the previous frame: going from 0 to 1 is a
    // pick-up, from 2 to 1 a use. The initial -1 makes the first played frame only record the
    // count.
    _carried = carried;
}

void PlayHud::SetColour(eng::ui::Image* img, bool on) {
    if (img) img->color = on ? _on : _off;
}

void PlayHud::ShowControls(const Hero* hero) {
    ControlsLook look;
    const bool playing = hero && !hero->IsRemoved() && hero->State() == HeroState::PLAYING;
    look.shown = playing && _touch;
    look.known = true;
    // Without a playing hero these fields keep their defaults, with a quantity of -1, so
    // successive idle frames compare equal and write nothing.
    if (playing) {
        look.direction = hero->Direction();
        look.action = hero->ActionPressed();
        look.item = hero->ItemPressed();
        look.quantity = hero->ActiveItemQuantity();
        look.sprite = hero->ActiveItemSprite();
    }
    // The colours are not part of the compared look: a change in them alone reaches the widgets
    // only when something else in the look changes.
    if (hero) {
        _on = hero->ButtonOnColor;
        _off = hero->ButtonOffColor;
    }
    if (look == _look) return;
    _look = look;

    const PlayHudWidgets& w = Widgets;
    SetShown(ObjectOf(w.InputJoystick), look.shown);
    SetShown(ObjectOf(w.ActionButton), look.shown);
    // Hidden controls count as having no direction, which puts all four arrows back to the off
    // colour.
    const eng::Vec2i d = look.shown ? look.direction : eng::Vec2i{0, 0};
    // Only the exact unit steps light an arrow, and y grows upwards. A direction such as {1, 1}
    // would light none.
    SetColour(w.LeftIndicator, d == eng::Vec2i{-1, 0});
    SetColour(w.RightIndicator, d == eng::Vec2i{1, 0});
    SetColour(w.UpIndicator, d == eng::Vec2i{0, 1});
    SetColour(w.DownIndicator, d == eng::Vec2i{0, -1});
    SetColour(w.ActionButton, look.shown && look.action);
    // Tests playing, not look.shown, because the item button can be on screen for a player of the
    // keys, where the other controls are hidden.
    SetColour(w.ItemButton, playing && look.item);
    // Played by keys, the item button still shows what is carried, and only then.
    const bool carries = look.quantity >= 1;
    // With 3 items carried and the controls off, the button shows with its count; with 0 it is
    // hidden. With the controls on it shows either way, and at 0 it carries its text instead of an
    // icon.
    const bool itemShown = look.shown || (playing && carries);
    SetShown(ObjectOf(w.ItemButton), itemShown);
    SetShown(ObjectOf(w.InputButtonsGroup), itemShown);  // an empty group is not listed as shown
    // The button and its group were just hidden, so their contents can stay as they are until the
    // hero plays again.
    if (!playing) return;
    if (w.ItemButtonSprite) {
        w.ItemButtonSprite->gameObject().SetActive(carries);
        if (carries) w.ItemButtonSprite->sprite = look.sprite;
    }
    if (w.ItemButtonCounter) {
        w.ItemButtonCounter->gameObject().SetActive(carries);
        if (carries) w.ItemButtonCounter->text = std::to_string(look.quantity);
    }
    // The reverse of the icon and the counter above: the button shows either what is carried or
    // this text, never both.
    SetShown(ObjectOf(w.ItemButtonText), !carries);
}

}  // namespace tg
