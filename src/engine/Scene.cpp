/*
 * Owns the game objects and drives the life of their components. Objects sit in a slot table;
 * components that want a per-step call are also held as plain pointers in one list per call, and
 * those awaiting Start in a queue. Destroyed things stay in place until CollectDestroyed takes
 * them out of the lists and then frees them, so it must run between passes, not inside one.
 * Survivors of a scene change leave through TakeSurvivors and enter the next scene through
 * AdoptSurvivors, which restores creation order.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/BoxTrigger.h"
#include "engine/TriggerIndex.h"

namespace eng {

namespace {

uint64_t g_nextObjectId = 0;

// Depth first, parent before children. A destroyed object hides its whole subtree, and so does an
// inactive one unless includeInactive is set.
GameObject* FindIn(GameObject* obj, const std::string& name, bool includeInactive) {
    if (obj->IsDestroyed()) return nullptr;
    if (!includeInactive && !obj->ActiveSelf()) return nullptr;
    if (obj->Name() == name) return obj;
    for (Transform* child : obj->transform().Children())
        if (GameObject* found = FindIn(&child->gameObject(), name, includeInactive)) return found;
    return nullptr;
}

}  // namespace

Scene::Scene(std::string name) : _name(std::move(name)), _triggerIndex(std::make_unique<TriggerIndex>()) {}

// Objects are freed in creation order; none of them touches another while going.
Scene::~Scene() = default;

// One counter serves all scenes, and the ids it gives start at 1. AdoptSurvivors relies on ids to
// put objects of two scenes in order.
uint64_t Scene::NextObjectId() { return ++g_nextObjectId; }

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    return CreateObjectWithId(NextObjectId(), name, parent);
}

GameObject* Scene::CreateObjectWithId(uint64_t id, const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, name, id);
    GameObject* raw = obj.get();
    // The slot must equal the object's index in _objects, because CollectDestroyed frees the
    // object through it without searching.
    raw->_sceneSlot = static_cast<uint32_t>(_objects.size());
    _objects.push_back(std::move(obj));
    if (parent) raw->transform().SetParent(parent);
    return raw;
}

GameObject* Scene::Instantiate(const std::string& name, const std::function<void(GameObject&)>& build,
                               Transform* parent) {
    return Instantiate(NextObjectId(), name, build, parent);
}

GameObject* Scene::Instantiate(uint64_t id, const std::string& name, const std::function<void(GameObject&)>& build,
                               Transform* parent) {
    GameObject* obj = CreateObjectWithId(id, name, parent);
    obj->SetBuilding(true);
    if (build) build(*obj);
    obj->SetBuilding(false);
    return obj;
}

GameObject* Scene::Find(const std::string& name, bool includeInactive) const {
    for (GameObject* root : Roots())
        if (GameObject* found = FindIn(root, name, includeInactive)) return found;
    return nullptr;
}

// The result is a separate list, so callers can destroy roots or create objects while walking it.
std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& obj : _objects)
        if (obj && !obj->IsDestroyed() && !obj->transform().Parent()) roots.push_back(obj.get());
    return roots;
}

void Scene::RegisterComponent(Component* c) {
    c->LearnCallsOfClass();
    if (c->WantsCall(Component::kFixedUpdateCall)) _fixedUpdates.push_back(c);
    if (c->WantsCall(Component::kUpdateCall)) _updates.push_back(c);
    if (c->WantsCall(Component::kLateUpdateCall)) _lateUpdates.push_back(c);
    // _listed remembers which lists hold the component, so that RejoinLateUpdate does not add it
    // twice.
    c->_listed = c->_calls;
}

// Puts a component back after RunCall swept it out of the late list. If its bit is still set it
// has not left yet, and a second entry would call it twice a step. It joins at the end, not at its
// place in creation order.
void Scene::RejoinLateUpdate(Component* c) {
    if (c->_listed & Component::kLateUpdateCall) return;
    c->_listed = static_cast<uint8_t>(c->_listed | Component::kLateUpdateCall);
    _lateUpdates.push_back(c);
}

void Scene::QueueStart(Component* c) { _pendingStart.push_back(c); }

void Scene::StartNow(GameObject& obj) {
    // They stay in the pending list, which skips what has started.
    for (size_t i = 0; i < obj._components.size(); ++i) {
        Component* c = obj._components[i].get();
        Component::Flags& f = c->LifecycleFlags();
        if (f.started || !f.enabledCalled || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that leads back here does not start the same component
        // again.
        f.started = true;
        c->Start();
    }
}

// The size is read anew on each turn and entries are reached by index, since a Start that queues
// more can reallocate the vector. A component that is inactive at its turn is skipped and then
// cleared with the rest, so it needs to be queued again or reached by StartNow.
void Scene::RunPendingStarts() {
    // Start may create objects whose components queue behind; they start in this pass too.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        Component::Flags& f = c->LifecycleFlags();
        if (f.started || !f.enabledCalled || !c->IsActiveAndEnabled()) continue;
        f.started = true;
        c->Start();
    }
    _pendingStart.clear();
}

// OnEnable/OnDisable keep enabledCalled equal to "enabled and active in the hierarchy", so
// the per-step loops test that flag instead of walking up the parents of every component.
static bool IsLive(Component* c) {
    const Component::Flags& f = c->LifecycleFlags();
    return f.started && f.enabledCalled && !c->IsDestroyed();
}

// Runs one step's call over its list, then removes components that no longer want it. The list may
// grow during the loop, which is why it goes by index, but it must not shrink below the count
// taken at the start.
void Scene::RunCall(std::vector<Component*>& list, uint8_t call, void (Component::*method)()) {
    // Components added during this call wait for the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (IsLive(c)) (c->*method)();
    }
    // Sweeping waits until the loop is over so that no entry shifts under it. Clearing the _listed
    // bit is what lets RejoinLateUpdate add the component again.
    if (_droppedCalls & call) {
        _droppedCalls = static_cast<uint8_t>(_droppedCalls & ~call);
        std::erase_if(list, [call](Component* c) {
            if (c->WantsCall(call)) return false;
            c->_listed = static_cast<uint8_t>(c->_listed & ~call);
            return true;
        });
    }
}

void Scene::RunFixedUpdate() { RunCall(_fixedUpdates, Component::kFixedUpdateCall, &Component::FixedUpdate); }

void Scene::RunUpdate() { RunCall(_updates, Component::kUpdateCall, &Component::Update); }

void Scene::RunLateUpdate() { RunCall(_lateUpdates, Component::kLateUpdateCall, &Component::LateUpdate); }

std::vector<Component*> Scene::ComponentsInOrder() const {
    std::vector<Component*> all;
    for (const auto& obj : _objects)
        if (obj && !obj->IsDestroyed())
            for (const auto& c : obj->_components)
                if (!c->IsDestroyed()) all.push_back(c.get());
    std::sort(all.begin(), all.end(),
              [](const Component* a, const Component* b) { return a->CreationIndex() < b->CreationIndex(); });
    return all;
}

void Scene::SendApplicationPause(bool paused) {
    // Rare: the components are gathered and put in creation order for it.
    for (Component* c : ComponentsInOrder())
        if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::SendApplicationFocus(bool hasFocus) {
    for (Component* c : ComponentsInOrder())
        if (c->IsActiveAndEnabled()) c->OnApplicationFocus(hasFocus);
}

// Also queues a live object that only lost a component. The flag keeps an object from being queued
// twice, which would make CollectDestroyed use it after freeing it.
void Scene::OnObjectDestroyed(GameObject* obj) {
    _hasDestroyed = true;
    if (obj->_collectQueued) return;
    obj->_collectQueued = true;
    _collectQueue.push_back(obj);
}

template <class Pred>
void Scene::EraseFromLists(Pred gone, uint8_t calls) {
    if (calls & Component::kFixedUpdateCall) std::erase_if(_fixedUpdates, gone);
    if (calls & Component::kUpdateCall) std::erase_if(_updates, gone);
    if (calls & Component::kLateUpdateCall) std::erase_if(_lateUpdates, gone);
    std::erase_if(_pendingStart, gone);
}

// Closes the gaps while keeping the order, then renumbers every slot, since the objects behind a
// gap have moved.
void Scene::CompactObjects() {
    std::erase(_objects, nullptr);
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_sceneSlot = static_cast<uint32_t>(i);
    _freedSlots = 0;
}

void Scene::CollectDestroyed() {
    if (!_hasDestroyed) return;
    _hasDestroyed = false;
    // Only the objects that lost something are looked at, and only the call lists that held
    // a destroyed component are swept.
    std::vector<GameObject*> queue;
    // Working on a swapped-out queue leaves the member free to take objects destroyed meanwhile;
    // they wait for the next collection.
    queue.swap(_collectQueue);
    uint8_t calls = 0;
    for (GameObject* obj : queue) {
        obj->_collectQueued = false;
        for (const auto& c : obj->_components)
            if (c->IsDestroyed()) calls = static_cast<uint8_t>(calls | c->_calls);
    }
    // Has to come before anything is freed, because the test reads through the listed pointers.
    EraseFromLists([](const Component* c) { return c->IsDestroyed(); }, calls);
    for (GameObject* obj : queue) {
        if (obj->IsDestroyed()) {
            // A living parent must let go of the child before the child is freed. If the parent is
            // destroyed too, the link is left alone.
            Transform* parent = obj->transform().Parent();
            if (parent && !parent->gameObject().IsDestroyed()) obj->transform().DetachFromParent();
        } else {
            std::erase_if(obj->_components, [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
        }
    }
    // Freeing is a loop of its own because the one above still reads parents that may be in the
    // same queue.
    for (GameObject* obj : queue)
        if (obj->IsDestroyed()) {
            _objects[obj->_sceneSlot].reset();
            // The empty slot stays so that other objects keep their index. With 65 slots freed, a
            // table of 129 is compacted (130 > 129), while one of 130 waits.
            ++_freedSlots;
        }
    // The freed slots are squeezed out once they are half of the table: linear, now and then.
    if (_freedSlots > 64 && _freedSlots * 2 > _objects.size()) CompactObjects();
}

// Moves the surviving objects out and unhooks their components from this scene's trigger index,
// call lists and start queue, which would otherwise keep pointing at objects it no longer owns.
std::vector<std::unique_ptr<GameObject>> Scene::TakeSurvivors() {
    std::vector<std::unique_ptr<GameObject>> out;
    for (auto& obj : _objects)
        if (obj && !obj->IsDestroyed() && obj->SurvivesSceneLoad()) out.push_back(std::move(obj));
    CompactObjects();
    // Their boxes join the next scene's contact pass.
    for (auto& obj : out)
        for (auto& c : obj->_components)
            if (auto* box = dynamic_cast<BoxTrigger*>(c.get())) _triggerIndex->Remove(*box);
    EraseFromLists([](const Component* c) { return !c->IsDestroyed() && c->gameObject().SurvivesSceneLoad(); },
                   Component::kFixedUpdateCall | Component::kUpdateCall | Component::kLateUpdateCall);
    return out;
}

void Scene::AdoptSurvivors(std::vector<std::unique_ptr<GameObject>> objs) {
    for (auto& obj : objs) {
        obj->_scene = this;
        for (auto& c : obj->_components) {
            if (c->IsDestroyed()) continue;
            RegisterComponent(c.get());
            const Component::Flags& f = c->LifecycleFlags();
            // TakeSurvivors emptied the old queue of these, so a Start still owed has to be queued
            // here again.
            if (f.enabledCalled && !f.started) QueueStart(c.get());
            if (auto* box = dynamic_cast<BoxTrigger*>(c.get())) _triggerIndex->Refresh(*box);
        }
        _objects.push_back(std::move(obj));
    }
    // Survivors were appended behind what the scene already held; sorting puts older components
    // first again.
    auto byCreation = [](const Component* a, const Component* b) { return a->CreationIndex() < b->CreationIndex(); };
    for (auto* list : {&_fixedUpdates, &_updates, &_lateUpdates})
        std::stable_sort(list->begin(), list->end(), byCreation);
    // Orders by id with empty slots last; the null checks come first so that no empty slot is
    // read.
    std::stable_sort(_objects.begin(), _objects.end(), [](const auto& a, const auto& b) {
        return a && b ? a->Id() < b->Id() : b == nullptr && a != nullptr;
    });
    // Needed even without gaps: adopted objects still carry the slot numbers of their former
    // scene, and sorting moved the others.
    CompactObjects();
}

// Only the root's own flag is asked, so a surviving root is left alone with all its children.
void Scene::DestroyAll() {
    for (GameObject* root : Roots())
        if (!root->SurvivesSceneLoad()) GameObject::Destroy(root);
}

void Scene::DestroyEverything() {
    for (GameObject* root : Roots()) GameObject::Destroy(root);
}

void Scene::BeginBuild() { _building = true; }

// Activation is refreshed from the roots down only now, when the objects made since BeginBuild are
// all in place.
void Scene::EndBuild() {
    _building = false;
    for (GameObject* root : Roots()) root->RefreshActivation();
}

}  // namespace eng
