#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteChunks.h"
#include "engine/SpriteRenderer.h"

using namespace eng;

struct SpriteChunksTest : ::testing::Test {
    Scene scene{"chunks"};

    SpriteRenderer* Sprite(const std::string& name, Vec3 at, Transform* parent = nullptr) {
        GameObject* obj = scene.CreateObject(name, parent);
        obj->transform().SetPosition(at);
        auto* s = obj->AddComponent<SpriteRenderer>();
        s->sprite = name;
        return s;
    }
    // The names of the sprites the index offers for area, sorted; each must appear once.
    std::vector<std::string> Near(Rect area) {
        SpriteChunks::Refresh();
        std::vector<SpriteRenderer*> found;
        SpriteChunks::Near(area, found);
        std::vector<std::string> names;
        for (SpriteRenderer* s : found) names.push_back(s->sprite);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "offered twice";
        return names;
    }
    using Names = std::vector<std::string>;
};

namespace {

// A view near the origin: whatever stands far off is not looked at.
const Rect kView{-5, -5, 10, 10};

}  // namespace

TEST_F(SpriteChunksTest, AViewFindsWhatIsNearItAndFollowsMoves) {
    Sprite("here", {1, 1, 0});
    Sprite("edge", {-6.5f, 0, 0});  // outside, but its half cell may reach in
    SpriteRenderer* walker = Sprite("walker", {100, 100, 0});
    EXPECT_EQ(Near(kView), (Names{"edge", "here"}));

    walker->transform().SetPosition({2, -3, 0});
    EXPECT_EQ(Near(kView), (Names{"edge", "here", "walker"})) << "moved into a chunk of the view";
    walker->transform().SetPosition({-300, 40, 0});
    EXPECT_EQ(Near(kView), (Names{"edge", "here"})) << "and out again";
    EXPECT_EQ(Near({-305, 35, 10, 10}), (Names{"walker"}));
}

TEST_F(SpriteChunksTest, AParentsMoveAndAReparentingCarryTheChildren) {
    GameObject* group = scene.CreateObject("group");
    group->transform().SetPosition({200, 0, 0});
    Sprite("child", {200, 1, 0}, &group->transform());
    GameObject* other = scene.CreateObject("other");
    SpriteRenderer* adopted = Sprite("adopted", {0, 0, 0});
    EXPECT_EQ(Near(kView), (Names{"adopted"}));

    group->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(Near(kView), (Names{"adopted", "child"}));
    other->transform().SetPosition({-50, 0, 0});
    adopted->transform().SetParent(&other->transform());  // keeps its local place: now at -50
    EXPECT_EQ(Near(kView), (Names{"child"}));
}

TEST_F(SpriteChunksTest, HiddenInactiveAndDestroyedSpritesLeaveAndComeBack) {
    SpriteRenderer* a = Sprite("a", {0, 0, 0});
    SpriteRenderer* b = Sprite("b", {1, 0, 0});
    Sprite("c", {2, 0, 0});
    const size_t before = SpriteChunks::Count();

    a->SetVisible(false);
    EXPECT_EQ(Near(kView), (Names{"b", "c"}));
    a->transform().SetPosition({30, 3, 0});  // moved while hidden: filed where it is when shown
    a->SetVisible(true);
    EXPECT_EQ(Near(kView), (Names{"b", "c"}));
    EXPECT_EQ(Near({28, 1, 4, 4}), (Names{"a"})) << "a is filed by its new place";
    a->transform().SetPosition({0, 0, 0});

    b->gameObject().SetActive(false);
    EXPECT_EQ(Near(kView), (Names{"a", "c"}));
    b->gameObject().SetActive(true);
    EXPECT_EQ(Near(kView), (Names{"a", "b", "c"}));

    // Moved in the frame it is destroyed: the index lets go of it and of its transform.
    b->transform().SetPosition({4, 0, 0});
    GameObject::Destroy(&b->gameObject());
    scene.CollectDestroyed();
    EXPECT_EQ(Near(kView), (Names{"a", "c"}));
    EXPECT_EQ(SpriteChunks::Count(), before - 1);
}

TEST_F(SpriteChunksTest, WideSpritesAndWideViewsAreAlwaysRight) {
    SpriteRenderer* wide = Sprite("wide", {60, 0, 0});
    wide->size = {40, 2};  // reaches into the view from far off
    wide->transform().SetPosition({30, 0, 0});
    Sprite("far", {900, 900, 0});
    EXPECT_EQ(Near(kView), (Names{"wide"}));
    // A view of the whole map reads the chunks in use rather than every chunk it covers.
    EXPECT_EQ(Near({-1e6f, -1e6f, 2e6f, 2e6f}), (Names{"far", "wide"}));
}
