/*
 * Pins down which calls a component gets, in what order and at what moment, as objects are
 * created, toggled, destroyed and moved between scenes. Recorders write each call they get into a
 * shared journal, and hooks run a test's own code from inside a call, to change the scene in the
 * middle of a step or frame. Most tests run a first frame and clear the journal, so that the
 * one-time waking and starting calls do not mix with what is compared. The journal must outlive
 * the engine, because teardown still writes to it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;
using engtest::Journal;
using engtest::Recorder;

namespace {

// Runs a callback from a chosen engine call.
class Hook : public Component {
public:
    // An empty function is skipped, so a test sets only the calls it needs and can set them after
    // the component was added.
    std::function<void()> onAwake, onFixed, onUpdate;
    void Awake() override {
        if (onAwake) onAwake();
    }
    void FixedUpdate() override {
        if (onFixed) onFixed();
    }
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

struct LifecycleTest : ::testing::Test {
    // Members are destroyed in reverse order, so the engine goes first, then the platform, and the
    // journal last.
    Journal j;  // first, so it outlives the engine's teardown calls
    HeadlessPlatform platform;
    Engine engine{&platform};
    Scene& scene() { return engine.ActiveScene(); }
    // The default of 0.02 seconds gives exactly one fixed step per frame; 0.04 gives two.
    void Frame(double seconds = 0.02) { platform.RunFrames(engine, 1, seconds); }
};

TEST_F(LifecycleTest, CallsComeInTheStatedOrder) {
    GameObject* obj = scene().CreateObject("a");
    obj->AddComponent<Recorder>(&j, "a");
    // Waking and enabling happen inside AddComponent, before any frame, while Start waits for the
    // first frame and comes ahead of its fixed step.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    j.clear();
    Frame();
    EXPECT_EQ(j, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    j.clear();
    Frame();
    EXPECT_EQ(j, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    j.clear();
    GameObject::Destroy(obj);
    // Destroy sends both calls before it returns; the frame after it only removes the object and
    // must send nothing more.
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnDestroy"}));
    j.clear();
    Frame();
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(scene().Roots().empty());
}

TEST_F(LifecycleTest, DeactivationAndComponentToggleSendEnableAndDisableOnly) {
    GameObject* parent = scene().CreateObject("p");
    GameObject* child = scene().CreateObject("c", &parent->transform());
    auto* rec = child->AddComponent<Recorder>(&j, "c");
    Frame();
    j.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    Frame();
    parent->SetActive(true);
    rec->SetEnabled(false);
    Frame();
    rec->SetEnabled(true);
    Frame();
    // The first two frames fall while the component is inactive or disabled and add nothing; only
    // the last one adds updates. Awake and Start do not come again on enabling.
    EXPECT_EQ(j, (Journal{"c.OnDisable", "c.OnEnable", "c.OnDisable", "c.OnEnable", "c.FixedUpdate", "c.Update",
                          "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* obj = scene().CreateObject("a");
    obj->SetActive(false);
    auto* rec = obj->AddComponent<Recorder>(&j, "a");
    rec->SetEnabled(false);
    Frame();
    EXPECT_TRUE(j.empty());
    obj->SetActive(true);  // Awake even though the component is disabled, OnEnable not
    EXPECT_EQ(j, (Journal{"a.Awake"}));
    rec->SetEnabled(true);
    Frame();
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Waking is put off until the builder returns, then goes through the object's own components
// before its children. The hook is added before its sibling and the child exist, so it could not
// see them if it woke on being added.
TEST_F(LifecycleTest, InstantiateWakesTheWholeObjectAfterBuilding) {
    GameObject* seen = nullptr;
    bool siblingVisible = false;
    GameObject* obj = scene().Instantiate("t", [&](GameObject& o) {
        auto* hook = o.AddComponent<Hook>();
        // The pointer is captured by value because this runs after the builder has returned and
        // its local variables are gone. The two results are captured by reference, as they belong
        // to the test itself.
        hook->onAwake = [&, hook] {
            siblingVisible = hook->gameObject().GetComponent<Recorder>() != nullptr;
            seen = hook->gameObject().FindChild("child");
        };
        o.AddComponent<Recorder>(&j, "t");
        scene().CreateObject("child", &o.transform())->AddComponent<Recorder>(&j, "child");
        EXPECT_TRUE(j.empty()) << "nothing wakes while the object is built";
    });
    EXPECT_TRUE(siblingVisible);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(j, (Journal{"t.Awake", "t.OnEnable", "child.Awake", "child.OnEnable"}));
    EXPECT_EQ(scene().Find("child"), obj->FindChild("child"));
}

TEST_F(LifecycleTest, ObjectDestroyedDuringAStepGetsNoFurtherCalls) {
    GameObject* killer = scene().CreateObject("killer");
    GameObject* victim = scene().CreateObject("victim");
    GameObject* victimChild = scene().CreateObject("victimChild", &victim->transform());
    auto* hook = killer->AddComponent<Hook>();
    victim->AddComponent<Recorder>(&j, "v");
    victimChild->AddComponent<Recorder>(&j, "vc");
    Frame();
    j.clear();
    // The killer's component is older, so it runs first in the step and the victim has not yet had
    // its FixedUpdate. The whole tree is disabled before any of it hears OnDestroy, and neither
    // object gets another call in that step or frame.
    hook->onFixed = [&] { GameObject::Destroy(victim); };
    Frame();
    EXPECT_EQ(j, (Journal{"v.OnDisable", "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"}));
    EXPECT_EQ(scene().Find("victim"), nullptr);
    EXPECT_EQ(scene().Find("victimChild"), nullptr);
    EXPECT_EQ(scene().Roots().size(), 1u);
}

TEST_F(LifecycleTest, ChildAddedUnderADestroyedObjectGoesWithIt) {
    GameObject* parent = scene().CreateObject("p");
    GameObject::Destroy(parent);
    // The destroyed parent is still there to be attached to until the frame clears it. The
    // newcomer must count as destroyed at once, or it would be left alive under an object about to
    // go.
    GameObject* late = scene().CreateObject("late", &parent->transform());
    EXPECT_TRUE(late->IsDestroyed());
    Frame();
    EXPECT_TRUE(scene().Roots().empty());
}

TEST_F(LifecycleTest, DestroyedComponentIsExcludedAndFreedAtFrameEnd) {
    GameObject* obj = scene().CreateObject("a");
    auto* rec = obj->AddComponent<Recorder>(&j, "a");
    Frame();
    j.clear();
    GameObject::Destroy(rec);
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnDestroy"}));
    // The lookup leaves the component out straight away, though its place in the object's list is
    // only cleared by the frame below.
    EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
    Frame();
    EXPECT_EQ(j.size(), 2u);
    EXPECT_TRUE(obj->Components().empty());
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAStepStartBeforeTheNextStep) {
    GameObject* spawner = scene().CreateObject("spawner");
    auto* hook = spawner->AddComponent<Hook>();
    Frame();
    bool spawned = false;
    hook->onFixed = [&] {
        // The hook runs in both steps of the frame, and without this flag the second step would
        // create another object.
        if (spawned) return;
        spawned = true;
        scene().CreateObject("new")->AddComponent<Recorder>(&j, "n");
        j.push_back("step1 ends");
    };
    engine.SetAfterStepHook([&] { j.push_back("after step " + std::to_string(Time::fixedStepCount)); });
    Frame(0.04);  // two steps in one frame
    // The earlier frame was step 1, so these are steps 2 and 3. The new object wakes inside step 2
    // but gets no FixedUpdate there; its Start comes between the two steps, in time for step 3,
    // and it also joins this frame's Update and LateUpdate.
    EXPECT_EQ(j, (Journal{"n.Awake", "n.OnEnable", "step1 ends", "after step 2", "n.Start", "n.FixedUpdate",
                          "after step 3", "n.Update", "n.LateUpdate"}));
}

// Order follows the moment each component was added, across all objects. Since a1 runs between b1
// and b2, calls are not grouped by object, and the names do not matter either.
TEST_F(LifecycleTest, FixedUpdateRunsInComponentCreationOrder) {
    GameObject* b = scene().CreateObject("b");
    GameObject* a = scene().CreateObject("a");
    b->AddComponent<Recorder>(&j, "b1");
    a->AddComponent<Recorder>(&j, "a1");
    b->AddComponent<Recorder>(&j, "b2");
    Frame();
    j.clear();
    Frame();
    EXPECT_EQ(j, (Journal{"b1.FixedUpdate", "a1.FixedUpdate", "b2.FixedUpdate", "b1.Update", "a1.Update", "b2.Update",
                          "b1.LateUpdate", "a1.LateUpdate", "b2.LateUpdate"}));
}

TEST_F(LifecycleTest, FindSkipsInactiveUnlessAsked) {
    GameObject* root = scene().CreateObject("root");
    scene().CreateObject("leaf", &root->transform());
    root->SetActive(false);
    EXPECT_EQ(scene().Find("leaf"), nullptr);
    EXPECT_NE(scene().Find("leaf", true), nullptr);
    // Added to an inactive object, the component must stay hidden from the plain search by type,
    // as the leaf under the inactive root is from the search by name.
    root->AddComponent<Recorder>(&j, "r");
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(scene().FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
    scene().CreateObject("a")->AddComponent<Recorder>(&j, "a");
    j.clear();
    // The calls are delivered at once and do not wait for a frame, so the component hears them
    // even before its Start.
    engine.NotifyApplicationPause(true);
    engine.NotifyApplicationPause(false);
    EXPECT_EQ(j, (Journal{"a.Pause", "a.Resume"}));
}

// An empty struct gives the scene tests a suite name of their own with the same fixture.
struct SceneLoadTest : LifecycleTest {};

TEST_F(SceneLoadTest, LoadTakesEffectAtFrameEndAndKeepsSurvivors) {
    engine.RegisterScene("one", [&](Scene& s) {
        s.CreateObject("keeper")->AddComponent<Recorder>(&j, "keep");
        s.CreateObject("plain")->AddComponent<Recorder>(&j, "plain");
    });
    engine.RegisterScene("two", [&](Scene& s) { s.CreateObject("fresh")->AddComponent<Recorder>(&j, "fresh"); });
    engine.LoadScene("one");  // outside a frame: at once
    EXPECT_EQ(scene().Name(), "one");
    GameObject::DontDestroyOnLoad(scene().Find("keeper"));
    Frame();
    j.clear();
    auto* hook = scene().Find("plain")->AddComponent<Hook>();
    // The request comes in the middle of Update, so the old scene must still finish its frame,
    // LateUpdate included, before it is torn down. The hook goes away with its object, so it asks
    // only once.
    hook->onUpdate = [&] {
        engine.LoadScene("two");
        j.push_back("asked");
    };
    Frame();
    EXPECT_EQ(scene().Name(), "two");
    // The old scene's objects are torn down before the new ones wake. The survivor gets neither
    // OnDisable nor OnDestroy, nor a second Awake.
    EXPECT_EQ(
        j, (Journal{"keep.FixedUpdate", "plain.FixedUpdate", "keep.Update", "plain.Update", "asked", "keep.LateUpdate",
                    "plain.LateUpdate", "plain.OnDisable", "plain.OnDestroy", "fresh.Awake", "fresh.OnEnable"}));
    ASSERT_NE(scene().Find("keeper"), nullptr);
    // The survivor has to belong to the new scene, not merely be found through it.
    EXPECT_EQ(&scene().Find("keeper")->GetScene(), &scene());
    EXPECT_EQ(scene().Find("plain"), nullptr);
    j.clear();
    Frame();
    // Only the new component gets Start. The survivor's component is older, so it still runs first
    // in each phase.
    EXPECT_EQ(j, (Journal{"fresh.Start", "keep.FixedUpdate", "fresh.FixedUpdate", "keep.Update", "fresh.Update",
                          "keep.LateUpdate", "fresh.LateUpdate"}));
}

TEST_F(SceneLoadTest, BuilderObjectsWakeTogetherSoAwakeSeesTheWholeScreen) {
    bool foundLater = false;
    engine.RegisterScene("s", [&](Scene& s) {
        auto* hook = s.CreateObject("first")->AddComponent<Hook>();
        // This object is created before the second one, so its Awake finds it only because waking
        // waits until the whole builder has run.
        hook->onAwake = [&] { foundLater = Engine::It().ActiveScene().Find("second") != nullptr; };
        s.CreateObject("second");
    });
    engine.LoadScene("s");
    EXPECT_TRUE(foundLater);
}

// This test does without the fixture because the engine has to die before the journal is read. The
// inner block ends its life while the journal, declared outside, is still there; an object that
// survives scene loads must hear both calls too.
TEST(EngineTeardown, EveryComponentHearsOnDestroy) {
    Journal j;
    {
        HeadlessPlatform platform;
        Engine engine(&platform);
        GameObject* keep = engine.ActiveScene().CreateObject("k");
        keep->AddComponent<Recorder>(&j, "k");
        GameObject::DontDestroyOnLoad(keep);
        j.clear();
    }
    EXPECT_EQ(j, (Journal{"k.OnDisable", "k.OnDestroy"}));
}

}  // namespace
