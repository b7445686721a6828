// The on-screen controls as the hero shows them (pressed colours, the item button) and the
// arrow that points at the nearest exit once the exits are open.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "inhabitants/Exit.h"
#include "inhabitants/Hero.h"
#include "presentation/OffscreenTarget2DArrow.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "world/GameController.h"

namespace tg {

namespace {

// A null object gives a null component, so the result of a failed Find can be passed straight in.
eng::ui::Image* ImageOf(eng::GameObject* obj) { return obj ? obj->GetComponent<eng::ui::Image>() : nullptr; }
eng::ui::Text* TextOf(eng::GameObject* obj) { return obj ? obj->GetComponent<eng::ui::Text>() : nullptr; }

void SetColour(eng::ui::Image* img, eng::Color c) {
    if (img) img->color = c;
}

void SetActive(eng::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

// Turns a possibly null component into its object or null, which SetActive then ignores.
template <class T>
eng::GameObject* ObjectOf(T* c) {
    return c ? &c->gameObject() : nullptr;
}

}  // namespace

// Fills the widget pointers the methods below work on. A widget the scene lacks stays null, and
// those methods then skip it, so a scene without on-screen controls still runs.
void Hero::FindControls() {
    eng::Scene& scene = gameObject().GetScene();
    auto find = [&](const char* name) { return scene.Find(name, true); };
    _joystick = find("joystick");
    _leftButton = ImageOf(find("left button"));
    _rightButton = ImageOf(find("right button"));
    _upButton = ImageOf(find("up button"));
    _downButton = ImageOf(find("down button"));
    _actionButton = ImageOf(find("action button"));
    eng::GameObject* item = find("item button");
    _itemButton = ImageOf(item);
    // The three parts are looked up as children of the item button, so without the button there is
    // nothing to search.
    if (item) {
        _itemButtonSprite = ImageOf(item->FindChild("item button sprite"));
        _itemButtonText = TextOf(item->FindChild("item button text"));
        _itemButtonCounter = TextOf(item->FindChild("item button counter"));
    }
    _camFollow = scene.FindObjectOfType<OrthoCameraSmoothFollow>(true);
    _exitPointingArrow = scene.FindObjectOfType<OffscreenTarget2DArrow>(true);
    // The arrow stays hidden until OnExitsOpened shows it.
    SetExitArrowShown(false);
}

// Compares the whole vector, so at most one button lights: (0, 1) lights only the up button, while
// (0, 0) matches none and turns all four off.
void Hero::ColourDirectionIndicators(eng::Vec2i d) {
    SetColour(_leftButton, d == eng::Vec2i{-1, 0} ? ButtonOnColor : ButtonOffColor);
    SetColour(_rightButton, d == eng::Vec2i{1, 0} ? ButtonOnColor : ButtonOffColor);
    SetColour(_upButton, d == eng::Vec2i{0, 1} ? ButtonOnColor : ButtonOffColor);
    SetColour(_downButton, d == eng::Vec2i{0, -1} ? ButtonOnColor : ButtonOffColor);
}

void Hero::ColourActionButton(bool pressed) { SetColour(_actionButton, pressed ? ButtonOnColor : ButtonOffColor); }

void Hero::ColourItemButton(bool pressed) { SetColour(_itemButton, pressed ? ButtonOnColor : ButtonOffColor); }

// The icon and counter take turns with the text: carrying 3 shows the icon and "3" and hides the
// text, carrying 0 shows the text alone.
void Hero::RefreshItemButton(bool shown) {
    SetActive(ObjectOf(_itemButton), shown);
    // The parts keep their old content while the button is hidden; the next call with true brings
    // them up to date.
    if (!shown) return;
    const bool carries = _activeItemQuantity >= 1;
    if (_itemButtonSprite) {
        _itemButtonSprite->gameObject().SetActive(carries);
        if (carries) _itemButtonSprite->sprite = _activeItemSprite;
    }
    if (_itemButtonCounter) {
        _itemButtonCounter->gameObject().SetActive(carries);
        if (carries) _itemButtonCounter->text = std::to_string(_activeItemQuantity);
    }
    SetActive(ObjectOf(_itemButtonText), !carries);
}

// Colours go back to released as well, so nothing looks pressed while hidden.
void Hero::HideControls() {
    SetActive(_joystick, false);
    SetActive(ObjectOf(_actionButton), false);
    ColourDirectionIndicators({0, 0});
    ColourActionButton(false);
    ColourItemButton(false);
    RefreshItemButton(false);
}

// Repaints from the hero's stored direction, buttons and item, since HideControls wiped the
// colours.
void Hero::ShowControls() {
    SetActive(_joystick, true);
    SetActive(ObjectOf(_actionButton), true);
    ColourDirectionIndicators(_direction);
    ColourActionButton(_actionPressed);
    ColourItemButton(_itemPressed);
    RefreshItemButton(true);
}

void Hero::SetExitArrowShown(bool shown) { SetActive(ObjectOf(_exitPointingArrow), shown); }

void Hero::OnExitsOpened() { SetExitArrowShown(true); }

void Hero::UpdateExitArrow() {
    // The arrow's own active flag serves as the switch: until it is shown, no exit is searched
    // for.
    if (!_exitPointingArrow || !_exitPointingArrow->gameObject().ActiveSelf()) return;
    GameController* gc = GameController::It();
    Exit* exit = gc ? gc->FindNearestExit(_cell) : nullptr;
    // With no exit found, the arrow keeps its former target.
    if (exit) _exitPointingArrow->PointTo(&exit->transform(), 1.f);
}

}  // namespace tg
