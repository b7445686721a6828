/*
 * Builds the level editor's scene: the camera, tile map and controller, then a canvas with the top
 * bar, palettes, entity panels and delete dialog. One Builder does it in two steps, World before
 * Ui, because the widgets are wired to the controller and tile map that World leaves in out.
 * Inside Ui the canvas and layout come first, since the later steps parent to the one and register
 * a wide and a tall place with the other. Widgets are stored in the controller's fields, and most
 * click listeners call back into it.
 */
#include "scenes/EditorEditScene.h"

#include <string>
#include <vector>

#include "editor/EditorCounter.h"
#include "editor/EntityButton.h"
#include "editor/LevelEditorController.h"
#include "editor/MapTouchZone.h"
#include "editor/MockEditorEntity.h"
#include "editor/TileButton.h"
#include "editor/ToolButton.h"
#include "engine/AssetRefs.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/UserLevels.h"
#include "presentation/OrthoCameraScaler.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "scenes/EditorKeys.h"
#include "scenes/EditorSceneContext.h"
#include "ui/ClickSound.h"
#include "ui/ShapeLayout.h"
#include "ui/WidgetKit.h"
#include "world/EntityTemplate.h"
#include "world/GameTile.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using eng::ui::RectTransform;
using eng::ui::TextAnchor;
using Place = ShapeLayout::Place;
using Grid = ShapeLayout::Grid;

// Sizes in canvas units: a wide screen is 720 units tall and at least 900 wide; a tall one
// (a phone held upright) is 720 tall and 300 to 550 wide. A palette button is a fingertip
// apart from the next on the smallest of them in dp: a phone on its side (a unit is 0.54 dp,
// 90 units are 48 dp) and a phone of 280 dp held upright (0.9 dp, 54 units).
const Grid kWideRow{4, {80, 80}, {10, 10}, 6};
// Five cells and four gaps take 5 * 50 + 4 * 4 = 266 units before the padding, inside the 300 of
// the narrowest tall canvas.
const Grid kTallRow{5, {50, 50}, {4, 4}, 3};
constexpr float kWideButton = 80, kTallButton = 56;  // the top bar's exit and play
// The wide bar has one row, its buttons running from 6 to 86. The tall bar has two: buttons and
// title from 6 to 62, and the counters from 66 down.
constexpr float kWideBar = 92, kTallBar = 118;
// Between two groups that share a row. Palette and EntityPanels both use it to work out the same
// tall row, so they stay in step.
constexpr float kGroupGap = 8;

// Carries what the build steps share. It lives only during BuildObjects, so a callback that stays
// behind must capture the controller, the scene or a widget, not the builder. BuildObjects fills
// the fields by position, so adding or moving one here means changing the list there.
struct Builder {
    eng::Scene& scene;
    const EditorContext& context;
    const EditorSceneData& data;
    WidgetKit ui{scene};
    EditorEditScene::Objects out;
    ShapeLayout* layout = nullptr;
    eng::ui::Button* firstTile = nullptr;
    Transform* canvas = nullptr;

    // May be null. The steps then leave out the tile and entity buttons and give counters and tabs
    // no sprite, but still make the groups the controller points to.
    TilesAndEntities* Refs() const { return context.Refs; }

    // A group of palette buttons laid out in a grid; wide and tall give the group's corner
    // spot and position, the grid shapes how many cells it takes.
    eng::ui::GridLayout* PaletteGroup(const std::string& name, Transform* parent, int count, Vec2 wideSpot,
                                      Vec2 widePos, const Grid& wideGrid, Vec2 tallSpot, Vec2 tallPos,
                                      const Grid& tallGrid) const {
        eng::ui::GridLayout* grid = ui.Group(name, parent);
        auto* rt = RectTransform::Of(grid->gameObject());
        // The box is sized for count cells, not for the buttons added later, so count has to cover
        // what the caller puts in.
        layout->Add(rt, Place::At(wideSpot, widePos, ShapeLayout::GridSize(wideGrid, count)),
                    Place::At(tallSpot, tallPos, ShapeLayout::GridSize(tallGrid, count)));
        // The cells are registered apart from the box. Both must come from the same two grids, or
        // the buttons would no longer match the box when the screen changes shape.
        layout->AddGrid(grid, wideGrid, tallGrid);
        return grid;
    }

    // Makes a palette button and puts a T on the same object. T needs a _IsSelectedGraphic field
    // and an OnClicked method. The caller sets what the button stands for (its tile, tool or
    // template) after this returns, which is early enough because OnClicked is only reached from a
    // click.
    template <class T>
    T* Palette(const std::string& name, Transform* parent, const std::string& icon, bool stone, float share) const {
        GameObject* mark = nullptr;
        // The selection mark comes back through the last argument and is handed to T below.
        eng::ui::Button* button = ui.PaletteButton(name, parent, icon, stone, share, &mark);
        T* b = button->gameObject().template AddComponent<T>();
        b->_IsSelectedGraphic = mark;
        button->onClick.AddListener([b] { b->OnClicked(); });
        return b;
    }

    ToolButton* Tool(const std::string& name, Transform* parent, const char* icon, eTool tool) const {
        auto* b = Palette<ToolButton>(name, parent, icon, false, 0.8f);
        b->_Tool = tool;
        return b;
    }

    // Makes the objects that do not belong to the canvas and copies the limits, zoom range and
    // colours from data to the controller. TopBar reads one of those colours back from the
    // controller, so they have to be set here first.
    void World() {
        GameObject* cam = scene.CreateObject("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        out.camera = cam->AddComponent<eng::Camera>();
        out.cameraScaler = cam->AddComponent<OrthoCameraScaler>();
        out.cameraFollow = cam->AddComponent<OrthoCameraSmoothFollow>();
        out.cameraFollow->EnableDragging = false;  // a finger on the map paints

        GameObject* grid = scene.CreateObject("Grid");
        out.tileMap = grid->AddComponent<eng::TileMap>();
        out.controller = grid->AddComponent<LevelEditorController>();
        LevelEditorController* c = out.controller;
        c->Context = context;
        c->_Refs = context.Refs;
        c->_Parser = TextLevelParser(context.Refs, false);
        c->_LivesPerLevel = data.LivesPerLevel;
        c->_TimerPerLevel = data.TimerPerLevel;
        c->_ZoomStep = data.ZoomStep;
        c->_ZoomMin = data.ZoomMin;
        c->_ZoomMax = data.ZoomMax;
        c->_LevelValidColor = data.LevelValidColor;
        c->_LevelInvalidColor = data.LevelInvalidColor;
        c->_EntitiesRoot = &scene.CreateObject("Entities")->transform();
        c->_CamTargetDummy = &scene.CreateObject("CamTarget")->transform();
        // The template below stays with the controller after the builder is gone, so it captures
        // the scene's address and not this.
        eng::Scene* s = &scene;
        // Nothing is made yet: the controller gets a recipe that fills an object it is given. The
        // sprite child is created before MockEditorEntity is added, so it is already there for
        // that component.
        c->_MockEntityTemplate = [s](GameObject& o) {
            auto* sr = s->CreateObject("Sprite", &o.transform())->AddComponent<eng::SpriteRenderer>();
            sr->sortingOrder = 10;
            o.AddComponent<MockEditorEntity>();
        };
    }

    // Makes one counter cell: a background, an icon on the left and a number on the right. The
    // icon comes from the template of the entity that is counted, which may be null.
    EditorCounter* Counter(const std::string& name, Transform* parent, const EntityTemplate* tmpl,
                           const EditorSceneData::CounterRange& range) const {
        GameObject* o = ui.Node(name, parent);
        auto* counter = o->AddComponent<EditorCounter>();
        // Starts in the counter's own invalid colour, to go with the 0 it shows before anything is
        // counted.
        counter->_BgImage = WidgetKit::Picture(o, "", counter->_InvalidColor, true);
        GameObject* icon = ui.Stretched(name + " icon", &o->transform());
        // In a wide cell of 100 by 56 this box is 42 by about 42.6 units, nearly square. The
        // number takes the rest of the width, from 46 % on.
        RectTransform::Of(*icon)->SetAnchors({0.04f, 0.12f}, {0.46f, 0.88f});
        WidgetKit::Picture(icon, tmpl ? tmpl->Sprite : "", {1, 1, 1, 1}, false);
        GameObject* label = ui.Stretched(name + " text", &o->transform());
        RectTransform::Of(*label)->SetAnchors({0.46f, 0}, {1, 1});
        counter->_Text = WidgetKit::Label(label, "0", 28, TextAnchor::MiddleCenter);
        // The allowed range and the two forms of the noun come from the scene's data, so each
        // counter keeps its own limits.
        counter->_MinValue = range.min;
        counter->_MaxValue = range.max;
        counter->_Noun = range.noun;
        counter->_NounPlural = range.plural;
        return counter;
    }

    // Needs the controller from World and the canvas and layout from Ui. It makes the bar first
    // and hangs the buttons, title and counters under it, while the play problem text goes
    // straight on the canvas because it stands below the bar.
    void TopBar() {
        LevelEditorController* c = out.controller;
        GameObject* bar = ui.Node("TopBar", canvas);
        WidgetKit::Picture(bar, "", UiStyle::PANEL, true);
        layout->Add(RectTransform::Of(*bar), Place::AcrossTop(kWideBar), Place::AcrossTop(kTallBar));
        Transform* b = &bar->transform();
        const Vec2 wide{kWideButton, kWideButton}, tall{kTallButton, kTallButton};

        // PaletteButton reports a selection mark through this pointer. Exit and play are actions
        // and are never the selected tool, so the mark is not kept.
        GameObject* ignored = nullptr;
        out.exitButton = ui.PaletteButton("ExitButton", b, eng::SpriteRef("ui_arrow_left"), false, 0.8f, &ignored);
        layout->Add(RectTransform::Of(out.exitButton->gameObject()), Place::At({0, 1}, {12, -6}, wide),
                    Place::At({0, 1}, {6, -6}, tall));

        GameObject* title = ui.Node("LevelTitle", b);
        c->_LevelTitle = WidgetKit::Label(title, "USER LEVEL", 34, TextAnchor::MiddleLeft);
        layout->AddText(c->_LevelTitle, 34, 24);
        // 104 is the exit button's inset of 12, its width of 80 and a gap of 12. The counters keep
        // the same distance from the right edge, where the play button stands.
        layout->Add(RectTransform::Of(*title), Place::At({0, 1}, {104, -6}, {280, 80}),
                    Place::At({0.5f, 1}, {0, -6}, {176, 56}));

        // Four tall counters take 4 * 70 + 3 * 4 = 292 units before the padding, which nearly
        // fills the narrowest canvas of 300. A wider cell would not fit there.
        const Grid wideCounters{4, {100, 56}, {8, 8}, 6}, tallCounters{4, {70, 44}, {4, 4}, 3};
        eng::ui::GridLayout* counters = ui.Group("Counters", b);
        // Wide: left of the play button, so a 4:3 window keeps them clear of the title.
        layout->Add(RectTransform::Of(counters->gameObject()),
                    Place::At({1, 1}, {-104, -6}, ShapeLayout::GridSize(wideCounters, 4)),
                    Place::At({0.5f, 1}, {0, -66}, ShapeLayout::GridSize(tallCounters, 4)));
        layout->AddGrid(counters, wideCounters, tallCounters);
        Transform* ct = &counters->transform();
        const TilesAndEntities* r = Refs();
        // The order here is the order in the row. All four counters are made even without
        // references, so the controller's pointers are set either way.
        c->_HeroCounter = Counter("HeroCounter", ct, r ? &r->Hero : nullptr, data.Hero);
        c->_ExitCounter = Counter("ExitCounter", ct, r ? &r->Exit : nullptr, data.Exit);
        c->_DiamondsCounter = Counter("DiamondsCounter", ct, r ? &r->Diamond : nullptr, data.Diamond);
        c->_ExtraDiamondsCounter =
            Counter("ExtraDiamondsCounter", ct, r ? &r->ExtraDiamond : nullptr, data.ExtraDiamond);

        out.playButton = ui.PaletteButton("PlayButton", b, eng::SpriteRef("ui_unpause_icon"), false, 0.8f, &ignored);
        layout->Add(RectTransform::Of(out.playButton->gameObject()), Place::At({1, 1}, {-12, -6}, wide),
                    Place::At({1, 1}, {-6, -6}, tall));
        // A child stretched over the button, so it follows the button's place in both shapes
        // without an entry of its own in the layout.
        GameObject* state = ui.Stretched("PlayButtonState", &out.playButton->transform());
        // Starts in the invalid colour that World copied from data. The controller keeps the image
        // so that it can show the level's state on it.
        c->_PlayButtonState = WidgetKit::Picture(state, "", c->_LevelInvalidColor, false);
        out.playButton->onClick.AddListener([c] { c->OnPlayClicked(); });
        out.exitButton->onClick.AddListener([c] { c->OnExitClicked(); });

        GameObject* problem = ui.Node("PlayProblem", canvas);
        WidgetKit::Picture(problem, "", UiStyle::PANEL, false);
        c->_PlayProblemText = WidgetKit::Label(problem, "", 20, TextAnchor::MiddleRight, {1, 0.78f, 0.7f, 1});
        layout->AddText(c->_PlayProblemText, 20, 14);
        // Hangs just under the bar, 6 units below it when wide and 2 when tall, so it moves with
        // the bar heights.
        layout->Add(RectTransform::Of(*problem), Place::At({1, 1}, {-12, -kWideBar - 6}, {370, 90}),
                    Place::At({0.5f, 1}, {0, -kTallBar - 2}, {300, 64}));
    }

    // Wide: a column of groups down the left side under the top bar, four buttons across;
    // tall: rows of at most five from the bottom up (entities, tabs and delete, tools and
    // history, the view, the tiles), which fit a phone of 280 dp.
    void Palette() {
        LevelEditorController* c = out.controller;
        const TilesAndEntities* r = Refs();
        auto wideSize = [](int n) { return ShapeLayout::GridSize(kWideRow, n); };
        auto tallSize = [](int n) { return ShapeLayout::GridSize(kTallRow, n); };
        // Tools and history share a tall row. Their groups are placed from the middle of the
        // screen, so the width of the whole row is needed to centre the pair.
        const float rowW = tallSize(3).x + kGroupGap + tallSize(2).x;  // the widest tall row
        // From one row to the next: the height of a one-button group and a small gap.
        const float wideStep = wideSize(1).y + 10, tallStep = tallSize(1).y + 3;
        const float top = -kWideBar - 10;
        // Wide rows count downwards from the bar and tall rows upwards from the bottom edge, so
        // the same row number means different places. Row 0 is the tiles when wide, but when tall
        // it is left for the entity panel.
        auto wideAt = [&](int row, float x) { return Vec2{12 + x, top - wideStep * static_cast<float>(row)}; };
        auto tallAt = [&](int row, float x) { return Vec2{x, 6 + tallStep * static_cast<float>(row)}; };

        eng::ui::GridLayout* tiles =
            PaletteGroup("Tiles", canvas, 4, {0, 1}, wideAt(0, 0), kWideRow, {0.5f, 0}, tallAt(4, 0), kTallRow);
        if (r) {
            const auto& names = TilesAndEntities::TileNames();
            // Names and tiles are paired by index, so TileNames has to be in the order of Tiles
            // and at least as long.
            for (size_t i = 0; i < r->Tiles.size(); ++i) {
                GameTile* tile = r->Tiles[i];
                auto* b = Palette<TileButton>(names[i], &tiles->transform(), tile->SpriteWhenWallAbove, true, 0.82f);
                b->_Tile = tile;
                // Kept for Ui, which makes it the place where keyboard focus starts. It stays null
                // when there are no references.
                if (!firstTile) firstTile = b->gameObject().GetComponent<eng::ui::Button>();
            }
        }
        // When tall, -rowW / 2 is the row's left edge and half the group's own width brings its
        // middle to the right spot. History mirrors this from the right edge, which leaves
        // kGroupGap between the two.
        eng::ui::GridLayout* tools = PaletteGroup("Tools", canvas, 3, {0, 1}, wideAt(1, 0), kWideRow, {0.5f, 0},
                                                  tallAt(2, -rowW / 2 + tallSize(3).x / 2), kTallRow);
        Transform* t = &tools->transform();
        Tool("Eraser", t, eng::SpriteRef("ui_editor_eraser"), eTool::ERASER);
        Tool("Rectangle", t, eng::SpriteRef("ui_editor_rectangle"), eTool::RECTANGLE);
        Tool("FloodFill", t, eng::SpriteRef("ui_editor_fill"), eTool::FLOOD_FILL);

        eng::ui::GridLayout* view =
            PaletteGroup("View", canvas, 4, {0, 1}, wideAt(2, 0), kWideRow, {0.5f, 0}, tallAt(3, 0), kTallRow);
        Transform* v = &view->transform();
        Tool("MoveCamera", v, eng::SpriteRef("ui_editor_move"), eTool::MOVE_CAMERA);
        Tool("ZoomIn", v, eng::SpriteRef("ui_editor_zoom_in"), eTool::ZOOM_IN);
        Tool("ZoomOut", v, eng::SpriteRef("ui_editor_zoom_out"), eTool::ZOOM_OUT);
        GameObject* ignored = nullptr;
        // Centring is done at once and selects no tool, so this is a plain palette button without
        // a ToolButton on it, though it fills the fourth cell of the view group.
        out.centreButton = ui.PaletteButton("Centre", v, eng::SpriteRef("ui_editor_centre"), false, 0.8f, &ignored);
        out.centreButton->onClick.AddListener([c] { c->BringLevelIntoView(); });

        eng::ui::GridLayout* history = PaletteGroup("History", canvas, 2, {0, 1}, wideAt(3, 0), kWideRow, {0.5f, 0},
                                                    tallAt(2, rowW / 2 - tallSize(2).x / 2), kTallRow);
        // Filled by PaletteButton, which hands the icon image back through its last argument.
        eng::ui::Image *undoIcon = nullptr, *redoIcon = nullptr;
        out.undoButton = ui.PaletteButton("Undo", &history->transform(), eng::SpriteRef("ui_editor_undo"), false, 0.8f,
                                          &ignored, &undoIcon);
        out.redoButton = ui.PaletteButton("Redo", &history->transform(), eng::SpriteRef("ui_editor_redo"), false, 0.8f,
                                          &ignored, &redoIcon);
        // Their icons dim while there is nothing to undo or redo.
        out.undoButton->targetGraphic = undoIcon;
        out.redoButton->targetGraphic = redoIcon;
        c->_UndoButton = out.undoButton;
        c->_RedoButton = out.redoButton;
        out.undoButton->onClick.AddListener([c] { c->Undo(); });
        out.redoButton->onClick.AddListener([c] { c->Redo(); });

        // The tabs themselves are made in EntityPanels, which works out the same row width as
        // tallRow. If one sum changes the other must follow, or the delete button and the tabs
        // overlap or drift apart.
        const float tabsW = tallSize(4).x, tabsRow = tabsW + kGroupGap + tallSize(1).x;
        // Wide, it shares row 3 with history and starts kGroupGap after that group of two. Tall,
        // it ends at the right edge of the row of tabs.
        eng::ui::GridLayout* del =
            PaletteGroup("DeleteGroup", canvas, 1, {0, 1}, wideAt(3, wideSize(2).x + kGroupGap), kWideRow, {0.5f, 0},
                         tallAt(1, tabsRow / 2 - tallSize(1).x / 2), kTallRow);
        Tool("DeleteLevel", &del->transform(), eng::SpriteRef("ui_editor_delete"), eTool::DELETE_LEVEL);
    }

    // Makes four tabs and four panels whatever the data holds. A tab is a ToolButton with an
    // entity group as its tool, so choosing a group goes the same way as choosing any other tool.
    void EntityPanels() {
        LevelEditorController* c = out.controller;
        const TilesAndEntities* r = Refs();
        // Wide: tabs on the left of the bottom bar, the shown panel on their right; tall: the
        // tabs beside the delete button, the panel under them.
        const Grid widePanelGrid{5, kWideRow.cell, kWideRow.spacing, kWideRow.padding};
        const float wideTabs = ShapeLayout::GridSize(kWideRow, 4).x;
        const float widePanel = ShapeLayout::GridSize(widePanelGrid, 5).x;
        // The left edge of a strip made of the tabs, a gap of 16 and one panel, centred on the
        // screen as a whole. Groups are placed by their middle, hence the half widths added below.
        const float wideLeft = -(wideTabs + 16 + widePanel) / 2;
        const float tallTabs = ShapeLayout::GridSize(kTallRow, 4).x;
        const float tallRow = tallTabs + kGroupGap + ShapeLayout::GridSize(kTallRow, 1).x;
        // The same step as in Palette, which puts the tabs on tall row 1 beside the delete button
        // and leaves row 0 to the panel.
        const float tallStep = ShapeLayout::GridSize(kTallRow, 1).y + 3;
        eng::ui::GridLayout* tabs = PaletteGroup("Tabs", canvas, 4, {0.5f, 0}, {wideLeft + wideTabs / 2, 12}, kWideRow,
                                                 {0.5f, 0}, {-tallRow / 2 + tallTabs / 2, 6 + tallStep}, kTallRow);
        const eTool groups[] = {eTool::ENTITIES_GROUP_1, eTool::ENTITIES_GROUP_2, eTool::ENTITIES_GROUP_3,
                                eTool::ENTITIES_GROUP_4};
        // The index p ties together a tab's tool, its number and its panel's position in
        // _EntitiesGroups, so the order of groups and the order of the pushes have to agree.
        for (size_t p = 0; p < 4; ++p) {
            // A missing list counts as an empty one. The choice yields a temporary vector, which
            // the reference keeps alive until the end of this pass.
            const std::vector<std::string>& names =
                p < data.EntityPanels.size() ? data.EntityPanels[p] : std::vector<std::string>{};
            // The tab wears the picture of its panel's first entity, or none when the list is
            // empty or the name has no template.
            const EntityTemplate* first = r && !names.empty() ? r->TemplateByName(names[0]) : nullptr;
            auto* tab = Palette<ToolButton>("EntitiesGroup" + std::to_string(p + 1), &tabs->transform(),
                                            first ? first->Sprite : "", true, 0.62f);
            tab->_Tool = groups[p];
            GameObject* number =
                ui.Node(tab->gameObject().Name() + " number", &tab->transform(), {1, 0}, {-3, 1}, {22, 22});
            WidgetKit::Label(number, std::to_string(p + 1), 18, TextAnchor::LowerRight, {1, 0.9f, 0.5f, 1});

            // All four panels are laid on the same spot, so only one can usefully be shown at a
            // time. The controller receives them in tab order.
            eng::ui::GridLayout* panel = PaletteGroup("EntitiesPanel" + std::to_string(p + 1), canvas, 5, {0.5f, 0},
                                                      {wideLeft + wideTabs + 16 + widePanel / 2, 12}, widePanelGrid,
                                                      {0.5f, 0}, {0, 6}, kTallRow);
            c->_EntitiesGroups.push_back(&panel->gameObject());
            // Leaves after the push, so _EntitiesGroups has four entries even when no entity
            // buttons can be made.
            if (!r) continue;
            // A name without a template gets no button, and the rest of the panel is still built.
            for (const std::string& name : names)
                if (const EntityTemplate* tmpl = r->TemplateByName(name)) {
                    auto* b = Palette<EntityButton>(name, &panel->transform(), tmpl->Sprite, true, 0.82f);
                    // Points to the template inside the references, which therefore have to
                    // outlive the buttons.
                    b->_EntityTemplate = tmpl;
                }
        }
    }

    // Asks before the level's file is deleted. Everything hangs under one overlay, so switching
    // that object on or off shows or hides the whole dialog.
    void DeleteDialog() {
        LevelEditorController* c = out.controller;
        // Nothing under it takes the pointer or the focus.
        GameObject* overlay = ui.Backdrop("DeleteDialog", canvas, {0, 0, 0, 0.62f});
        GameObject* panel = ui.Node("DeleteDialog panel", &overlay->transform());
        // The panel is 560 by 270 when wide and 310 by 250 when tall, so its picture has to
        // stretch to both.
        WidgetKit::Picture(panel, eng::SpriteRef("ui_panel"), {1, 1, 1, 1}, true)->preserveAspect = false;
        layout->Add(RectTransform::Of(*panel), Place::At({0.5f, 0.5f}, {0, 0}, {560, 270}),
                    Place::At({0.5f, 0.5f}, {0, 0}, {310, 250}));
        GameObject* question = ui.Node("DeleteDialog text", &panel->transform());
        // Slots count from 0 and the player's levels from 1, so slot 0 reads USER LEVEL 1. The
        // number is written once, for the slot that is current during the build.
        layout->AddText(WidgetKit::Label(question,
                                         "Delete USER LEVEL " + std::to_string(UserLevels::CurrentSaveSlot + 1) +
                                             "?\nIts file is removed for good.",
                                         28, TextAnchor::MiddleCenter, UiStyle::DARK_LABEL),
                        28, 20);
        layout->Add(RectTransform::Of(*question), Place::At({0.5f, 1}, {0, -24}, {500, 120}),
                    Place::At({0.5f, 1}, {0, -18}, {280, 120}));
        out.deleteConfirmButton = ui.TextButton("DeleteConfirm", &panel->transform(), "DELETE", 28);
        out.deleteConfirmButton->colors.normalColor = {1, 0.55f, 0.5f, 1};
        out.deleteConfirmButton->colors.highlightedColor = {1, 0.65f, 0.6f, 1};
        out.deleteCancelButton = ui.TextButton("DeleteCancel", &panel->transform(), "KEEP", 28);
        layout->Add(RectTransform::Of(out.deleteConfirmButton->gameObject()),
                    Place::At({0.5f, 0}, {-115, 40}, {190, 70}), Place::At({0.5f, 0}, {-72, 30}, {124, 60}));
        layout->Add(RectTransform::Of(out.deleteCancelButton->gameObject()), Place::At({0.5f, 0}, {115, 40}, {190, 70}),
                    Place::At({0.5f, 0}, {72, 30}, {124, 60}));
        out.deleteConfirmButton->onClick.AddListener([c] { c->OnDeleteConfirm(); });
        out.deleteCancelButton->onClick.AddListener([c] { c->OnDeleteCancel(); });
        // The focus starts on KEEP, so a key pressed too quickly does not delete the level.
        WidgetKit::FocusFirst(overlay, out.deleteCancelButton);
        // Hidden only once it is complete. The controller holds the overlay and can show it when
        // the delete tool is used.
        overlay->SetActive(false);
        out.deleteDialog = overlay;
        c->_ConfirmDeleteDialog = overlay;
    }

    // Builds all that is on the canvas and then wires the keys. The order of the calls is also the
    // order of the canvas's children, and a later one lies above an earlier one: the dialog comes
    // last to cover the rest.
    void Ui() {
        eng::ui::FocusNavigator* navigator = ui.EventSystem();
        out.canvas = ui.RootCanvas("Canvas");
        canvas = &out.canvas->transform();
        layout = scene.CreateObject("Layout")->AddComponent<ShapeLayout>();
        // Set before IsTall is asked below and before any widget registers its places.
        layout->Canvas = out.canvas;
        out.layout = layout;

        // First under the canvas, so every widget above takes the pointer before it.
        GameObject* zone = ui.Stretched("MapTouchZone", canvas);
        // Fully transparent, yet a picture is still needed for the zone to take touches.
        WidgetKit::Picture(zone, "", {0, 0, 0, 0}, true);
        out.touchZone = zone->AddComponent<MapTouchZone>();
        out.touchZone->_Map = out.tileMap;
        out.controller->_MapTouchZone = out.touchZone;

        // Chosen once, from the shape the screen has during the build. Turning the device later
        // does not come through here again.
        out.controller->_StartZoom = layout->IsTall() ? data.StartZoomTall : data.StartZoomWide;
        TopBar();
        Palette();
        EntityPanels();
        DeleteDialog();

        // Copies the button pointers out of out, so it has to follow the steps that make those
        // buttons.
        auto* keys = scene.CreateObject("EditorKeys")->AddComponent<EditorKeys>();
        keys->Editor = out.controller;
        keys->UndoButton = out.undoButton;
        keys->RedoButton = out.redoButton;
        keys->ExitButton = out.exitButton;
        keys->DeleteCancelButton = out.deleteCancelButton;
        // Back goes through EditorKeys, which knows both the exit and the dialog's cancel button.
        navigator->onBack = [keys] { keys->OnBack(); };
        // The keys start on the first tile of the palette.
        eng::ui::Button* tile = firstTile;
        // Captures the local copy, because firstTile is a field of the builder and is gone by the
        // time the navigator asks. The answer is null when no tile button was made.
        navigator->preferredFocus = [tile] { return tile; };
        // Comes last, when all the buttons above are already in the scene it is given.
        AddClickSounds(scene, MakeClickSound(scene, context.SfxVolume));
    }
};

}  // namespace

// Returns pointers to the main objects for callers that want to reach them. The objects themselves
// stay in the scene.
EditorEditScene::Objects EditorEditScene::BuildObjects(eng::Scene& scene, const EditorContext& context,
                                                       const EditorSceneData& data) {
    // Positional: after the kit come out, layout, firstTile and canvas, which World and Ui fill
    // in.
    Builder b{scene, context, data, WidgetKit{scene}, {}, nullptr, nullptr, nullptr};
    b.World();
    b.Ui();
    return b.out;
}

// The entry for the running game: takes the editor's context from the game's and the data from the
// assets, and has no use for the returned pointers.
void EditorEditScene::Build(eng::Scene& scene, GameContext& context) {
    BuildObjects(scene, MakeEditorContext(context), EditorSceneData::LoadFromAssets());
}

}  // namespace tg
