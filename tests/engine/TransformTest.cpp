/*
 * Checks how a child transform's local position, rotation and scale combine with its parent's into
 * world values, and how those values survive a change of parent. Each test gets a new scene
 * holding one parent with one child, then writes local fields directly and reads world values back
 * through methods. The later tests cover the links themselves: refused cycles, sibling order and
 * lookup by path.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

using namespace eng;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Members initialise in the order they are declared, so the scene must come first, then the
// objects made in it, then the references into those objects.
struct TransformTest : ::testing::Test {
    Scene scene{"t"};
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    Transform& p = parent->transform();
    Transform& c = child->transform();
};

TEST_F(TransformTest, ChildComposesParentTranslationRotationAndScale) {
    p.localPosition = {10, 5, 0};
    p.localRotation = 90;
    p.localScale = {2, 2, 1};
    c.localPosition = {1, 0, 0};
    c.localRotation = 45;
    c.localScale = {0.5f, 3, 1};
    // The local point is scaled, then turned, then moved: (1, 0) doubles to (2, 0), a quarter turn
    // makes it (0, 2), and adding (10, 5) gives (10, 7).
    ExpectNear(c.Position(), {10, 7, 0});
    EXPECT_FLOAT_EQ(c.Rotation(), 135);
    ExpectNear(c.LossyScale(), {1, 6, 1});
    ExpectNear(p.InverseTransformPoint(c.Position()), c.localPosition);
    ExpectNear(c.InverseTransformPoint(c.TransformPoint({0.3f, -2, 0})), {0.3f, -2, 0});

    c.SetPosition({0, 0, 0});
    ExpectNear(c.Position(), {0, 0, 0});
    c.SetRotation(10);
    EXPECT_FLOAT_EQ(c.Rotation(), 10);
    // Setting a world rotation stores the difference from the parent: 10 - 90 = -80.
    EXPECT_FLOAT_EQ(c.localRotation, -80);
}

TEST_F(TransformTest, ReparentingKeepsLocalOrWorldValues) {
    p.localPosition = {3, 4, 0};
    c.localPosition = {1, 1, 0};
    GameObject* other = scene.CreateObject("other");
    c.SetParent(&other->transform());
    // Without the second argument the local values are kept, so under a parent at the origin the
    // child lands at (1, 1).
    ExpectNear(c.Position(), {1, 1, 0});
    c.SetParent(&p, true);
    ExpectNear(c.Position(), {1, 1, 0});
    // With true the world place is kept and the local one is worked out anew: (1, 1) - (3, 4) =
    // (-2, -3).
    ExpectNear(c.localPosition, {-2, -3, 0});
    EXPECT_EQ(c.Parent(), &p);
    EXPECT_EQ(other->transform().ChildCount(), 0);
    c.SetParent(nullptr);
    // A null parent makes the child a root again, beside "parent" and "other".
    EXPECT_EQ(scene.Roots().size(), 3u);
}

TEST_F(TransformTest, CyclesAreRefused) {
    // The child already hangs under p, so this would close a loop; the call must leave p a root.
    p.SetParent(&c);
    EXPECT_EQ(p.Parent(), nullptr);
    p.SetParent(&p);
    EXPECT_EQ(p.Parent(), nullptr);
}

TEST_F(TransformTest, SiblingsAndPathsResolve) {
    GameObject* second = scene.CreateObject("second", &p);
    GameObject* grand = scene.CreateObject("grand", &second->transform());
    EXPECT_EQ(c.SiblingIndex(), 0);
    EXPECT_EQ(second->transform().SiblingIndex(), 1);
    c.SetAsLastSibling();
    EXPECT_EQ(p.GetChild(0), &second->transform());
    EXPECT_EQ(parent->FindChild("second/grand"), grand);
    EXPECT_EQ(parent->FindChild("child"), child);
    EXPECT_EQ(parent->FindChild("second/none"), nullptr);
    // A bare name matches direct children only; a grandchild needs its whole path.
    EXPECT_EQ(parent->FindChild("grand"), nullptr);
    EXPECT_EQ(parent->transform().SiblingIndex(), 0);
}

}  // namespace
