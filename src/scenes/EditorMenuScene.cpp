/*
 * Lays out the slot menu in both screen shapes, then wires it: the controller gets the grid and a
 * template that dresses one slot button, and the navigator gets the back key and the choice of
 * first focus. The template and the callbacks run after BuildObjects has returned, so they capture
 * plain pointers and copies, never its references. They need the scene and its objects to stay
 * alive.
 */
#include "scenes/EditorMenuScene.h"

#include "editor/EditorMenuController.h"
#include "editor/LevelSlotButton.h"
#include "engine/AssetRefs.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/EditorKeys.h"
#include "scenes/EditorSceneContext.h"
#include "ui/ClickSound.h"
#include "ui/ShapeLayout.h"
#include "ui/WidgetKit.h"

namespace tg {

namespace {

using eng::GameObject;
using eng::ui::RectTransform;
using eng::ui::TextAnchor;
using Place = ShapeLayout::Place;
using Grid = ShapeLayout::Grid;

const Grid kWideSlots{6, {130, 120}, {16, 16}, 0};  // 860 wide: fits the narrowest wide canvas
// Three columns of 92 with gaps of 12 come to 300, the width the title and the hint also get on a
// tall screen.
const Grid kTallSlots{3, {92, 92}, {12, 12}, 0};

}  // namespace

EditorMenuScene::Objects EditorMenuScene::BuildObjects(eng::Scene& scene, const EditorContext& context,
                                                       const EditorSceneData& data) {
    const WidgetKit ui{scene};
    Objects out;
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<eng::Camera>()->backgroundColor = {0.08f, 0.07f, 0.1f, 1};

    // Kept because its back and focus hooks are set at the end, once the objects they use exist.
    eng::ui::FocusNavigator* navigator = ui.EventSystem();
    out.canvas = WidgetKit{scene}.RootCanvas("Canvas");
    eng::Transform* canvas = &out.canvas->transform();
    out.layout = scene.CreateObject("Layout")->AddComponent<ShapeLayout>();
    out.layout->Canvas = out.canvas;

    GameObject* title = ui.Node("Title", canvas);
    out.layout->AddText(WidgetKit::Label(title, "USER LEVELS", 56, TextAnchor::MiddleCenter), 56, 36);
    out.layout->Add(RectTransform::Of(*title), Place::At({0.5f, 1}, {0, -40}, {700, 80}),
                    Place::At({0.5f, 1}, {0, -86}, {300, 60}));
    GameObject* hint = ui.Node("Hint", canvas);
    out.layout->AddText(WidgetKit::Label(hint, "+ starts a new level, a number opens a saved one", 24,
                                         TextAnchor::MiddleCenter, {0.85f, 0.85f, 0.9f, 1}),
                        24, 20);
    out.layout->Add(RectTransform::Of(*hint), Place::At({0.5f, 0}, {0, 70}, {900, 40}),
                    Place::At({0.5f, 0}, {0, 60}, {300, 80}));

    GameObject* gridObj = ui.Node("SlotsGrid", canvas);
    out.slotsGrid = gridObj->AddComponent<eng::ui::GridLayout>();
    out.slotsGrid->childAlignment = TextAnchor::MiddleCenter;
    // The rect is sized for twelve slots in either shape: two rows of six when wide, four rows of
    // three when tall. A different number of slots needs both counts changed here.
    out.layout->Add(RectTransform::Of(*gridObj),
                    Place::At({0.5f, 0.5f}, {0, -10}, ShapeLayout::GridSize(kWideSlots, 12)),
                    Place::At({0.5f, 0.5f}, {0, 0}, ShapeLayout::GridSize(kTallSlots, 12)));
    out.layout->AddGrid(out.slotsGrid, kWideSlots, kTallSlots);

    // PaletteButton hands back its selection frame through this pointer; the exit button is never
    // marked as selected, so the frame is not used.
    GameObject* ignored = nullptr;
    out.exitButton = ui.PaletteButton("ExitButton", canvas, eng::SpriteRef("ui_arrow_left"), false, 0.8f, &ignored);
    out.layout->Add(RectTransform::Of(out.exitButton->gameObject()), Place::At({0, 1}, {16, -16}, {72, 72}),
                    Place::At({0, 1}, {8, -8}, {56, 56}));

    GameObject* controllerObj = scene.CreateObject("EditorMenu");
    out.controller = controllerObj->AddComponent<EditorMenuController>();
    EditorMenuController* c = out.controller;
    c->Context = context;
    c->_SlotsGrid = out.slotsGrid;
    eng::Scene* s = &scene;
    // Copied out of data because the template outlives this call: Build passes a temporary that is
    // gone once BuildObjects returns.
    const eng::Color freeColor = data.FreeSlotColor, usedColor = data.UsedSlotColor,
                     disabledColor = data.DisabledSlotColor;
    const std::function<void()> click = MakeClickSound(scene, context.SfxVolume);
    // Turns the bare object it is given into a slot button: background, caption, colours and
    // listeners. The caption starts empty, and the object's name should be set before the call,
    // since the label's name is made from it.
    c->_LevelSlotButtonTemplate = [s, freeColor, usedColor, disabledColor, click](GameObject& o) {
        const WidgetKit kit{*s};
        o.AddComponent<RectTransform>();
        eng::ui::Image* bg = WidgetKit::Picture(&o, eng::SpriteRef("ui_level_button_bg"));
        bg->preserveAspect = false;
        eng::ui::Button* button = WidgetKit::MakeButton(&o, bg);
        button->colors.disabledColor = disabledColor;
        GameObject* label = kit.Stretched(o.Name() + " text", &o.transform());
        WidgetKit::Label(label, "", 64, TextAnchor::MiddleCenter, UiStyle::DARK_LABEL);
        auto* slot = o.AddComponent<LevelSlotButton>();
        slot->_EmptySlotColor = freeColor;
        slot->_UsedSlotColor = usedColor;
        slot->_DisabledSlotColor = disabledColor;
        // The click is empty when the sound is silent, and calling an empty std::function throws,
        // so it is added only when set.
        if (click) button->onClick.AddListener(click);
        button->onClick.AddListener([slot] { slot->OnClicked(); });
    };
    out.exitButton->onClick.AddListener([c] { c->OnExitClicked(); });

    // Editor stays null here, which makes EditorKeys::Update return at once; only OnBack works,
    // and it presses the exit button.
    auto* keys = scene.CreateObject("EditorKeys")->AddComponent<EditorKeys>();
    keys->ExitButton = out.exitButton;
    navigator->onBack = [keys] { keys->OnBack(); };
    // The keys start on the last level made, else on the first free slot.
    eng::ui::GridLayout* slots = out.slotsGrid;
    navigator->preferredFocus = [slots]() -> eng::ui::Selectable* {
        LevelSlotButton *used = nullptr, *free = nullptr;
        // Reads the slots at the moment the navigator asks, so their current status counts and
        // slots made after this function are found. Each used slot replaces the one before, while
        // the first free one is kept: with 1 and 3 used and 2 free, slot 3 is chosen. With neither
        // kind the result is null.
        for (LevelSlotButton* slot : slots->gameObject().GetComponentsInChildren<LevelSlotButton>()) {
            if (slot->Status() == LevelSlotButton::eStatus::USED) used = slot;
            if (slot->Status() == LevelSlotButton::eStatus::FREE && !free) free = slot;
        }
        LevelSlotButton* chosen = used ? used : free;
        return chosen ? chosen->Button() : nullptr;
    };
    // Reaches only the buttons that exist by now, so it comes after the exit button is built.
    // Slots made later get their click from the template.
    AddClickSounds(scene, click);
    return out;
}

void EditorMenuScene::Build(eng::Scene& scene, GameContext& context) {
    BuildObjects(scene, MakeEditorContext(context), EditorSceneData::LoadFromAssets());
}

}  // namespace tg
