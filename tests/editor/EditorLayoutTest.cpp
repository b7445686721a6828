// The editor's screens at the window shapes players have: no two widgets a player reads or
// clicks overlap, and none leaves the window.
#include <gtest/gtest.h>

#include <set>

#include "EditorTestSupport.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace tg::testing {
namespace {

// The check works on what the canvas would draw: it collects the widgets with their screen
// rectangles, then compares each with the window and with every other one.
class EditorLayoutTest : public EditorTest {
protected:
    struct Widget {
        const eng::GameObject* obj;
        const eng::GameObject* owner;  // the button it belongs to, or itself
        eng::Rect rect;
    };

    static const eng::GameObject* Parent(const eng::GameObject* o) {
        return o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr;
    }
    // A selectable that cannot be used just now does not count as a button, though a label on it
    // is still a widget of its own.
    static bool IsButton(const eng::GameObject* o) {
        const auto* s = o->GetComponent<eng::ui::Selectable>();
        return s && s->Interactable();
    }
    // An object counts as under itself.
    static bool Under(const eng::GameObject* o, const eng::GameObject* ancestor) {
        for (; o; o = Parent(o))
            if (o == ancestor) return true;
        return false;
    }
    // The names from the root down, to tell in a failure message which widget is meant.
    static std::string Path(const eng::GameObject* o) {
        std::string p = o->Name();
        for (o = Parent(o); o; o = Parent(o)) p = o->Name() + "/" + p;
        return p;
    }

    // Buttons, and labels with something to read, under `within` (the whole UI when null).
    std::vector<Widget> Widgets(const eng::GameObject* within) {
        std::vector<Widget> out;
        std::set<const eng::GameObject*> seen;
        for (const eng::ui::UiDrawItem& item : eng::ui::Canvas::BuildDrawList(scene())) {
            const eng::GameObject* o = &item.graphic->gameObject();
            // An object may have several graphics in the draw list; only the first one seen gives
            // the widget its rectangle.
            if (!seen.insert(o).second || (within && !Under(o, within))) continue;
            const auto* text = o->GetComponent<eng::ui::Text>();
            if (!IsButton(o) && !(text && !text->text.empty())) continue;
            const eng::GameObject* owner = o;
            // The walk goes on up to the root, so the outermost button owns the widget when
            // buttons are nested.
            for (const eng::GameObject* a = o; a; a = Parent(a))
                if (IsButton(a)) owner = a;
            out.push_back({o, owner, item.screenRect});
        }
        return out;
    }

    void ExpectClearLayout(const std::string& what, const eng::GameObject* within = nullptr) {
        const std::vector<Widget> ws = Widgets(within);
        // Guards against an empty pass: a screen that failed to build would have nothing to
        // overlap.
        EXPECT_GE(ws.size(), within ? 3u : 12u) << what;
        const float w = static_cast<float>(eng::Screen::width), h = static_cast<float>(eng::Screen::height);
        for (size_t i = 0; i < ws.size(); ++i) {
            const eng::Rect& a = ws[i].rect;
            // Half a pixel of slack on each side allows for rounding in the layout.
            EXPECT_TRUE(a.x >= -0.5f && a.y >= -0.5f && a.XMax() <= w + 0.5f && a.YMax() <= h + 0.5f)
                << what << ": " << Path(ws[i].obj) << " leaves the window";
            for (size_t j = i + 1; j < ws.size(); ++j) {
                // A button's parts may cover each other, and so may a widget and anything inside
                // it.
                if (ws[i].owner == ws[j].owner || Under(ws[i].obj, ws[j].obj) || Under(ws[j].obj, ws[i].obj)) continue;
                const eng::Rect& b = ws[j].rect;
                // The shared width, negative when the two stand apart. Spans 0 to 100 and 99 to
                // 200 share 1, which is still allowed; an overlap needs more than one pixel both
                // ways.
                const float ow = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
                const float oh = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
                EXPECT_FALSE(ow > 1 && oh > 1) << what << ": " << Path(ws[i].obj) << " overlaps " << Path(ws[j].obj);
            }
        }
    }
};

TEST_F(EditorLayoutTest, NothingOverlapsOrLeavesTheWindowAtTheCommonWindowShapes) {
    const eng::Vec2i sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}, {1280, 1024},
                                {800, 600},  {1080, 2400}, {720, 1280},  {1536, 2048}};
    for (eng::Vec2i size : sizes) {
        const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
        // A new engine for each shape, so the screens are laid out for that size from the start.
        StartEngine(size.x, size.y);
        // Gives the menu a used slot to show beside the unused ones.
        WriteSlot(0, "####\n#@&#\n####\n");
        OpenMenu();
        ExpectClearLayout("slot menu at " + at);

        // A new slot's level cannot be played yet: the reason shows too.
        LevelEditorController& c = OpenEditor(1, true);
        ASSERT_TRUE(c._PlayProblemText->gameObject().ActiveInHierarchy());
        ExpectClearLayout("editor at " + at);
        PickTool(eTool::DELETE_LEVEL);
        Frame();
        // Only the dialog's own widgets are compared, since it may lie over those of the editor
        // behind it.
        ExpectClearLayout("delete dialog at " + at, edit.deleteDialog);
    }
}

}  // namespace
}  // namespace tg::testing
