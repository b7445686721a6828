// A frame draws only what changed since the last one: nothing when nothing did, the
// rectangles of what moved or changed look otherwise, and what it leaves on the target is,
// pixel for pixel, what drawing the whole frame gives: no stale pixel anywhere.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "OffscreenRenderer.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using eng::sdl::SdlRenderer;
using eng::ui::RectTransform;

// Gives the same sprite for whatever cell asks, so a cell changes its look when it is given
// another tile and not because of its neighbours.
class NamedTile : public eng::Tile {
public:
    explicit NamedTile(std::string s) : _sprite(std::move(s)) {}
    void GetTileData(eng::Vec3i, eng::TileMap&, eng::TileData& data) override { data.sprite = _sprite; }

private:
    std::string _sprite;
};

// Builds a small scene of tiles, sprites and widgets and draws it whole once. Each test then
// changes something and looks at what the next draw in Changes mode does.
class ChangedAreasTest : public ::testing::Test {
protected:
    // The view is 10 cells high, so 180 / 10 gives 18 pixels a cell. The map's 16 columns take 288
    // of the 320 pixels across.
    static constexpr int kW = 320, kH = 180;

    void SetUp() override {
        // Without this a change would lead to a whole frame, as the last test shows, and the
        // checks for small areas would fail.
        view.draw->SetTargetKeepsPicture(true);
        view.engine.RegisterScene("s", [this](eng::Scene& scene) {
            auto* cam = scene.CreateObject("Main Camera")->AddComponent<eng::Camera>();
            cam->orthographicSize = 5;  // 18 pixels a cell
            camera = cam;
            GameObject* grid = scene.CreateObject("Grid");
            map = grid->AddComponent<eng::TileMap>();
            map->SetBounds({-8, -5}, {16, 10});
            // Every third diagonal is earth. Negative sums work too, since the remainder is
            // compared with 0 alone: -12 % 3 is 0, and -13 % 3 is -1, which is wall.
            for (int y = -5; y < 5; ++y)
                for (int x = -8; x < 8; ++x) map->SetTile({x, y, 0}, (x + y) % 3 == 0 ? &earth : &wall);
            for (int i = 0; i < 3; ++i) {
                GameObject* o = scene.CreateObject("sprite " + std::to_string(i));
                o->transform().localPosition = {static_cast<float>(i * 3 - 3), 0, 0};
                auto* sr = o->AddComponent<eng::SpriteRenderer>();
                sr->sprite = i == 1 ? "boulder" : "diamond";
                sprites.push_back(sr);
            }
            GameObject* canvas = scene.CreateObject("Canvas");
            canvas->AddComponent<RectTransform>();
            canvas->AddComponent<eng::ui::Canvas>();
            bar = &Widget(scene, *canvas, {640, 690}, {1280, 60});
            bar->AddComponent<eng::ui::Image>()->color = {0.1f, 0.1f, 0.3f, 0.8f};
            counter = Widget(scene, *bar, {200, 30}, {300, 60}).AddComponent<eng::ui::Text>();
            counter->text = "120";
            counter->fontSize = 40;
            counter->alignment = eng::ui::TextAnchor::MiddleCenter;
            button = &Widget(scene, *canvas, {1200, 80}, {100, 100});
            button->AddComponent<eng::ui::Image>()->sprite = "boulder";
            GameObject& strip = Widget(scene, *canvas, {640, 250}, {600, 100});
            strip.AddComponent<eng::ui::RectMask>();
            page = Widget(scene, strip, {300, 50}, {400, 80}).AddComponent<eng::ui::Image>();
            page->color = {0.8f, 0.3f, 0.2f, 1};
        });
        view.engine.LoadScene("s");
        view.engine.RunFrame(1.0 / 60);
        // This whole frame is the picture that later draws are measured against.
        // NothingChangedDrawsNothing relies on it being up to date.
        view.draw->Draw(view.engine.ActiveScene(), SdlRenderer::DrawMode::Everything);
    }
    // Both anchors sit on the same corner of the parent, so the size is exactly the one given and
    // doesn't stretch with the parent. The bar can grow without resizing the counter inside it.
    static GameObject& Widget(eng::Scene& scene, GameObject& parent, Vec2 at, Vec2 size) {
        GameObject* o = scene.CreateObject("widget", &parent.transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return *o;
    }

    // Row after row, so index i is the pixel (i % kW, i / kW): 6500 is x 100, y 20.
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) out.push_back(view.At(x, y));
        return out;
    }
    // Draws the changes, then the whole frame over them: both must leave the same picture.
    std::vector<SDL_Rect> DrawChangesAndCompare(const char* what, bool& whole) {
        view.engine.RunFrame(1.0 / 60);
        const std::vector<SDL_Rect> drawn = view.draw->Draw(view.engine.ActiveScene(), SdlRenderer::DrawMode::Changes);
        // Has to be read before the second Draw, which is a whole frame itself and would replace
        // the answer.
        whole = view.draw->LastFrameWhole();
        // SDL may hold drawing commands in a queue; the flush carries them out before the pixels
        // are read.
        SDL_RenderFlush(view.renderer);
        const std::vector<uint32_t> changes = Pixels();
        // Besides giving the picture to compare with, this leaves a complete frame on the target,
        // so a stale pixel from one case can't carry over into the next.
        view.draw->Draw(view.engine.ActiveScene(), SdlRenderer::DrawMode::Everything);
        SDL_RenderFlush(view.renderer);
        const std::vector<uint32_t> all = Pixels();
        // stale is raised just for pixels that differ, and first is set while it is still 0, so
        // the message names the first of them.
        size_t stale = 0, first = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] != changes[i] && stale++ == 0) first = i;
        EXPECT_EQ(stale, 0u) << what << ": first stale pixel at (" << first % kW << ", " << first / kW << ")";
        return drawn;
    }
    // Rectangles that overlap are counted twice, so the sum can be above the area really touched
    // but not below it. Widening comes before the multiplication.
    static int64_t AreaOf(const std::vector<SDL_Rect>& rects) {
        int64_t a = 0;
        for (const SDL_Rect& r : rects) a += static_cast<int64_t>(r.w) * r.h;
        return a;
    }

    // Declared before view, so destroyed after it: the tile map in its scene was given pointers to
    // these two.
    NamedTile earth{"tile_earth_earth_above"}, wall{"tile_wall_wall_above"};
    tgtest::OffscreenRenderer view{kW, kH};
    // This and the pointers below are filled in by the scene's builder when LoadScene runs. The
    // objects are created through the scene and are not deleted here.
    eng::Camera* camera = nullptr;
    eng::TileMap* map = nullptr;
    std::vector<eng::SpriteRenderer*> sprites;
    GameObject* bar = nullptr;
    GameObject* button = nullptr;
    eng::ui::Text* counter = nullptr;
    eng::ui::Image* page = nullptr;
};

TEST_F(ChangedAreasTest, NothingChangedDrawsNothing) {
    // A frame's time passes with nothing altered, so the clock alone must not count as a change.
    view.engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(view.draw->Draw(view.engine.ActiveScene(), SdlRenderer::DrawMode::Changes).empty());
}

TEST_F(ChangedAreasTest, EachChangeDrawsItsRectangleAndLeavesNoStalePixel) {
    enum Drawn { SMALL, WHOLE, EITHER };  // SMALL: only a small part of the screen again
    struct Case {
        const char* what;
        std::function<void()> change;
        Drawn drawn;
    };
    // The cases share one scene and their changes add up, so the order matters: the third sprite
    // has to change its picture before it is hidden, or that change could not be seen.
    const Case cases[] = {
        {"a sprite glides",
         [this] {
             // From (-3, 0) this is 7.2 pixels across and 5.4 up: the old and the new place
             // overlap, and neither step is a whole pixel.
             sprites[0]->transform().SetPosition({-2.6f, 0.3f, 0});
         },
         SMALL},
        {"a sprite turns", [this] { sprites[1]->transform().localRotation = 90; }, SMALL},
        {"a sprite changes picture", [this] { sprites[2]->sprite = "boulder"; }, SMALL},
        {"a sprite is hidden", [this] { sprites[2]->SetVisible(false); }, SMALL},
        {"a cell is dug",
         [this] {
             // (1 + 1) % 3 is 2, so this cell was wall and really changes. A cell that was earth
             // already, such as (1, 2), would look the same as before.
             map->SetTile({1, 1, 0}, &earth);
         },
         SMALL},
        {"a countdown ticks", [this] { counter->text = "119"; }, SMALL},
        {"a button pulses",
         [this] {
             button->transform().localScale = {1.15f, 1.15f, 1};
         },
         SMALL},
        {"a page slides under its mask",
         [this] { page->gameObject().GetComponent<RectTransform>()->anchoredPosition.x += 150; }, SMALL},
        {"a sprite comes in front of another",
         [this] {
             // Nearly on top of the boulder at (0, 0), with a higher order to cover it. How much
             // is drawn is left open here; the pixels must still match.
             sprites[0]->transform().SetPosition({0.2f, 0, 0});
             sprites[0]->sortingOrder = 5;
         },
         EITHER},
        {"a panel opens", [this] { bar->GetComponent<RectTransform>()->sizeDelta.y = 600; }, WHOLE},
        {"the view moves", [this] { camera->transform().localPosition.x += 0.5f; }, WHOLE},
    };
    for (const Case& c : cases) {
        c.change();
        bool whole = false;
        const std::vector<SDL_Rect> drawn = DrawChangesAndCompare(c.what, whole);
        // An empty list has an area of 0 and would pass the check for a small area below, so it is
        // ruled out first.
        ASSERT_FALSE(drawn.empty()) << c.what << " was not drawn";
        if (c.drawn == SMALL) {
            EXPECT_FALSE(whole) << c.what;
            // The screen has 320 * 180 = 57600 pixels, so the rectangles must add up to less than
            // 11520.
            EXPECT_LT(AreaOf(drawn) * 5, int64_t{kW} * kH) << c.what << " drew a fifth of the screen or more";
        } else if (c.drawn == WHOLE) {
            EXPECT_TRUE(whole) << c.what;
        }
    }
}

TEST_F(ChangedAreasTest, ATargetThatForgetsItsPictureGetsWholeFramesButOnlyWhenSomethingChanged) {
    // Switched off after the first whole frame was drawn, so the first draw below still finds
    // nothing to do; the new counter text then brings a whole frame and not just its rectangle.
    view.draw->SetTargetKeepsPicture(false);
    view.engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(view.draw->Draw(view.engine.ActiveScene(), SdlRenderer::DrawMode::Changes).empty());
    counter->text = "99";
    view.engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(view.draw->Draw(view.engine.ActiveScene(), SdlRenderer::DrawMode::Changes).empty());
    EXPECT_TRUE(view.draw->LastFrameWhole());
}

}  // namespace
