#pragma once
// The one place the screens' widgets are made: nodes placed in their parent, pictures and
// labels, the buttons and panels every screen shares, and every widget the player presses
// (buttons, held buttons, sliders, switches), so that what those have in common (their hit
// area, how they take the focus) is settled here. Colours and sizes are UiStyle's; the
// screens' builders compose these into their own widgets.
#include <string>

#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "ui/UiStyle.h"

namespace eng {
class GameObject;
class Scene;
class Transform;
namespace ui {
class Button;
class Canvas;
class FocusNavigator;
class Graphic;
class GridLayout;
class HeldButton;
class Image;
class Selectable;
class Slider;
class Toggle;
}  // namespace ui
}  // namespace eng

namespace tg {

struct WidgetKit {
    eng::Scene& scene;

    // --- the scene's input
    // The object that hands the pointer and the keys to the widgets (PointerEvents and a
    // FocusNavigator), with the focus ring and the hover glow on a canvas of their own over
    // everything.
    eng::ui::FocusNavigator* EventSystem() const;

    // --- nodes
    // A root canvas of that name, drawn over those of lower order (UiStyle's).
    eng::ui::Canvas* RootCanvas(const std::string& name, int sortingOrder = 0) const;
    // A UI object with anchors and pivot at one spot of the parent.
    eng::GameObject* Node(const std::string& name, eng::Transform* parent, eng::Vec2 spot = {0.5f, 0.5f},
                          eng::Vec2 position = {0, 0}, eng::Vec2 size = UiStyle::WIDGET_SIZE) const;
    // A UI object over the whole of its parent.
    eng::GameObject* Stretched(const std::string& name, eng::Transform* parent) const;
    // A UI object across the parent's top (edge 1) or bottom (edge 0), height tall.
    eng::GameObject* Strip(const std::string& name, eng::Transform* parent, float edge, float height) const;

    // --- what they show
    // A sprite kept in its proportions (none: a plain rectangle of the colour filling o).
    static eng::ui::Image* Picture(eng::GameObject* o, const std::string& sprite, eng::Color color = {1, 1, 1, 1},
                                   bool takesHits = true);
    // A label, never drawn smaller than UiStyle::TEXT_DP.
    static eng::ui::Text* Label(eng::GameObject* o, const std::string& text, float size, eng::ui::TextAnchor align,
                                eng::Color color = UiStyle::LABEL);

    // --- what the player presses (each takes the focus of the keys and the pad)
    // Each takes the pointer over at least a fingertip's square (UiStyle::TARGET_DP) centred
    // on o, beyond o's picture where that is smaller; the layouts keep those squares apart.
    // o becomes a button, drawn (and tinted while pressed) by look.
    static eng::ui::Button* MakeButton(eng::GameObject* o, eng::ui::Graphic* look);
    // o becomes an on-screen control held down for the game's input of that name.
    static eng::ui::HeldButton* MakeHeldButton(eng::GameObject* o, const std::string& inputName);
    // o becomes a slider; its track, fill and knob are the caller's.
    static eng::ui::Slider* MakeSlider(eng::GameObject* o);
    // o becomes an on/off switch that takes the click on look.
    static eng::ui::Toggle* MakeToggle(eng::GameObject* o, eng::ui::Graphic* look);

    // --- the shared buttons and panels
    // A square button: a stone panel (or a plain one), a centred icon, and a hidden frame that
    // shows while the button is selected. The icon fills iconShare of the button.
    eng::ui::Button* PaletteButton(const std::string& name, eng::Transform* parent, const std::string& icon,
                                   bool stoneBackground, float iconShare, eng::GameObject** selectionMark,
                                   eng::ui::Image** iconOut = nullptr) const;
    // A wide button with a caption on the light button picture; the caption's object is
    // labelName, or the button's name + " text".
    eng::ui::Button* TextButton(const std::string& name, eng::Transform* parent, const std::string& caption,
                                float fontSize, const std::string& labelName = "") const;
    // A group of widgets on a dark panel that takes the pointer (nothing under it is painted);
    // its children are laid out by the returned grid.
    eng::ui::GridLayout* Group(const std::string& name, eng::Transform* parent) const;
    // A dimmed object over the whole of parent that swallows every touch meant for what lies
    // under it, and takes the focus from it (a FocusScope) while shown.
    eng::GameObject* Backdrop(const std::string& name, eng::Transform* parent,
                              eng::Color color = UiStyle::BACKDROP) const;
    // The widget the focus starts on when the layer made by Backdrop opens.
    static void FocusFirst(eng::GameObject* backdrop, eng::ui::Selectable* widget);
    // A lighter frame round a dark fill over the whole of o (a box, a page).
    void Framed(eng::GameObject* o) const;

private:
    static void PadToFingertip(eng::GameObject* o);
};

}  // namespace tg
