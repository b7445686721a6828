/*
 * Checks which trigger boxes report contact, in what order, and whether each report is an enter or
 * a stay. The fixture's tests run whole engine frames and read what the components recorded. The
 * last two tests call the trigger system directly on bare scenes, so they start components and
 * collect destroyed objects themselves where that is needed. Those two compare the full ordered
 * list of contacts with a reference, either a test of every pair or a twin scene without resting
 * boxes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Recorder.h"
#include "engine/BoxTrigger.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;
using engtest::Journal;
using engtest::Recorder;

namespace {

// Collects every contact as "mine>other" pairs of object names.
class ContactLog : public Component {
public:
    // The list belongs to the test and is only pointed to, so it must outlive the component.
    explicit ContactLog(std::vector<std::pair<std::string, std::string>>* out) : _out(out) {}
    std::function<void(BoxTrigger&)> onContact;
    // The pair is recorded before the callback runs, so a callback that destroys the other object
    // still leaves its contact in the list.
    void OnTriggerContact(BoxTrigger& mine, BoxTrigger& other, bool) override {
        _out->push_back({mine.gameObject().Name(), other.gameObject().Name()});
        if (onContact) onContact(other);
    }

private:
    std::vector<std::pair<std::string, std::string>>* _out;
};

struct TriggerTest : ::testing::Test {
    Journal j;  // first, so it outlives the engine's teardown calls
    HeadlessPlatform platform;
    Engine engine{&platform};
    Scene& scene() { return engine.ActiveScene(); }
    GameObject* Box(const std::string& name, Vec2 pos, Vec2 size = {0.8f, 0.8f}) {
        GameObject* o = scene().CreateObject(name);
        o->transform().localPosition = Vec3(pos);
        o->AddComponent<BoxTrigger>()->size = size;
        o->AddComponent<Recorder>(&j, name);
        return o;
    }
    // The journal is emptied first, so afterwards it holds this frame's calls alone. A frame of
    // 0.02 s is one fixed step long, which gives one round of contacts.
    void Step() {
        j.clear();
        platform.RunFrames(engine, 1, 0.02);
    }
    // Keeps only the lines for contacts, in their order, so that other recorded calls don't
    // disturb the comparisons.
    Journal Contacts() const {
        Journal out;
        for (const auto& line : j)
            if (line.find("Enter") != std::string::npos || line.find("Stay") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(TriggerTest, EnterThenStayEveryStepThenEnterAgainAfterParting) {
    GameObject* a = Box("a", {0, 0});
    // Boxes 0.8 wide at 0 and 0.5 cover -0.4 to 0.4 and 0.1 to 0.9, so they overlap by 0.3.
    Box("b", {0.5f, 0});
    Step();
    EXPECT_EQ(Contacts(), (Journal{"a.Enter b", "b.Enter a"}));
    Step();
    EXPECT_EQ(Contacts(), (Journal{"a.Stay b", "b.Stay a"}));
    a->transform().localPosition = {5, 0, 0};
    Step();
    EXPECT_TRUE(Contacts().empty());
    a->transform().localPosition = {0, 0, 0};
    Step();
    // The step spent apart ends the contact, so meeting again is an Enter and not a Stay.
    EXPECT_EQ(Contacts(), (Journal{"a.Enter b", "b.Enter a"}));
}

// Two 0.8 boxes meet when their centres are at most 0.8 apart on both axes. At 0.8 the edges
// coincide and count as contact; at 0.81 a gap of 0.01 is enough for none.
TEST_F(TriggerTest, TouchingEdgesOverlapAndGapsDoNot) {
    struct Case {
        Vec2 pos;
        bool contact;
    } cases[] = {
        {{0.8f, 0}, true},                      // edges touch
        {{0.5f, 0.8f}, true},                   // corner strip
        {{0.8f, 0.8f}, true},                   // corners touch
        {{0.81f, 0}, false},  {{1, 0}, false},  // neighbours on the grid never touch
        {{0, -1}, false},     {{0.3f, 0.79f}, true},
    };
    for (const Case& c : cases) {
        TriggerTest* self = this;
        GameObject* a = self->Box("a", {0, 0});
        GameObject* b = self->Box("b", c.pos);
        Step();
        EXPECT_EQ(!Contacts().empty(), c.contact) << c.pos.x << "," << c.pos.y;
        GameObject::Destroy(a);
        GameObject::Destroy(b);
        // One more step after the destruction, so that nothing of this pair is left when the next
        // case puts new boxes in the same place.
        Step();
    }
}

TEST_F(TriggerTest, ContactsComeInObjectCreationOrderLowerFirst) {
    std::vector<std::pair<std::string, std::string>> got;
    // Created in this order: ids rise left to right regardless of where the boxes sit.
    const char* names[] = {"n1", "n2", "n3", "n4"};
    // n1 meets n3 near x = 10 and n2 meets n4 near x = 0. Going by position from the left would
    // report n2 first; going by creation reports n1 first.
    const Vec2 pos[] = {{10, 0}, {0, 0}, {10.5f, 0}, {0.5f, 0}};
    for (int i = 0; i < 4; ++i) {
        GameObject* o = scene().CreateObject(names[i]);
        o->transform().localPosition = Vec3(pos[i]);
        o->AddComponent<BoxTrigger>();
        o->AddComponent<ContactLog>(&got);
    }
    platform.RunFrames(engine, 1);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"n1", "n3"}, {"n3", "n1"}, {"n2", "n4"}, {"n4", "n2"}}));
}

// The hero destroys d1 inside its own callback, so d1 never hears of the hero. d1 and d2 also lie
// on the same spot, yet they give no pair, because both are gone by the time theirs would come.
// The second frame shows that nothing follows later.
TEST_F(TriggerTest, RemovedObjectGetsNoFurtherContactInThatStep) {
    std::vector<std::pair<std::string, std::string>> got;
    GameObject* hero = scene().CreateObject("hero");
    hero->AddComponent<BoxTrigger>();
    auto* log = hero->AddComponent<ContactLog>(&got);
    // The hero collects whatever it touches at once.
    log->onContact = [](BoxTrigger& other) { GameObject::Destroy(&other.gameObject()); };
    for (const char* name : {"d1", "d2"}) {
        GameObject* d = scene().CreateObject(name);
        d->transform().localPosition = {0.2f, 0, 0};
        d->AddComponent<BoxTrigger>();
        d->AddComponent<ContactLog>(&got);
    }
    platform.RunFrames(engine, 2);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"hero", "d1"}, {"hero", "d2"}}));
}

TEST_F(TriggerTest, OwnBoxesDisabledBoxesAndInactiveObjectsNeverPair) {
    GameObject* a = Box("a", {0, 0});
    a->AddComponent<BoxTrigger>()->offset = {0.2f, 0};
    GameObject* b = Box("b", {0.1f, 0});
    Step();
    // Both of a's boxes touch b, so the pair of objects is reported twice, once for each box. The
    // two boxes of a overlap each other as well and add nothing.
    EXPECT_EQ(Contacts(), (Journal{"a.Enter b", "b.Enter a", "a.Enter b", "b.Enter a"}));
    b->GetComponent<BoxTrigger>()->SetEnabled(false);
    Step();
    EXPECT_TRUE(Contacts().empty());
    // b is switched on again before a is made inactive, so the silence in the next step can only
    // come from a.
    b->GetComponent<BoxTrigger>()->SetEnabled(true);
    a->SetActive(false);
    Step();
    EXPECT_TRUE(Contacts().empty());
}

// The offset is scaled with the object: the centre is 2 + 0.5 * 2 = 3 and the width 0.8 * 2 = 1.6,
// so the left edge is 3 - 0.8 = 2.2. On y, unscaled, it is 3 - 0.4 = 2.6. The rectangle's x and y
// are thus its low corner, not its centre.
TEST_F(TriggerTest, ScaleAndOffsetShapeTheWorldBox) {
    GameObject* o = scene().CreateObject("o");
    o->transform().localPosition = {2, 3, 0};
    o->transform().localScale = {2, 1, 1};
    auto* box = o->AddComponent<BoxTrigger>();
    box->offset = {0.5f, 0};
    const Rect r = box->WorldBounds();
    EXPECT_FLOAT_EQ(r.x, 2.2f);
    EXPECT_FLOAT_EQ(r.w, 1.6f);
    EXPECT_FLOAT_EQ(r.y, 2.6f);
    EXPECT_FLOAT_EQ(r.h, 0.8f);
}

// The bucketed pass must find exactly the pairs a test of every pair finds.
TEST(TriggerSystemTest, MatchesBruteForceOnRandomBoxes) {
    Scene scene("random");
    Random rnd(99);
    std::vector<std::pair<std::string, std::string>> got;
    std::vector<BoxTrigger*> boxes;
    for (int i = 0; i < 400; ++i) {
        GameObject* o = scene.CreateObject("b" + std::to_string(i));
        o->transform().localPosition = {rnd.Range(-10.f, 10.f), rnd.Range(-10.f, 10.f), 0};
        auto* box = o->AddComponent<BoxTrigger>();
        const bool big = i % 50 == 0;  // a few boxes span many cells
        box->size =
            big ? Vec2{rnd.Range(4.f, 9.f), rnd.Range(4.f, 9.f)} : Vec2{rnd.Range(0.1f, 1.5f), rnd.Range(0.1f, 1.5f)};
        o->AddComponent<ContactLog>(&got);
        boxes.push_back(box);
    }
    // No engine drives this scene, so the new components have to be started by hand before
    // contacts are run.
    scene.RunPendingStarts();
    TriggerSystem triggers;
    triggers.RunContacts(scene);

    std::vector<std::pair<std::string, std::string>> expected;
    // Walks the pairs in creation order and adds both directions, lower object first. The
    // comparison below is of ordered lists, so the trigger system has to match this order as well
    // as the set of pairs.
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            if (boxes[a]->WorldBounds().Overlaps(boxes[b]->WorldBounds())) {
                expected.push_back({boxes[a]->gameObject().Name(), boxes[b]->gameObject().Name()});
                expected.push_back({boxes[b]->gameObject().Name(), boxes[a]->gameObject().Name()});
            }
    // Guards against a layout with hardly any overlaps, where two nearly empty lists would agree
    // and prove little.
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(got, expected);
}

// Boxes at rest (read once, tested only against moving ones) must give exactly the contacts
// they would give moving: two twin scenes, one with most boxes resting, play the same moves,
// rests, wake-ups, jumps, disables and destructions.
TEST(TriggerSystemTest, RestingBoxesGiveTheContactsOfMovingOnes) {
    // Each twin has its own trigger system, so what one remembers between steps can't leak into
    // the other. Equal indexes in the two object lists stand for the same box.
    struct Twin {
        Scene scene{"twin"};
        TriggerSystem triggers;
        std::vector<std::pair<std::string, std::string>> got;
        std::vector<GameObject*> objects;
    };
    Twin resting, moving;
    Random layout(7);
    for (int i = 0; i < 300; ++i) {
        // Mostly on cell centres, where entities rest; some between cells, some two to a cell.
        Vec3 pos{static_cast<float>(layout.Range(0, 12)), static_cast<float>(layout.Range(0, 12)), 0};
        if (i % 7 == 0) pos.x += 0.5f;
        const float side = i % 11 == 0 ? 1.0f : 0.8f;
        // The position and side are worked out before this loop, so both twins get identical
        // boxes.
        for (Twin* t : {&resting, &moving}) {
            GameObject* o = t->scene.CreateObject("b" + std::to_string(i));
            o->transform().localPosition = pos;
            auto* box = o->AddComponent<BoxTrigger>();
            box->size = {side, side};
            // In the resting twin four boxes in five rest; those with an index divisible by 5 move
            // in both. The other twin has none at rest.
            box->SetResting(t == &resting && i % 5 != 0);
            o->AddComponent<ContactLog>(&t->got);
            t->objects.push_back(o);
        }
    }
    Random moves(11);
    for (int step = 0; step < 40; ++step) {
        for (Twin* t : {&resting, &moving}) t->scene.RunPendingStarts();
        for (int k = 0; k < 25; ++k) {
            // All the draws are made before the twins are visited and whether or not the move uses
            // them, so both scenes play the same move and the sequence doesn't depend on what is
            // still alive.
            const auto i = static_cast<size_t>(moves.Range(0, 300));
            const int what = moves.Range(0, 6);
            const Vec3 to{static_cast<float>(moves.Range(0, 12)), static_cast<float>(moves.Range(0, 12)), 0};
            for (Twin* t : {&resting, &moving}) {
                GameObject* o = t->objects[i];
                // Destroyed in an earlier move; the entry is null in both twins, since both played
                // that move.
                if (!o) continue;
                auto* box = o->GetComponent<BoxTrigger>();
                const bool rests = t == &resting;
                switch (what) {
                    case 0:  // glides half a cell
                        // A resting box is read only once, so it has to be woken before its
                        // position changes, or the glide would go unnoticed.
                        if (rests) box->SetResting(false);
                        o->transform().localPosition.y += 0.5f;
                        break;
                    case 1:  // jumps to a cell and rests there
                        o->transform().localPosition = to;
                        // The box may have been resting already, in which case its old place is
                        // the one that was read. Moved() comes after the new position is set, so
                        // that this place is taken up.
                        if (rests) box->SetResting(true), box->Moved();
                        break;
                    case 2: box->SetEnabled(!box->enabled()); break;
                    case 3: o->SetActive(!o->ActiveSelf()); break;
                    case 4:
                        GameObject::Destroy(o);
                        t->objects[i] = nullptr;
                        break;
                    default: break;
                }
            }
        }
        for (Twin* t : {&resting, &moving}) {
            t->got.clear();
            t->triggers.RunContacts(t->scene);
            // Collected only after the contacts have run, so objects destroyed in this step are
            // still in the scene during the pass and must be passed over in both twins alike.
            t->scene.CollectDestroyed();
        }
        // Stops at the first step that differs, because later steps would only repeat the
        // disagreement.
        ASSERT_EQ(resting.got, moving.got) << "step " << step;
    }
}

}  // namespace
