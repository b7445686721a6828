/*
 * Builds the UI objects that screens are composed from: each is a scene object with a
 * RectTransform, to which pictures, labels and press behaviour are then added as components. Node,
 * Stretched and Strip only place an object; Picture, Label and the Make functions dress one that
 * already exists; the shared buttons and panels chain both kinds of step. The pressable widgets go
 * through PadToFingertip, so their least hit size is settled in one spot. EventSystem adds the
 * pointer and focus handling and draws its marks out of plain bars. The kit keeps no state besides
 * the scene reference, so what it makes belongs to the scene and callers hold only pointers.
 */
#include "ui/WidgetKit.h"

#include "engine/AssetRefs.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HeldButton.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace tg {

using eng::GameObject;
using eng::ui::RectTransform;

namespace {

// Four bars round the rectangle of o, inset from it by gap and thickness wide.
void FrameBars(GameObject* o, float gap, float thickness, eng::Color color) {
    // One bar as RectTransform values. The anchors pin it to a whole side of o, so it follows when
    // o is resized, and the pivot on its inner edge makes it grow outward.
    struct Bar {
        eng::Vec2 anchorMin, anchorMax, pivot, position, size;
    };
    // The top and bottom bars run past both sides to fill the corners: with gap 3 and thickness 8
    // the span is 22, so a 64-unit wide o gets bars 86 wide. The side bars add only twice the gap,
    // 70 tall here, and so meet those bars without overlapping, which would show as darker corners
    // in a translucent colour.
    const float span = 2 * (gap + thickness);
    const Bar bars[] = {
        {{0, 1}, {1, 1}, {0.5f, 0}, {0, gap}, {span, thickness}},
        {{0, 0}, {1, 0}, {0.5f, 1}, {0, -gap}, {span, thickness}},
        {{0, 0}, {0, 1}, {1, 0.5f}, {-gap, 0}, {thickness, 2 * gap}},
        {{1, 0}, {1, 1}, {0, 0.5f}, {gap, 0}, {thickness, 2 * gap}},
    };
    for (const Bar& b : bars) {
        GameObject* bar = o->GetScene().CreateObject(o->Name() + " edge", &o->transform());
        auto* rt = bar->AddComponent<RectTransform>();
        rt->SetAnchors(b.anchorMin, b.anchorMax);
        rt->pivot = b.pivot;
        rt->anchoredPosition = b.position;
        rt->sizeDelta = b.size;
        // The bars take no hits, so the pointer reaches the widget they surround.
        WidgetKit::Picture(bar, "", color, false);
    }
}

}  // namespace

eng::ui::FocusNavigator* WidgetKit::EventSystem() const {
    GameObject* o = scene.CreateObject("EventSystem");
    o->AddComponent<eng::ui::PointerEvents>();
    auto* navigator = o->AddComponent<eng::ui::FocusNavigator>();
    eng::ui::Canvas* canvas = RootCanvas("FocusMarks", UiStyle::FOCUS_RING_ORDER);
    GameObject* ring = Node("FocusRing", &canvas->transform(), {0, 0});
    const float edge = UiStyle::FOCUS_EDGE_WIDTH;
    // The dark bars cover 3 to 11 units out from the widget and the bright ones, made after them,
    // 5 to 9, which leaves 2 units of dark showing on either side.
    FrameBars(ring, UiStyle::FOCUS_GAP, 2 * edge + UiStyle::FOCUS_BAND, UiStyle::FOCUS_EDGE);
    FrameBars(ring, UiStyle::FOCUS_GAP + edge, UiStyle::FOCUS_BAND, UiStyle::FOCUS_RING);
    ring->SetActive(false);
    navigator->ring = RectTransform::Of(*ring);
    // The outer reach of the ring, 3 + 4 + 4 = 11 units. It must follow the bars above if their
    // widths change; the hover glow reaches only 6.
    navigator->markerOverhang = UiStyle::FOCUS_GAP + 2 * edge + UiStyle::FOCUS_BAND;
    GameObject* glow = Node("HoverGlow", &canvas->transform(), {0, 0});
    FrameBars(glow, UiStyle::FOCUS_GAP, UiStyle::HOVER_BAND, UiStyle::HOVER_GLOW);
    glow->SetActive(false);
    navigator->hoverGlow = RectTransform::Of(*glow);
    return navigator;
}

eng::ui::Canvas* WidgetKit::RootCanvas(const std::string& name, int sortingOrder) const {
    GameObject* o = scene.CreateObject(name);
    o->AddComponent<RectTransform>();
    auto* canvas = o->AddComponent<eng::ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// The same spot serves as anchor and pivot, so position is measured between matching points: spot
// {1, 1} with position {-10, -10} puts the object's top right corner 10 units inside the parent's.
GameObject* WidgetKit::Node(const std::string& name, eng::Transform* parent, eng::Vec2 spot, eng::Vec2 position,
                            eng::Vec2 size) const {
    GameObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorsAndPivot(spot);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

GameObject* WidgetKit::Stretched(const std::string& name, eng::Transform* parent) const {
    GameObject* o = scene.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

GameObject* WidgetKit::Strip(const std::string& name, eng::Transform* parent, float edge, float height) const {
    GameObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, edge}, {1, edge});
    // With the pivot on the anchored edge the height grows into the parent: edge 1 hangs down from
    // the top, edge 0 stands on the bottom. The zero width below means exactly as wide as the
    // parent.
    rt->pivot = {0.5f, edge};
    rt->sizeDelta = {0, height};
    return o;
}

eng::ui::Image* WidgetKit::Picture(GameObject* o, const std::string& sprite, eng::Color color, bool takesHits) {
    auto* img = o->AddComponent<eng::ui::Image>();
    img->sprite = sprite;
    img->color = color;
    // Only a sprite has proportions to keep. Callers whose picture must fill its object, such as
    // button backgrounds, switch this off again afterwards.
    img->preserveAspect = !sprite.empty();
    img->raycastTarget = takesHits;
    return img;
}

eng::ui::Text* WidgetKit::Label(GameObject* o, const std::string& text, float size, eng::ui::TextAnchor align,
                                eng::Color color) {
    auto* t = o->AddComponent<eng::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    t->minSizeDp = UiStyle::TEXT_DP;
    return t;
}

void WidgetKit::PadToFingertip(GameObject* o) {
    auto* hit = o->AddComponent<eng::ui::HitArea>();
    hit->minSizeDp = {UiStyle::TARGET_DP, UiStyle::TARGET_DP};
}

eng::ui::Button* WidgetKit::MakeButton(GameObject* o, eng::ui::Graphic* look) {
    auto* button = o->AddComponent<eng::ui::Button>();
    button->targetGraphic = look;
    PadToFingertip(o);
    button->focusable = true;
    return button;
}

eng::ui::HeldButton* WidgetKit::MakeHeldButton(GameObject* o, const std::string& inputName) {
    auto* held = o->AddComponent<eng::ui::HeldButton>();
    held->buttonName = inputName;
    PadToFingertip(o);
    return held;
}

eng::ui::Slider* WidgetKit::MakeSlider(GameObject* o) {
    auto* slider = o->AddComponent<eng::ui::Slider>();
    PadToFingertip(o);
    slider->focusable = true;
    return slider;
}

eng::ui::Toggle* WidgetKit::MakeToggle(GameObject* o, eng::ui::Graphic* look) {
    auto* toggle = o->AddComponent<eng::ui::Toggle>();
    toggle->targetGraphic = look;
    PadToFingertip(o);
    toggle->focusable = true;
    return toggle;
}

eng::ui::Button* WidgetKit::PaletteButton(const std::string& name, eng::Transform* parent, const std::string& icon,
                                          bool stoneBackground, float iconShare, GameObject** selectionMark,
                                          eng::ui::Image** iconOut) const {
    GameObject* o = Node(name, parent);
    eng::ui::Image* bg =
        stoneBackground ? Picture(o, eng::SpriteRef("ui_panel_dark")) : Picture(o, "", UiStyle::PLAIN_BUTTON);
    // Picture keeps a sprite's proportions, but a background has to cover the button whatever
    // shape the layout gives it.
    bg->preserveAspect = false;
    eng::ui::Button* button = MakeButton(o, bg);
    GameObject* ic = Stretched(name + " icon", &o->transform());
    // Anchors centred on the middle make the icon scale with the button: a share of 0.7 spans 0.15
    // to 0.85 on both axes.
    RectTransform::Of(*ic)->SetAnchors({0.5f - iconShare / 2, 0.5f - iconShare / 2},
                                       {0.5f + iconShare / 2, 0.5f + iconShare / 2});
    eng::ui::Image* iconImage = Picture(ic, icon, {1, 1, 1, 1}, false);
    if (iconOut) *iconOut = iconImage;
    GameObject* mark = Stretched(name + " selected", &o->transform());
    // Doubled because the size is shared by two sides: 12 more units on a 64-unit button give a
    // 76-unit frame, 6 beyond each edge.
    const float overhang = 2 * UiStyle::SELECTION_OVERHANG;
    RectTransform::Of(*mark)->sizeDelta = {overhang, overhang};
    Picture(mark, eng::SpriteRef("ui_editor_selection"), {1, 1, 1, 1}, false)->preserveAspect = false;
    // The mark starts hidden and nothing here shows it again; the caller does that through
    // selectionMark.
    mark->SetActive(false);
    if (selectionMark) *selectionMark = mark;
    return button;
}

eng::ui::Button* WidgetKit::TextButton(const std::string& name, eng::Transform* parent, const std::string& caption,
                                       float fontSize, const std::string& labelName) const {
    GameObject* o = Node(name, parent);
    eng::ui::Image* img = Picture(o, eng::SpriteRef("ui_button_bg"));
    img->preserveAspect = false;
    eng::ui::Button* button = MakeButton(o, img);
    // The label has no hit picture of its own; the background made above is the button's target
    // graphic.
    GameObject* label = Stretched(labelName.empty() ? name + " text" : labelName, &o->transform());
    Label(label, caption, fontSize, eng::ui::TextAnchor::MiddleCenter, UiStyle::DARK_LABEL);
    return button;
}

eng::ui::GridLayout* WidgetKit::Group(const std::string& name, eng::Transform* parent) const {
    GameObject* o = Node(name, parent);
    Picture(o, "", UiStyle::PANEL, true);
    auto* grid = o->AddComponent<eng::ui::GridLayout>();
    grid->childAlignment = eng::ui::TextAnchor::MiddleCenter;
    return grid;
}

GameObject* WidgetKit::Backdrop(const std::string& name, eng::Transform* parent, eng::Color color) const {
    GameObject* o = Stretched(name, parent);
    Picture(o, "", color, true);
    // FocusFirst looks for this scope on the same object, so it works only on what Backdrop
    // returned or on another object with a FocusScope.
    o->AddComponent<eng::ui::FocusScope>();
    return o;
}

// Does nothing for a null backdrop or one without a FocusScope. The scope keeps a function
// returning the raw pointer, so widget has to live as long as the scope may ask for it; a later
// call replaces the earlier choice.
void WidgetKit::FocusFirst(GameObject* backdrop, eng::ui::Selectable* widget) {
    if (auto* scope = backdrop ? backdrop->GetComponent<eng::ui::FocusScope>() : nullptr)
        scope->preferredFocus = [widget] { return widget; };
}

void WidgetKit::Framed(GameObject* o) const {
    Picture(o, "", UiStyle::FRAME, true);
    GameObject* fill = Stretched(o->Name() + " fill", &o->transform());
    // Negative, so the fill is smaller than o: 3 units on each side make -6, and a box 300 wide
    // gets a fill of 294 with o's own lighter picture showing round it.
    const float inset = -2 * UiStyle::FRAME_WIDTH;
    RectTransform::Of(*fill)->sizeDelta = {inset, inset};
    Picture(fill, "", UiStyle::FRAME_FILL, false);
}

}  // namespace tg
